// "preinstall": the texts of the first two wizard pages and the default
// installation folder, read before the wizard.
#pragma once

#include <string>
#include <string_view>

namespace setup {

struct CPreinstall {
    std::string m_strDescription; ///< cp1251, line breaks as written
    std::string m_strLicense;
    std::string m_strPathLine;
};

/// Splits the script into its three fields. A missing tag, or one that
/// directly follows the previous tag, leaves its field and every later one
/// empty.
CPreinstall ParsePreinstall(std::string_view strText);

/// Applies the path line to the base folder and folder name:
/// "%Program Files%\NAME" keeps the base and sets the name; a line with a
/// separator ("\" or "/") sets the base to the part before the last one (when
/// not empty) and the name to the part after it; any other line changes
/// nothing and leaves the name empty. Backslashes left in the name become "/".
void ApplyPreinstallPath(std::string_view strPathLine, std::string& strBase,
                         std::string& strFolderName);

} // namespace setup
