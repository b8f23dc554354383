// How the program meets the desktop, in one place for the program's own
// registration, the installer's shortcuts and the Debian package: the one
// MIME type of documents, the shared-mime-info package that gives "*.tavo"
// that type, the program's desktop entry and the quoting its Exec line needs.
#pragma once

#include <string>

namespace platform {

/// The type of ".tavo" documents, wherever the desktop is told of them.
inline constexpr char kDocumentMimeType[] = "application/x-tavo-document";
/// The icon names of the program and of its documents (freedesktop themes).
inline constexpr char kProgramIconName[] = "tavo";
inline constexpr char kDocumentIconName[] = "application-x-tavo-document";

/// One Exec argument for strPath: quoted, with ", `, $ and \ escaped inside
/// the quotes, then every backslash doubled as desktop-entry strings need and
/// % written %%.
std::string DesktopExecArgument(const std::string& strPath);

/// The shared-mime-info package of the document type: strCommentUtf8 its
/// name, strGlob its file pattern ("*.tavo").
std::string DocumentMimePackage(const std::string& strCommentUtf8, const std::string& strGlob);

/// The program's desktop entry. strExec is the whole Exec value (the program
/// and " %f"); strComment may be empty (no Comment line).
std::string ProgramDesktopEntry(const std::string& strNameUtf8, const std::string& strCommentUtf8,
                                const std::string& strExec);

} // namespace platform
