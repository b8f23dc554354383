// The user profile: the program's settings under "Vetrel Software" \ "LORIN"
// (the recent-file list among them), kept in the registry store under
// HKEY_CURRENT_USER\Software. Values are stored as the bytes given: the
// recent files are file-system paths.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

class IProfileStore {
public:
    virtual ~IProfileStore() = default;
    /// The value of strEntry in strSection (UTF-8), or strDefault.
    virtual std::string GetProfileString(const std::string& strSection, const std::string& strEntry,
                                         const std::string& strDefault) = 0;
    /// Stores a value; an empty strValue removes the entry. False when the
    /// store cannot be written.
    virtual bool WriteProfileString(const std::string& strSection, const std::string& strEntry,
                                    const std::string& strValue) = 0;
};

/// The profile of strMaker \ strTitle (UTF-8) in the user's registry store.
std::unique_ptr<IProfileStore> CreateUserProfile(const std::string& strMaker,
                                                 const std::string& strTitle);
/// The same in the registry store at pathRoot.
std::unique_ptr<IProfileStore> CreateRegistryProfile(const std::filesystem::path& pathRoot,
                                                     const std::string& strMaker,
                                                     const std::string& strTitle);
