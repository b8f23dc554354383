#include "uninstaller/Uninstaller.h"

#include "installer/InstallLog.h"
#include "installer/SetupText.h"
#include "installer/SharedFiles.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "resources/FixedTexts.h"
#include "uninstaller/LogPlaces.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace setup {

namespace {

// The values index m_bHeading and kHeadings, so their order and number must match those arrays.
enum ReportKind { KIND_FILES = 0, KIND_REGISTRY, KIND_FOLDERS };

std::string Ansi(const char* pszUtf8) {
    return platform::Utf8ToCp1251(pszUtf8);
}

// "uninstall_troubles.txt": created at the first problem, one heading per
// kind before its first entry.
class CReport {
public:
    explicit CReport(fs::path path) : m_path(std::move(path)) {}
    ~CReport() { Close(); }
    // Fixed texts pass through Ansi, but strEntry is written as it comes, so callers must pass
    // cp1251 text.
    void Add(ReportKind nKind, const std::string& strEntry) {
        if (!m_pFile) {
            m_pFile = std::fopen(m_path.c_str(), "wb");
            if (!m_pFile)
                return; // tried again at the next problem
            Line(Ansi(res::TXT_UNINST_REPORT_HEADER));
        }
        if (!m_bHeading[nKind]) {
            static const char* const kHeadings[] = {res::TXT_UNINST_REPORT_FILES,
                                                    res::TXT_UNINST_REPORT_REGISTRY,
                                                    res::TXT_UNINST_REPORT_FOLDERS};
            Line("");
            Line(Ansi(kHeadings[nKind]));
            m_bHeading[nKind] = true;
        }
        Line(strEntry);
    }
    /// True when a report was written.
    bool Close() {
        // Without an open file the answer comes from m_bWritten, so a second call, such as the
        // destructor's, closes nothing and gives the same result.
        if (!m_pFile)
            return m_bWritten;
        std::fclose(m_pFile);
        m_pFile = nullptr;
        m_bWritten = true;
        return true;
    }
    const fs::path& Path() const { return m_path; }

private:
    void Line(const std::string& str) {
        // The entry as the log has it, a NUL in it too.
        std::fwrite(str.data(), 1, str.size(), m_pFile);
        std::fputs("\r\n", m_pFile);
    }
    fs::path m_path;
    FILE* m_pFile = nullptr;
    bool m_bHeading[3] = {false, false, false};
    bool m_bWritten = false;
};

// A removed MIME package leaves the desktop's database to be rebuilt, at the
// end, when its folder is still there (one this install made is gone then,
// with the files the tool wrote in it).
bool IsMimePackage(const fs::path& path) {
    return path.filename() == "tavo.xml" && path.parent_path().filename() == "packages";
}

class CRun {
public:
    CRun(platform::CRegistry& reg, IUninstallerUi& ui, CReport& report, const CLogPlaces& places)
        : m_reg(reg), m_ui(ui), m_report(report), m_places(places) {}

    void Entry(const CLogEntry& entry) {
        m_ui.ShowEntry(entry.m_strText);
        switch (entry.m_nSection) {
        case LOG_ACTIVEX:
        case LOG_SYSTEM:
            if (!ReleaseShared(entry.m_strText))
                FileProblem(KIND_FILES, entry.m_strText);
            break;
        case LOG_HOME:
            if (!Done(m_places.RemoveFile(FsPath(entry.m_strText))))
                FileProblem(KIND_FILES, entry.m_strText);
            else if (IsMimePackage(FsPath(entry.m_strText)))
                m_mimeFolders.push_back(FsPath(entry.m_strText).parent_path().parent_path());
            break;
        case LOG_DIRS:
            if (!Done(m_places.RemoveFolder(FsPath(entry.m_strText))))
                FileProblem(KIND_FOLDERS, entry.m_strText);
            break;
        case LOG_REGISTRY:
            if (RemoveKey(entry.m_strText)) {
                platform::RegHive nHive;
                std::string strKey;
                if (platform::SplitHivePath(entry.m_strText, nHive, strKey))
                    m_touched.emplace_back(nHive, strKey.substr(0, strKey.find_last_of('\\') + 1));
            } else {
                m_bRegistryProblem = true;
                m_report.Add(KIND_REGISTRY, entry.m_strText);
            }
            break;
        case LOG_NONE:
            break;
        }
    }

    bool m_bFileProblem = false, m_bRegistryProblem = false;

    void RebuildMimeDatabases() {
        // With an error code, is_directory returns false for a missing folder instead of throwing.
        std::error_code ec;
        for (const fs::path& path : m_mimeFolders)
            if (fs::is_directory(path, ec))
                SpawnProgram({"update-mime-database", path.string()}, true);
    }

    // The store makes every key above a created one, where Windows has them
    // from the start; those left with nothing in them go, and so does an
    // empty count key.
    void PruneEmptyKeys() {
        // ReleaseShared deletes only values, so the key that holds the counts is queued here by
        // hand, in the same form as the other parents.
        m_touched.emplace_back(platform::HIVE_LOCAL_MACHINE, std::string(kSharedDllsKey) + "\\");
        for (const auto& [nHive, strRemoved] : m_touched) {
            std::string strKey = strRemoved;
            while (!strKey.empty() && strKey.back() == '\\')
                strKey.pop_back();
            // Climbs towards the root: if "Software\A" is empty it is deleted and "Software" is
            // tried next. A key that still holds something, or cannot be deleted, ends the climb.
            // A missing key is stepped over, since an earlier climb may have removed it.
            for (size_t nSep; !strKey.empty();) {
                if (m_reg.KeyExists(nHive, strKey)) {
                    if (!m_reg.EnumKeys(nHive, strKey).empty() ||
                        !m_reg.EnumValues(nHive, strKey).empty() || !m_reg.DeleteKey(nHive, strKey))
                        break;
                }
                nSep = strKey.rfind('\\');
                strKey = nSep == std::string::npos ? std::string() : strKey.substr(0, nSep);
            }
        }
    }

private:
    // What an earlier run removed counts as removed, so a run that was cut
    // short can be run again to finish.
    static bool Done(RemoveResult nResult) {
        return nResult == REMOVE_DONE || nResult == REMOVE_GONE;
    }

    void FileProblem(ReportKind nKind, const std::string& strEntry) {
        m_bFileProblem = true;
        m_report.Add(nKind, strEntry);
    }

    bool ReleaseShared(const std::string& strPath) {
        uint32_t dwCount = 0;
        // A file no count holds was not put there by an install that counts:
        // it stays, and that is no problem.
        if (!m_reg.GetDword(platform::HIVE_LOCAL_MACHINE, kSharedDllsKey, strPath, dwCount))
            return true;
        if (dwCount > 1)
            return m_reg.SetDword(platform::HIVE_LOCAL_MACHINE, kSharedDllsKey, strPath,
                                  dwCount - 1);
        SharedAnswer nAnswer = m_nToAll ? m_nToAll : m_ui.AskRemoveShared(strPath);
        if (nAnswer == SHARED_YES_ALL || nAnswer == SHARED_NO_ALL)
            m_nToAll = nAnswer;
        if (nAnswer == SHARED_NO || nAnswer == SHARED_NO_ALL)
            return true;
        // A control is not asked to unregister itself: that would run code a
        // line of the log names. Its file goes like any other shared file.
        if (!Done(m_places.RemoveFile(FsPath(strPath))))
            return false;
        m_reg.DeleteValue(platform::HIVE_LOCAL_MACHINE, kSharedDllsKey, strPath);
        return true;
    }

    bool RemoveKey(const std::string& strLine) {
        platform::RegHive nHive;
        std::string strKey;
        if (!platform::SplitHivePath(strLine, nHive, strKey))
            return false;
        if (nHive == platform::HIVE_CURRENT_USER) {
            // The company key ("Software\<company>") stays while another
            // product of the company keeps a key under it.
            size_t nSoftware = strLine.find("Software\\");
            if (nSoftware != std::string::npos) {
                std::string strRest = strLine.substr(nSoftware + 9);
                size_t nSep = strRest.find('\\');
                if (nSep == std::string::npos || nSep + 1 == strRest.size()) {
                    if (!m_reg.KeyExists(nHive, strKey))
                        return false;
                    if (!m_reg.EnumKeys(nHive, strKey).empty())
                        return true;
                }
            }
        }
        // A key an earlier run removed is removed; only the company key must
        // be there to be opened.
        return !m_reg.KeyExists(nHive, strKey) || m_reg.DeleteKey(nHive, strKey);
    }

    platform::CRegistry& m_reg;
    IUninstallerUi& m_ui;
    CReport& m_report;
    const CLogPlaces& m_places;
    SharedAnswer m_nToAll = SharedAnswer(0);
    std::vector<std::pair<platform::RegHive, std::string>> m_touched; ///< parents of removed keys
    std::vector<fs::path> m_mimeFolders;
};

} // namespace

CUninstaller::CUninstaller(platform::CRegistry& reg, fs::path pathReportFolder)
    : m_reg(reg), m_pathReportFolder(std::move(pathReportFolder)) {}

CUninstallOutcome CUninstaller::Run(const std::string& strInstallFolder1251, IUninstallerUi& ui) {
    CUninstallOutcome outcome;
    const std::string strTitle = Ansi(res::TXT_UNINST_TITLE);
    std::string strLogPath = JoinFolder(strInstallFolder1251, kUninstallLogName);
    std::string strText;
    if (!ReadWholeFile(FsPath(strLogPath), strText)) {
        ui.Message(Ansi(res::TXT_UNINST_CANNOT_OPEN) + strLogPath, strTitle,
                   platform::MSG_ICON_STOP);
        return outcome;
    }
    outcome.m_bLogRead = true;

    std::error_code ec;
    const fs::path pathInstall = fs::absolute(FsPath(strInstallFolder1251), ec).lexically_normal();
    const fs::path pathLog = (pathInstall / kUninstallLogName).lexically_normal();
    const CLogPlaces places = CLogPlaces::ForInstallation(pathInstall, m_reg.Root());
    // The log goes last, and with it the folders that hold it or the
    // registry store: a run cut short finds the log again and finishes.
    auto fnHoldsLast = [&](const fs::path& path) {
        for (const fs::path& pathLast : {pathLog, m_reg.Root().lexically_normal()})
            if (path == pathLast || CLogPlaces::IsInside(pathLast, path))
                return true;
        return false;
    };
    CReport report(m_pathReportFolder / kReportName);
    CRun run(m_reg, ui, report, places);
    ui.ShowProgress(true);
    std::vector<CLogEntry> last;
    for (const CLogEntry& entry : ParseInstallLog(strText)) {
        const fs::path path = FsPath(entry.m_strText);
        if (entry.m_nSection == LOG_HOME && path == pathLog)
            last.insert(last.begin(), entry);
        else if (entry.m_nSection == LOG_DIRS && IsCleanAbsolutePath(path.native()) &&
                 fnHoldsLast(path))
            last.push_back(entry);
        else
            run.Entry(entry);
    }
    run.PruneEmptyKeys();
    run.RebuildMimeDatabases();
    for (const CLogEntry& entry : last)
        run.Entry(entry);
    ui.ShowProgress(false);
    outcome.m_bFileProblem = run.m_bFileProblem;
    outcome.m_bRegistryProblem = run.m_bRegistryProblem;

    std::string strMessage = Ansi(res::TXT_UNINST_DONE);
    if (outcome.m_bFileProblem || outcome.m_bRegistryProblem) {
        const char* pszMiddle = !outcome.m_bRegistryProblem ? res::TXT_UNINST_PROBLEMS_FILES
                                : !outcome.m_bFileProblem   ? res::TXT_UNINST_PROBLEMS_REGISTRY
                                                            : res::TXT_UNINST_PROBLEMS_BOTH;
        strMessage += Ansi(pszMiddle) + Ansi(res::TXT_UNINST_SHOW_REPORT);
    }
    ui.Message(strMessage, strTitle,
               outcome.Complete() ? platform::MSG_ICON_INFORMATION
                                  : platform::MSG_ICON_EXCLAMATION);
    if (report.Close()) {
        outcome.m_pathReport = report.Path();
        ui.OpenReport(report.Path());
    }
    return outcome;
}

} // namespace setup
