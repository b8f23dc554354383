// Resources carried by a program file: blocks appended after the executable,
// each with a numeric id, found through a trailer at the very end:
//
//   executable | { "TVRS", id (u32 LE), size (u64 LE), bytes }... |
//   offset of the first block (u64 LE) | "TAVORES1"
//
// The last block is RES_DIGEST: the SHA-256 of every byte before it, so a
// program can tell that nothing it carries was changed before it uses any.
//
// The build appends them (tavo_bundle embed); the program reads them from its
// own file (/proc/self/exe).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace setup {

// The ids the installer and the launcher use.
enum ResourceId : uint32_t {
    RES_PROGRAM_ARCHIVE = 106,
    RES_PREINSTALL_ARCHIVE = 108,
    RES_UNINSTALLER = 103,
    RES_DIGEST = 1,
};

/// Whether pathFile ends with a digest block that matches every byte before
/// it. False, with the reason in *pstrError when given, otherwise.
bool VerifyEmbeddedDigest(const std::filesystem::path& pathFile, std::string* pstrError = nullptr);

/// Reads resource nId from pathFile; false when the file carries none or is
/// damaged.
bool ReadEmbeddedResource(const std::filesystem::path& pathFile, uint32_t nId,
                          std::string& strData);

/// The running program's own file.
std::filesystem::path OwnExecutable();

/// Writes pathOut = pathExe followed by the resources and their digest,
/// executable.
bool WriteWithResources(const std::filesystem::path& pathExe,
                        const std::map<uint32_t, std::string>& resources,
                        const std::filesystem::path& pathOut);

} // namespace setup
