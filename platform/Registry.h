// The registry store: the program's profile, the install keys and the shared
// file reference counts live here. Three hives, each one file under a root
// folder (by default the user's config folder, see DefaultRegistryRoot):
//
//   <root>/HKEY_CLASSES_ROOT.reg, HKEY_CURRENT_USER.reg, HKEY_LOCAL_MACHINE.reg
//
// A key is named by a backslash path below its hive ("Software\Vetrel
// Software\LORIN"); empty parts are ignored, so a leading or trailing "\"
// does not matter. Key and value names compare without regard to ASCII letter
// case and keep the spelling they were created with. A key holds values, each
// a string (bytes, cp1251 like every text of the core) or a DWORD; the value
// with the empty name is the key's default value.
//
// Every call reads the hive file, and every change writes it anew through a
// temporary file and a rename, under an advisory lock, so two programs using
// the store at once do not lose each other's changes and a crash never leaves
// half a file. A hive left without keys and values is no file, and the
// store's folder goes with its last hive. A damaged hive file loads as far as it is readable: lines that
// do not parse are skipped, and before the next save the damaged file is kept
// beside it as "<hive>.reg.damaged". Failures are return values; nothing
// throws.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum RegHive { HIVE_CLASSES_ROOT = 0, HIVE_CURRENT_USER = 1, HIVE_LOCAL_MACHINE = 2 };

enum RegValueType { REGV_STRING = 1, REGV_DWORD = 4 };

struct CRegValue {
    std::string m_strName; ///< empty for the default value
    RegValueType m_nType = REGV_STRING;
    std::string m_strData; ///< REGV_STRING
    uint32_t m_dwData = 0; ///< REGV_DWORD
};

/// The hive's root prefix as install scripts and logs write it:
/// "HKEY_CLASSES_ROOT\", "HKEY_CURRENT_USER\", "HKEY_LOCAL_MACHINE\".
const char* RegHivePrefix(RegHive nHive);

/// Root folder of the store: $XDG_CONFIG_HOME/tavo/registry, or
/// $HOME/.config/tavo/registry when XDG_CONFIG_HOME is unset or relative.
/// Empty when neither gives an absolute folder.
std::filesystem::path DefaultRegistryRoot();

class CRegistry {
public:
    /// A store over DefaultRegistryRoot().
    CRegistry();
    /// A store over the hive files in pathRoot (created on the first change).
    explicit CRegistry(std::filesystem::path pathRoot);

    const std::filesystem::path& Root() const { return m_pathRoot; }

    /// Creates the key and every missing key above it; true when it exists
    /// afterwards (an existing key is fine). The hive root itself (empty path)
    /// always exists.
    bool CreateKey(RegHive nHive, std::string_view strKey);
    bool KeyExists(RegHive nHive, std::string_view strKey) const;

    /// Writes a value into an existing key (the key is not created); replaces
    /// a value of the same name whatever its type.
    bool SetString(RegHive nHive, std::string_view strKey, std::string_view strName, std::string_view strData);
    bool SetDword(RegHive nHive, std::string_view strKey, std::string_view strName, uint32_t dwData);

    /// Reads a value; false when the key or value is missing or has the other type.
    bool GetString(RegHive nHive, std::string_view strKey, std::string_view strName, std::string& strData) const;
    bool GetDword(RegHive nHive, std::string_view strKey, std::string_view strName, uint32_t& dwData) const;

    /// Removes one value; false when it did not exist.
    bool DeleteValue(RegHive nHive, std::string_view strKey, std::string_view strName);

    /// Removes a key with its values. Like the system call it stands for, it
    /// refuses (false) a key that still has subkeys, a missing key and the
    /// hive root.
    bool DeleteKey(RegHive nHive, std::string_view strKey);
    /// Removes a key with everything below it; false when it did not exist.
    bool DeleteTree(RegHive nHive, std::string_view strKey);

    /// Names of the key's direct subkeys, in creation order; empty when the
    /// key is missing.
    std::vector<std::string> EnumKeys(RegHive nHive, std::string_view strKey) const;
    /// The key's values, in creation order; empty when the key is missing.
    std::vector<CRegValue> EnumValues(RegHive nHive, std::string_view strKey) const;

    /// The hive's file.
    std::filesystem::path HivePath(RegHive nHive) const;

private:
    std::filesystem::path m_pathRoot;
};

/// Splits a line such as "HKEY_CURRENT_USER\Software\X" into its hive and the
/// key path after the prefix. False when the text does not begin with a
/// known prefix.
bool SplitHivePath(std::string_view strLine, RegHive& nHive, std::string& strKey);

} // namespace platform
