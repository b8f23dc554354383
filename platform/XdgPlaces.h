// The Linux places that stand in for the Windows folders the installer and
// uninstaller use. Every place follows HOME and the XDG variables, so an
// install with HOME (and no XDG variable) set to an empty folder writes
// nothing outside it.
//
// Each Windows place, for a user install and for root (euid 0):
// - "ProgramFilesDir": $HOME/.local/opt; /opt.
// - Start-menu "Programs": $XDG_DATA_HOME/applications;
//   /usr/local/share/applications.
// - "Desktop": XDG_DESKTOP_DIR (the variable, then
//   $XDG_CONFIG_HOME/user-dirs.dirs), else $HOME/Desktop; the same for root.
// - The system folder: $HOME/.local/lib; /usr/local/lib.
// - The MIME database: $XDG_DATA_HOME/mime; /usr/local/share/mime.
// - TEMP: a private folder made by mkdtemp under $TMPDIR, else /tmp.
// - The registry store: DefaultRegistryRoot() (under $XDG_CONFIG_HOME).
// - Recovery copies of unsaved documents: $XDG_STATE_HOME/tavo/recovery.
//
// XDG_DATA_HOME defaults to $HOME/.local/share, XDG_CONFIG_HOME to
// $HOME/.config; relative values are ignored as the XDG rules say.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

struct CXdgPlaces {
    std::filesystem::path m_pathProgramFiles;
    std::filesystem::path m_pathPrograms;
    std::filesystem::path m_pathDesktop;
    std::filesystem::path m_pathSystem;
    std::filesystem::path m_pathMime;
    std::filesystem::path m_pathRegistry;
    bool m_bSystemWide = false;
};

/// $HOME when it is an absolute path; empty otherwise.
std::filesystem::path XdgHome();
/// $XDG_DATA_HOME when absolute, else $HOME/.local/share; empty when
/// neither is known.
std::filesystem::path XdgDataHome();
/// $XDG_CONFIG_HOME when absolute, else $HOME/.config; empty when neither
/// is known.
std::filesystem::path XdgConfigHome();
/// $XDG_STATE_HOME when absolute, else $HOME/.local/state (the recovery
/// copies of unsaved documents live under it); empty when neither is known.
std::filesystem::path XdgStateHome();

/// The places for this process: system-wide when running as root.
CXdgPlaces GetXdgPlaces();
/// The places for a user install (bSystemWide false) or a system-wide one.
CXdgPlaces GetXdgPlaces(bool bSystemWide);

/// Makes a private (owner-only) temporary folder under $TMPDIR or /tmp whose
/// name begins with strPrefix. Empty on failure.
std::filesystem::path MakePrivateTempFolder(const std::string& strPrefix);

} // namespace platform
