// The user profile: the program's settings under "Vetrel Software" \ "LORIN"
// (the recent-file list among them). Callers see only this interface, so the
// store behind it can change without them.
#pragma once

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

/// The store of this user: a settings file under the user's configuration
/// folder ($XDG_CONFIG_HOME, else ~/.config), "Vetrel Software/LORIN.conf".
std::unique_ptr<IProfileStore> CreateUserProfile(const std::string& strMaker, const std::string& strTitle);
