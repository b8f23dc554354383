/*
 * Makes the document type known in two independent ways: as four files under a user's data folder
 * and as keys in a registry store. RegisterDocumentType builds all contents in memory, compares
 * them with the disk and writes the whole set when one differs. RegisterDocumentKeys compares and
 * writes key by key. Both take the type's names and extension from the document template string,
 * so the two stay in step.
 */
#include "shell/DesktopRegistration.h"

#include "platform/Registry.h"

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
const char kMimeIcon[] = "icons/hicolor/scalable/mimetypes/application-x-tavo-document.svg";

bool WriteFile(const QString& strPath, const QByteArray& data) {
    if (!QDir().mkpath(QFileInfo(strPath).path()))
        return false;
    // QSaveFile collects the data in a temporary file and puts it in place in commit, so a failed
    // write leaves the old file whole. commit also reports an error met by write, which is why
    // write's own result is not looked at.
    QSaveFile file(strPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(data);
    return file.commit();
}

// A file that cannot be opened reads as empty, so a missing file differs from any content that is
// not empty and gets written.
QByteArray ReadFile(const QString& strPath) {
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Works on the input one character at a time, so the ampersand of an inserted entity is not
// escaped again: a<b&c becomes a&lt;b&amp;c.
std::string XmlEscape(const std::string& str) {
    std::string strOut;
    for (char c : str) {
        switch (c) {
        case '&':
            strOut += "&amp;";
            break;
        case '<':
            strOut += "&lt;";
            break;
        case '>':
            strOut += "&gt;";
            break;
        default:
            strOut += c;
            break;
        }
    }
    return strOut;
}

QByteArray DesktopEntry(const std::string& strProgramPath) {
    std::string str = "[Desktop Entry]\n"
                      "Type=Application\n"
                      "Name=" +
                      shell::GetDocTemplateString(shell::DT_WINDOW_TITLE) +
                      "\n"
                      "Exec=" +
                      DesktopExecLine(strProgramPath) +
                      "\n"
                      "Icon=tavo\n"
                      "MimeType=" +
                      std::string(TAVO_DOCUMENT_MIME) +
                      ";\n"
                      "Terminal=false\n"
                      "Categories=Education;Science;Chemistry;\n";
    return QByteArray::fromStdString(str);
}

QByteArray MimeInfo() {
    // The extension brings its own dot, so ".tavo" gives the pattern "*.tavo".
    const std::string strGlob = "*" + shell::GetDocTemplateString(shell::DT_FILTER_EXT);
    const std::string str =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"" +
        std::string(TAVO_DOCUMENT_MIME) +
        "\">\n"
        "    <comment>" +
        XmlEscape(shell::GetDocTemplateString(shell::DT_REG_FILE_TYPE_NAME)) +
        "</comment>\n"
        "    <generic-icon name=\"application-x-tavo-document\"/>\n"
        "    <glob pattern=\"" +
        XmlEscape(strGlob) +
        "\"/>\n"
        "  </mime-type>\n"
        "</mime-info>\n";
    return QByteArray::fromStdString(str);
}

// Tools found on the PATH, started with an argument list (no shell).
void RefreshCaches(const QString& strDataHome) {
    const struct {
        const char* pszTool;
        const char* pszFolder;
    } kTools[] = {{"update-mime-database", "mime"}, {"update-desktop-database", "applications"}};
    // A tool that is not installed is skipped. The others run detached with their folder as the
    // one argument; their outcome is not waited for, so it cannot change the result of the
    // registration.
    for (const auto& t : kTools) {
        const QString strTool = QStandardPaths::findExecutable(QString::fromLatin1(t.pszTool));
        if (!strTool.isEmpty())
            QProcess::startDetached(strTool,
                                    {QDir(strDataHome).filePath(QString::fromLatin1(t.pszFolder))});
    }
}

} // namespace

std::string GetUserDataHome() {
    const QString strXdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!strXdg.isEmpty() && QDir::isAbsolutePath(strXdg))
        return strXdg.toStdString();
    const QString strHome = qEnvironmentVariable("HOME");
    if (strHome.isEmpty() || !QDir::isAbsolutePath(strHome))
        return std::string();
    return QDir(strHome).filePath(QStringLiteral(".local/share")).toStdString();
}

std::string DesktopExecLine(const std::string& strProgramPath) {
    // The path is one quoted argument: inside quotes ", `, $ and \ take a
    // backslash; then the entry's own string escaping doubles every
    // backslash; a literal % is written %%.
    std::string strQuoted = "\"";
    for (char c : strProgramPath) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            strQuoted += '\\';
        strQuoted += c;
    }
    strQuoted += '"';
    // The second pass must follow the first, because the backslashes added there need doubling
    // too. A $ in the path becomes \$ above and \\$ here; a single backslash becomes two above and
    // four here; "50%" becomes "50%%".
    std::string strLine;
    for (char c : strQuoted) {
        if (c == '\\')
            strLine += "\\\\";
        else if (c == '%')
            strLine += "%%";
        else
            strLine += c;
    }
    // The field code is added after the loop, so its % is not doubled. It stands outside the
    // quotes, as an argument of its own that the desktop replaces with the opened file.
    return strLine + " %f";
}

ERegistration RegisterDocumentType(const std::string& strProgramPath,
                                   const std::string& strDataHome, bool bRefreshCaches) {
    if (strProgramPath.empty() || strDataHome.empty() ||
        !QDir::isAbsolutePath(QString::fromStdString(strProgramPath)) ||
        !QDir::isAbsolutePath(QString::fromStdString(strDataHome)))
        return REG_SKIPPED;
    const QDir home(QString::fromStdString(strDataHome));
    const QByteArray entry = DesktopEntry(strProgramPath);
    const QByteArray mime = MimeInfo();
    const QByteArray icon = shell::ProgramIconSvg();
    // The entries refer to the byte arrays above instead of copying them, so those must live until
    // the last loop ends. One picture serves both the program and its documents.
    const struct {
        const char* pszFile;
        const QByteArray& data;
    } kFiles[] = {{kDesktopFile, entry}, {kMimeFile, mime}, {kAppIcon, icon}, {kMimeIcon, icon}};

    // Once one file differs, the short circuit saves reading the rest.
    bool bCurrent = true;
    for (const auto& f : kFiles)
        bCurrent = bCurrent && ReadFile(home.filePath(QString::fromLatin1(f.pszFile))) == f.data;
    if (bCurrent)
        return REG_UP_TO_DATE;
    // Files that already match are written again too. The first failure ends the loop with the
    // earlier files replaced; a later call compares afresh and starts over.
    for (const auto& f : kFiles)
        if (!WriteFile(home.filePath(QString::fromLatin1(f.pszFile)), f.data))
            return REG_FAILED;
    if (bRefreshCaches)
        RefreshCaches(home.path());
    return REG_WRITTEN;
}

bool RegisterDocumentKeys(platform::CRegistry& registry, const std::string& strProgramPath) {
    const std::string strType = shell::GetDocTemplateString(shell::DT_REG_FILE_TYPE_ID);
    const std::string strProgram = "\"" + strProgramPath + "\"";
    // Each value goes under the empty name, the default value of its key. For the program
    // C:\T\a.exe the print command is "C:\T\a.exe" /p "%1"; the quotes keep a path with spaces one
    // argument. The icon value takes the bare path, with ",0" choosing the first icon in the file.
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
    // A key that already holds the right value is passed over, so a store that is up to date sees
    // no writes. A failure returns at once and leaves the keys written before it in place.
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
