#include "views/ViewHooks.h"

#include <map>
#include <memory>
#include <utility>

CViewHooks& GetViewHooks() {
    static CViewHooks hooks = [] {
        CViewHooks h;
        auto pProfile =
            std::make_shared<std::map<std::pair<std::string, std::string>, std::string>>();
        h.fnHelp = [](const char*) {};
        h.fnGetProfile = [pProfile](const std::string& strSection, const std::string& strName) {
            const auto it = pProfile->find({strSection, strName});
            return it == pProfile->end() ? std::string() : it->second;
        };
        h.fnWriteProfile = [pProfile](const std::string& strSection, const std::string& strName,
                                      const std::string& strValue) {
            (*pProfile)[{strSection, strName}] = strValue;
        };
        h.fnSetOperationsMenu = [](QMenu*) {};
        return h;
    }();
    return hooks;
}
