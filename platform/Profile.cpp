/*
 * Implements the profile interface on the registry store, with each section a subkey of the
 * product's key and each entry a string value. Both factories return the same class and differ
 * only in the store's root. Maker and title are converted to cp1251 once, when the key is built.
 */
#include "platform/Profile.h"

#include "platform/CodePage.h"
#include "platform/Registry.h"

namespace {

// HKEY_CURRENT_USER\Software\<maker>\<title>\<section>: the profile's place.
class CRegistryProfile : public IProfileStore {
public:
    CRegistryProfile(platform::CRegistry registry, const std::string& strMaker,
                     const std::string& strTitle)
        : m_registry(std::move(registry)),
          m_strKey("Software\\" + platform::Utf8ToCp1251(strMaker) + "\\" +
                   platform::Utf8ToCp1251(strTitle)) {}

    std::string GetProfileString(const std::string& strSection, const std::string& strEntry,
                                 const std::string& strDefault) override {
        std::string strValue;
        // A value of another type also fails here, so it reads as the default.
        if (!m_registry.GetString(platform::HIVE_CURRENT_USER, Key(strSection), strEntry, strValue))
            return strDefault;
        return strValue;
    }

    bool WriteProfileString(const std::string& strSection, const std::string& strEntry,
                            const std::string& strValue) override {
        const std::string strKey = Key(strSection);
        // DeleteValue fails for a missing value, so the entry is looked up first; removing one
        // that is not there counts as success.
        if (strValue.empty()) {
            std::string strOld;
            if (!m_registry.GetString(platform::HIVE_CURRENT_USER, strKey, strEntry, strOld))
                return true;
            return m_registry.DeleteValue(platform::HIVE_CURRENT_USER, strKey, strEntry);
        }
        std::string strOld;
        if (m_registry.GetString(platform::HIVE_CURRENT_USER, strKey, strEntry, strOld) &&
            strOld == strValue)
            return true; // no rewrite of the hive for an unchanged value
        // SetString refuses a missing key, so the key must be created first. Each call loads and
        // locks the hive on its own.
        return m_registry.CreateKey(platform::HIVE_CURRENT_USER, strKey) &&
               m_registry.SetString(platform::HIVE_CURRENT_USER, strKey, strEntry, strValue);
    }

private:
    std::string Key(const std::string& strSection) const { return m_strKey + "\\" + strSection; }

    platform::CRegistry m_registry;
    std::string m_strKey;
};

} // namespace

std::unique_ptr<IProfileStore> CreateUserProfile(const std::string& strMaker,
                                                 const std::string& strTitle) {
    return std::make_unique<CRegistryProfile>(platform::CRegistry(), strMaker, strTitle);
}

std::unique_ptr<IProfileStore> CreateRegistryProfile(const std::filesystem::path& pathRoot,
                                                     const std::string& strMaker,
                                                     const std::string& strTitle) {
    return std::make_unique<CRegistryProfile>(platform::CRegistry(pathRoot), strMaker, strTitle);
}
