#include "uninstaller/Launcher.h"

#include "installer/EmbeddedResources.h"
#include "installer/SetupText.h"
#include "platform/CodePage.h"
#include "platform/XdgPlaces.h"
#include "resources/FixedTexts.h"

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace setup {

namespace {

bool WriteProgram(const fs::path& path, const std::string& strData) {
    // O_EXCL: the private folder is new, so nothing may be there already.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0700);
    if (fd < 0)
        return false;
    size_t nDone = 0;
    // write may store fewer bytes than asked, so the loop resumes at nDone: with 10 bytes and a
    // first write of 4, the next call covers bytes 4 to 9.
    while (nDone < strData.size()) {
        ssize_t n = ::write(fd, strData.data() + nDone, strData.size() - nDone);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        nDone += size_t(n);
    }
    // The file must be closed before it is started, since Linux refuses to execute a file open for
    // writing.
    return ::close(fd) == 0 && nDone == strData.size();
}

} // namespace

int RunLauncher(ILauncherUi& ui, const fs::path& pathSelf, const fs::path& pathInstall,
                bool bSilent) {
    if (!bSilent && !ui.Confirm())
        return 0;
    fs::path pathFolder = platform::MakePrivateTempFolder(kUninstallerFolderPrefix);
    if (pathFolder.empty()) {
        ui.Error(platform::Utf8ToCp1251(res::TXT_LAUNCHER_SYSTEM_ERROR));
        return 1;
    }
    std::string strProgram;
    fs::path pathCopy = pathFolder / kUninstallerName;
    int nResult = -1;
    // A launcher whose bytes changed starts nothing it carries.
    if (VerifyEmbeddedDigest(pathSelf) &&
        ReadEmbeddedResource(pathSelf, RES_UNINSTALLER, strProgram) &&
        WriteProgram(pathCopy, strProgram)) {
        std::vector<std::string> args = {pathCopy.string()};
        if (bSilent)
            args.push_back("--silent");
        args.push_back(pathInstall.string());
        nResult = SpawnProgram(args, bSilent);
    }
    if (nResult < 0) {
        std::error_code ec;
        fs::remove_all(pathFolder, ec);
        ui.Error(platform::Utf8ToCp1251(res::TXT_LAUNCHER_INTERNAL_ERROR));
        return 1;
    }
    return nResult;
}

} // namespace setup
