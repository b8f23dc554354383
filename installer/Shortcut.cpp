/*
 * Composes the text of a desktop entry from a title and a target and hands it to the atomic
 * writer, and builds the MIME package for the program's documents. The target is examined on disk
 * at the time of the call, so it has to be in place, with its execute bits, before WriteShortcut
 * runs.
 */
#include "installer/Shortcut.h"

#include "platform/AtomicWrite.h"
#include "platform/CodePage.h"
#include "platform/DesktopIntegration.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace fs = std::filesystem;

namespace setup {

namespace {

std::string FileUri(const std::string& strPath) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string str = "file://";
    for (unsigned char c : strPath) {
        bool bPlain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (bPlain) {
            str += char(c);
        } else {
            str += '%';
            str += kHex[c >> 4];
            str += kHex[c & 15];
        }
    }
    return str;
}

// A .desktop string value holds no line break.
std::string OneLine(std::string str) {
    for (char& c : str)
        if (c == '\n' || c == '\r')
            c = ' ';
    return str;
}

// Directories usually carry execute bits too, hence the regular-file test. A missing target counts
// as no program and gets a Link entry.
bool IsProgram(const fs::path& path) {
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    return !ec && fs::is_regular_file(st) &&
           (st.permissions() & (fs::perms::owner_exec | fs::perms::group_exec |
                                fs::perms::others_exec)) != fs::perms::none;
}

} // namespace

bool WriteShortcut(const fs::path& pathShortcut, const fs::path& pathTarget,
                   const std::string& strTitle1251, bool bOpensDocuments) {
    std::string strTitle = OneLine(platform::Cp1251ToUtf8(strTitle1251));
    std::string strTarget = pathTarget.string();
    // The title can be flattened to one line, but a changed path would name another file, so such
    // a target is refused before anything is written.
    if (strTarget.find_first_of("\r\n") != std::string::npos)
        return false;
    std::string strText = "[Desktop Entry]\n";
    if (IsProgram(pathTarget)) {
        strText += "Type=Application\n";
        strText += "Name=" + strTitle + "\n";
        strText += "Comment=" + strTitle + "\n";
        strText +=
            "Exec=" + platform::DesktopExecArgument(strTarget) + (bOpensDocuments ? " %f\n" : "\n");
        strText += "Path=" + pathTarget.parent_path().string() + "\n";
        if (bOpensDocuments)
            strText += std::string("MimeType=") + platform::kDocumentMimeType + ";\n";
        strText += "Terminal=false\n";
    } else {
        strText += "Type=Link\n";
        strText += "Name=" + strTitle + "\n";
        strText += "Comment=" + strTitle + "\n";
        strText += "URL=" + FileUri(strTarget) + "\n";
    }
    // Executable, so the desktop trusts it; written whole or not at all.
    return platform::WriteFileAtomically(pathShortcut, strText, 0755);
}

std::string DocumentMimePackage() {
    // The type's name is the last field of the document template string.
    std::string strTemplate = res::LoadStrUtf8(res::IDS_DOC_TEMPLATE);
    // The text after the last line feed is taken: "A\nB\nC" gives "C". Without a line feed rfind
    // returns npos, npos + 1 wraps to 0, and the whole string is used.
    return platform::DocumentMimePackage(strTemplate.substr(strTemplate.rfind('\n') + 1), "*.tavo");
}

} // namespace setup
