// Shortcuts are freedesktop .desktop entries named by their title. A target
// that is a program becomes an Application entry the desktop starts; any
// other target (a page, a folder) a Link entry the desktop opens.
#pragma once

#include <filesystem>
#include <string>

namespace setup {

inline constexpr char kShortcutExt[] = ".desktop";

/// Writes the entry (replacing an existing file), executable so the desktop
/// trusts it. strTitle1251 is the name and the comment. bOpensDocuments adds
/// the document type and a file argument to a program's entry.
bool WriteShortcut(const std::filesystem::path& pathShortcut,
                   const std::filesystem::path& pathTarget, const std::string& strTitle1251,
                   bool bOpensDocuments);

/// The shared-mime-info package that gives "*.tavo" its type (the desktop
/// module's, named as the program names the type); written to
/// <mime folder>/packages/tavo.xml.
std::string DocumentMimePackage();

} // namespace setup
