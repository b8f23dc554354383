/*
 * Makes the program known as the handler of its document type, once through files in the user's
 * data folder and once through keys in the registry store. Both ways build the wanted content
 * first, compare it with what is stored and write only on a difference, so a repeated start
 * normally changes nothing. The names and the extension come from the document template string,
 * which keeps the two registrations in step.
 */
#include "shell/DesktopRegistration.h"

#include "platform/DesktopIntegration.h"
#include "platform/Registry.h"
#include "platform/XdgPlaces.h"

#include "shell/DocTemplate.h"
#include "shell/Icons.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

const char kDesktopFile[] = "applications/tavo.desktop";
const char kMimeFile[] = "mime/packages/tavo-document.xml";
const char kAppIcon[] = "icons/hicolor/scalable/apps/tavo.svg";
const std::string kMimeIcon =
    std::string("icons/hicolor/scalable/mimetypes/") + platform::kDocumentIconName + ".svg";

// Creates missing parent folders, then writes through QSaveFile: the target is replaced only by
// commit(), so a failed write leaves the old file whole. commit() also reports an error of the
// write before it.
bool WriteFile(const QString& strPath, const QByteArray& data) {
    if (!QDir().mkpath(QFileInfo(strPath).path()))
        return false;
    QSaveFile file(strPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(data);
    return file.commit();
}

// A file that is missing or cannot be opened reads as empty and so differs from any content that
// is not empty.
QByteArray ReadFile(const QString& strPath) {
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray DesktopEntry(const std::string& strProgramPath) {
    return QByteArray::fromStdString(
        platform::ProgramDesktopEntry(shell::GetDocTemplateString(shell::DT_WINDOW_TITLE),
                                      std::string(), DesktopExecLine(strProgramPath)));
}

QByteArray MimeInfo() {
    // The pattern is the extension behind a star: ".tavo" gives "*.tavo".
    return QByteArray::fromStdString(
        platform::DocumentMimePackage(shell::GetDocTemplateString(shell::DT_REG_FILE_TYPE_NAME),
                                      "*" + shell::GetDocTemplateString(shell::DT_FILTER_EXT)));
}

// Tools found on the PATH, started with an argument list (no shell).
void RefreshCaches(const QString& strDataHome) {
    const struct {
        const char* pszTool;
        const char* pszFolder;
    } kTools[] = {{"update-mime-database", "mime"}, {"update-desktop-database", "applications"}};
    // A tool that is not installed is passed over. The others run detached, so the caller does not
    // wait for the caches.
    for (const auto& t : kTools) {
        const QString strTool = QStandardPaths::findExecutable(QString::fromLatin1(t.pszTool));
        if (!strTool.isEmpty())
            QProcess::startDetached(strTool,
                                    {QDir(strDataHome).filePath(QString::fromLatin1(t.pszFolder))});
    }
}

} // namespace

std::string GetUserDataHome() {
    return platform::XdgDataHome().string();
}

// The launcher puts the document's path in place of %f, which has to stay outside the escaped
// program argument.
std::string DesktopExecLine(const std::string& strProgramPath) {
    return platform::DesktopExecArgument(strProgramPath) + " %f";
}

ERegistration RegisterDocumentType(const std::string& strProgramPath,
                                   const std::string& strDataHome, bool bRefreshCaches) {
    // Relative paths are refused because the entry is used later, from whatever folder is then
    // current.
    if (strProgramPath.empty() || strDataHome.empty() ||
        !QDir::isAbsolutePath(QString::fromStdString(strProgramPath)) ||
        !QDir::isAbsolutePath(QString::fromStdString(strDataHome)))
        return REG_SKIPPED;
    const QDir home(QString::fromStdString(strDataHome));
    const QByteArray entry = DesktopEntry(strProgramPath);
    const QByteArray mime = MimeInfo();
    const QByteArray icon = shell::ProgramIconSvg();
    // The rows refer to the arrays above without copying them; one icon serves both the program
    // and the document type.
    const struct {
        const char* pszFile;
        const QByteArray& data;
    } kFiles[] = {
        {kDesktopFile, entry}, {kMimeFile, mime}, {kAppIcon, icon}, {kMimeIcon.c_str(), icon}};

    // The first difference settles it: the && then skips the remaining reads.
    bool bCurrent = true;
    for (const auto& f : kFiles)
        bCurrent = bCurrent && ReadFile(home.filePath(QString::fromLatin1(f.pszFile))) == f.data;
    if (bCurrent)
        return REG_UP_TO_DATE;
    // One outdated file causes all four to be written. A failure stops here, with the files before
    // it already in place.
    for (const auto& f : kFiles)
        if (!WriteFile(home.filePath(QString::fromLatin1(f.pszFile)), f.data))
            return REG_FAILED;
    if (bRefreshCaches)
        RefreshCaches(home.path());
    return REG_WRITTEN;
}

bool RegisterDocumentKeys(platform::CRegistry& registry, const std::string& strProgramPath) {
    const std::string strType = shell::GetDocTemplateString(shell::DT_REG_FILE_TYPE_ID);
    // Quoted because a path may contain spaces; the icon value below takes the path bare. The /p
    // and /pt switches are those CApp::InitInstance parses, which reads the document and the
    // printer and ignores the last two arguments.
    const std::string strProgram = "\"" + strProgramPath + "\"";
    const struct {
        std::string strKey;
        std::string strValue;
    } kKeys[] = {
        {shell::GetDocTemplateString(shell::DT_FILTER_EXT), strType},
        {strType, shell::GetDocTemplateString(shell::DT_REG_FILE_TYPE_NAME)},
        {strType + "\\DefaultIcon", strProgramPath + ",0"},
        {strType + "\\shell\\open\\command", strProgram + " \"%1\""},
        {strType + "\\shell\\print\\command", strProgram + " /p \"%1\""},
        {strType + "\\shell\\printto\\command", strProgram + " /pt \"%1\" \"%2\" \"%3\" \"%4\""},
    };
    // Equal values are skipped, so a call after a failure goes on from the key that could not be
    // written.
    for (const auto& k : kKeys) {
        std::string strOld;
        if (registry.GetString(platform::HIVE_CLASSES_ROOT, k.strKey, "", strOld) &&
            strOld == k.strValue)
            continue;
        if (!registry.CreateKey(platform::HIVE_CLASSES_ROOT, k.strKey) ||
            !registry.SetString(platform::HIVE_CLASSES_ROOT, k.strKey, "", k.strValue))
            return false;
    }
    return true;
}
