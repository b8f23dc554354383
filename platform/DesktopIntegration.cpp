/*
 * Builds the texts that register the program and its documents with a freedesktop desktop. Each
 * text is returned as a string and nothing is written to disk here. DesktopExecArgument quotes a
 * path, and its result is meant to go into the strExec that ProgramDesktopEntry copies unchanged.
 */
#include "platform/DesktopIntegration.h"

namespace platform {

namespace {

// Works byte by byte on the input, so the & of an inserted entity is not escaped again: a<b
// becomes a&lt;b.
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
        case '"':
            strOut += "&quot;";
            break;
        default:
            strOut += c;
            break;
        }
    }
    return strOut;
}

// A desktop-entry string value holds no line break.
std::string OneLine(std::string str) {
    for (char& c : str)
        if (c == '\n' || c == '\r')
            c = ' ';
    return str;
}

} // namespace

std::string DesktopExecArgument(const std::string& strPath) {
    // Shell-style quoting comes first, because the second pass must also double the backslashes
    // added here. A $ becomes \$ and then \\$; a backslash in the path ends up as four.
    std::string strQuoted = "\"";
    for (char c : strPath) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            strQuoted += '\\';
        strQuoted += c;
    }
    strQuoted += '"';
    std::string str;
    for (char c : strQuoted) {
        if (c == '\\')
            str += "\\\\";
        else if (c == '%')
            str += "%%";
        else
            str += c;
    }
    return str;
}

std::string DocumentMimePackage(const std::string& strCommentUtf8, const std::string& strGlob) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\"" +
           std::string(kDocumentMimeType) + "\">\n    <comment>" + XmlEscape(strCommentUtf8) +
           "</comment>\n    <generic-icon name=\"" + kDocumentIconName +
           "\"/>\n    <glob pattern=\"" + XmlEscape(strGlob) +
           "\"/>\n  </mime-type>\n</mime-info>\n";
}

std::string ProgramDesktopEntry(const std::string& strNameUtf8, const std::string& strCommentUtf8,
                                const std::string& strExec) {
    // The names pass through OneLine because a line break in them would start a new entry line.
    std::string str = "[Desktop Entry]\nType=Application\nName=" + OneLine(strNameUtf8) + "\n";
    if (!strCommentUtf8.empty())
        str += "Comment=" + OneLine(strCommentUtf8) + "\n";
    str += "Exec=" + strExec + "\nIcon=" + kProgramIconName + "\nMimeType=" + kDocumentMimeType +
           ";\nTerminal=false\nCategories=Education;Science;Chemistry;\n";
    return str;
}

} // namespace platform
