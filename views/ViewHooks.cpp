#include "views/ViewHooks.h"

#include "platform/Registry.h"
#include "platform/ProductKey.h"

#include <map>
#include <memory>
#include <utility>

namespace {

std::string ProfileKey(const std::string& strSection) {
    return std::string(platform::kProductKey.data()) + "\\" + strSection;
}

} // namespace

CViewHooks& GetViewHooks() {
    static CViewHooks hooks = [] {
        CViewHooks h;
        // The frame points this at the help window (InvokeHelp of shell/help/HelpHook.h).
        h.fnHelp = [](const char*) {};
        h.fnGetProfile = [](const std::string& strSection, const std::string& strName) {
            std::string strValue;
            platform::CRegistry().GetString(platform::HIVE_CURRENT_USER, ProfileKey(strSection),
                                            strName, strValue);
            return strValue;
        };
        h.fnWriteProfile = [](const std::string& strSection, const std::string& strName,
                              const std::string& strValue) {
            platform::CRegistry reg;
            if (reg.CreateKey(platform::HIVE_CURRENT_USER, ProfileKey(strSection)))
                reg.SetString(platform::HIVE_CURRENT_USER, ProfileKey(strSection), strName,
                              strValue);
        };
        h.fnSetOperationsMenu = [](QMenu*) {};
        return h;
    }();
    return hooks;
}

void UseMemoryProfile() {
    auto pProfile = std::make_shared<std::map<std::pair<std::string, std::string>, std::string>>();
    CViewHooks& h = GetViewHooks();
    h.fnGetProfile = [pProfile](const std::string& strSection, const std::string& strName) {
        const auto it = pProfile->find({strSection, strName});
        return it == pProfile->end() ? std::string() : it->second;
    };
    h.fnWriteProfile = [pProfile](const std::string& strSection, const std::string& strName,
                                  const std::string& strValue) {
        (*pProfile)[{strSection, strName}] = strValue;
    };
}
