// Where the uninstaller may act on a line of the log. The log is a file in
// the user's hands, so a line counts only inside the places the installer
// writes: the installation folder, the user's XDG data, desktop and program
// folders, the registry store's folder and, for root, the system-wide ones.
// A path is walked from its place one component at a time without following
// links, and removed with unlinkat: a link on the way or at the end of a
// folder line is never followed, and a link standing where a folder was is
// left where it is.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace setup {

enum RemoveResult {
    REMOVE_DONE,      ///< removed
    REMOVE_GONE,      ///< not there (an earlier run removed it)
    REMOVE_FAILED,    ///< there but could not be removed (a folder not empty, say)
    REMOVE_REFUSED,   ///< outside the places, not a clean absolute path, or reached through a link
    REMOVE_LINK_KEPT, ///< a link stands where the log names a folder: kept
};

/// Absolute, every component named (no "", "." or ".."), no NUL.
bool IsCleanAbsolutePath(std::string_view str);

class CLogPlaces {
public:
    /// Places are made absolute and normal; empty ones are skipped.
    explicit CLogPlaces(const std::vector<std::filesystem::path>& places);

    /// The places for an installation in pathInstallFolder: it, the user's
    /// places, the system-wide ones when running as root, pathRegistryRoot.
    static CLogPlaces ForInstallation(const std::filesystem::path& pathInstallFolder,
                                      const std::filesystem::path& pathRegistryRoot);

    /// Removes the file (or link) the line names; it must lie inside a place.
    RemoveResult RemoveFile(const std::filesystem::path& path) const;
    /// Removes the empty folder the line names: inside a place, a place, or
    /// an ancestor of a place below the file system's root and the home.
    RemoveResult RemoveFolder(const std::filesystem::path& path) const;
    /// Whether path lies strictly inside the place pathPlace (both clean).
    static bool IsInside(const std::filesystem::path& path, const std::filesystem::path& pathPlace);

private:
    std::vector<std::filesystem::path> m_places;
    std::filesystem::path m_pathHome;
};

} // namespace setup
