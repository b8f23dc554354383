/*
 * Moves unpacked libraries into a system folder, keeping a per-file reference count in the
 * registry and a line per file in the installation log. InstallSharedFolder drives it:
 * CompareFileVersions decides whether a file is copied, and CallLibraryExport registers a fresh
 * copy when asked to. File times stand in for versions, so a copy is given its source's time;
 * otherwise it would look newer than a later release.
 */
#include "installer/SharedFiles.h"

#include "installer/SetupText.h"
#include "platform/Registry.h"

#include <dlfcn.h>

#include <algorithm>
#include <vector>

namespace fs = std::filesystem;

namespace setup {

VersionOrder CompareFileVersions(const fs::path& pathA, const fs::path& pathB) {
    // Two error codes are needed because a successful second call would clear the error of the
    // first.
    std::error_code ecA, ecB;
    fs::file_time_type tA = fs::last_write_time(pathA, ecA);
    fs::file_time_type tB = fs::last_write_time(pathB, ecB);
    if (ecA || ecB)
        return VER_UNKNOWN;
    if (tA > tB)
        return VER_A_NEWER;
    if (tA < tB)
        return VER_B_NEWER;
    return VER_SAME;
}

bool CallLibraryExport(const fs::path& pathLibrary, const char* pszExport) {
    // RTLD_NOW resolves the library's symbols at load, so an unresolved one fails here and not in
    // the middle of the call.
    void* hLib = ::dlopen(pathLibrary.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!hLib)
        return false;
    using FnExport = long (*)();
    auto pfn = reinterpret_cast<FnExport>(::dlsym(hLib, pszExport));
    if (pfn)
        pfn();
    ::dlclose(hLib);
    return pfn != nullptr;
}

bool InstallSharedFolder(const fs::path& pathFolder, const std::string& strSystemFolder1251,
                         LogSection nSection, bool bRegister, platform::CRegistry& reg,
                         CInstallLogWriter& log) {
    std::error_code ec;
    std::vector<fs::path> entries;
    // A missing folder sets ec, the loop is not entered and the empty list ends the function with
    // success. Names that begin with a dot are passed over.
    for (fs::directory_iterator it(pathFolder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().front() != '.')
            entries.push_back(it->path());
    if (entries.empty())
        return true;
    // Directory order is unspecified; sorting gives the log and the registrations a fixed order.
    std::sort(entries.begin(), entries.end());
    log.WriteSection(nSection);
    bool bCounting = reg.CreateKey(platform::HIVE_LOCAL_MACHINE, kSharedDllsKey);
    bool bOk = true;
    for (const fs::path& pathUnpacked : entries) {
        std::string strDest = JoinFolder(strSystemFolder1251, AnsiPath(pathUnpacked.filename()));
        fs::path pathDest = FsPath(strDest);
        // A destination that does not exist yields VER_UNKNOWN and is copied. With equal times, or
        // a newer installed file, the installed one stays and is not registered again.
        VersionOrder nOrder = CompareFileVersions(pathUnpacked, pathDest);
        if (nOrder == VER_UNKNOWN || nOrder == VER_A_NEWER) {
            fs::remove(pathDest, ec); // a symbolic link is replaced, not written through
            if (!fs::copy_file(pathUnpacked, pathDest, fs::copy_options::overwrite_existing, ec)) {
                bOk = false;
            } else {
                // The copy keeps the file's time, which is its version here.
                fs::last_write_time(pathDest, fs::last_write_time(pathUnpacked, ec), ec);
                if (bRegister && !CallLibraryExport(pathDest, "DllRegisterServer"))
                    bOk = false;
            }
        }
        fs::remove(pathUnpacked, ec);
        if (bCounting) {
            uint32_t dwCount = 0;
            // A value that cannot be read counts as 0, so the first installation stores 1 and the
            // next one 2, also when the installed file was kept.
            if (!reg.GetDword(platform::HIVE_LOCAL_MACHINE, kSharedDllsKey, strDest, dwCount))
                dwCount = 0;
            reg.SetDword(platform::HIVE_LOCAL_MACHINE, kSharedDllsKey, strDest, dwCount + 1);
        }
        log.WriteLine(strDest);
    }
    fs::remove(pathFolder, ec); // only when empty, as every entry was handled
    return bOk;
}

} // namespace setup
