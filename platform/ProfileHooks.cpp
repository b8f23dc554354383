#include "platform/ProfileHooks.h"

#include "platform/ProductKey.h"
#include "platform/Registry.h"

#include <map>
#include <memory>
#include <utility>

namespace platform {

namespace {

std::string ProfileKey(const std::string& strSection) {
    return std::string(kProductKey.data()) + "\\" + strSection;
}

} // namespace

CProfileHooks& GetProfileHooks() {
    static CProfileHooks hooks = [] {
        CProfileHooks h;
        h.fnGetProfile = [](const std::string& strSection, const std::string& strName) {
            std::string strValue;
            CRegistry().GetString(HIVE_CURRENT_USER, ProfileKey(strSection), strName, strValue);
            return strValue;
        };
        h.fnWriteProfile = [](const std::string& strSection, const std::string& strName,
                              const std::string& strValue) {
            CRegistry reg;
            if (reg.CreateKey(HIVE_CURRENT_USER, ProfileKey(strSection)))
                reg.SetString(HIVE_CURRENT_USER, ProfileKey(strSection), strName, strValue);
        };
        return h;
    }();
    return hooks;
}

void UseMemoryProfile() {
    auto pProfile = std::make_shared<std::map<std::pair<std::string, std::string>, std::string>>();
    CProfileHooks& h = GetProfileHooks();
    h.fnGetProfile = [pProfile](const std::string& strSection, const std::string& strName) {
        const auto it = pProfile->find({strSection, strName});
        return it == pProfile->end() ? std::string() : it->second;
    };
    h.fnWriteProfile = [pProfile](const std::string& strSection, const std::string& strName,
                                  const std::string& strValue) {
        (*pProfile)[{strSection, strName}] = strValue;
    };
}

} // namespace platform
