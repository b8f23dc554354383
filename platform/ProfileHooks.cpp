/*
 * Holds the one set of profile functions that the lower layers share. GetProfileHooks returns it
 * by reference, so a replaced member takes effect for later calls everywhere.
 */
#include "platform/ProfileHooks.h"

#include "platform/ProductKey.h"
#include "platform/Profile.h"

#include <map>
#include <memory>
#include <utility>

namespace platform {

CProfileHooks& GetProfileHooks() {
    // The user's profile as the program keeps it; the store is opened at each
    // call, so that it follows the registry's root as it stands then.
    static CProfileHooks hooks = [] {
        CProfileHooks h;
        h.fnGetProfile = [](const std::string& strSection, const std::string& strName) {
            return CreateUserProfile(kProductMaker, kProductTitle)
                ->GetProfileString(strSection, strName, std::string());
        };
        h.fnWriteProfile = [](const std::string& strSection, const std::string& strName,
                              const std::string& strValue) {
            CreateUserProfile(kProductMaker, kProductTitle)
                ->WriteProfileString(strSection, strName, strValue);
        };
        return h;
    }();
    return hooks;
}

void UseMemoryProfile() {
    // Both functions hold the same map through the shared pointer, which keeps it alive as long as
    // either is installed. Each call starts with an empty map.
    auto pProfile = std::make_shared<std::map<std::pair<std::string, std::string>, std::string>>();
    CProfileHooks& h = GetProfileHooks();
    h.fnGetProfile = [pProfile](const std::string& strSection, const std::string& strName) {
        // Looks up with find, because operator[] would add an entry for each name that is merely
        // read.
        const auto it = pProfile->find({strSection, strName});
        return it == pProfile->end() ? std::string() : it->second;
    };
    h.fnWriteProfile = [pProfile](const std::string& strSection, const std::string& strName,
                                  const std::string& strValue) {
        (*pProfile)[{strSection, strName}] = strValue;
    };
}

} // namespace platform
