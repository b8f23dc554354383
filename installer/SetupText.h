// Helpers shared by the installer and the uninstaller. Their scripts and the
// installation log are cp1251 texts with CR LF line ends; paths in them are
// cp1251, while the file system speaks UTF-8.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace setup {

/// A cp1251 path as the file system names it.
std::filesystem::path FsPath(std::string_view str1251);
/// A file-system path as the scripts and the log write it (cp1251; a
/// character the code page lacks becomes '?').
std::string AnsiPath(const std::filesystem::path& path);
/// Whether every character of path has a code page 1251 form, so the log can
/// name it and the uninstaller find it again.
bool IsAnsiPath(const std::filesystem::path& path);

/// folder + "/" + name; the separator is not doubled when the folder ends
/// with "/" or "\".
std::string JoinFolder(std::string_view strFolder, std::string_view strName);

/// The lines of a text that are ended by CR LF; text after the last CR LF is
/// not a line. bComplete tells whether the text ended with CR LF (or was empty).
std::vector<std::string_view> SplitCrLfLines(std::string_view strText, bool* pbComplete = nullptr);

/// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::filesystem::path& path, std::string& strText);

} // namespace setup

namespace setup {

/// Starts a program with an argument vector (no shell); a bare name is looked
/// up in PATH. With bWait it waits and returns the exit code, else 0 once
/// started; -1 when it could not be started (or did not exit normally).
int SpawnProgram(const std::vector<std::string>& args, bool bWait);

} // namespace setup
