/*
 * Cuts a text into description, licence and path line by looking for literal tags in a fixed
 * order, then turns a path line into a base folder and a folder name. Parsing stops at the first
 * missing or empty section and returns what was filled so far. Both steps work on plain bytes and
 * convert no code page.
 */
#include "installer/Preinstall.h"

#include <algorithm>

namespace setup {

namespace {

std::string ToSlashes(std::string_view str) {
    std::string s(str);
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

} // namespace

CPreinstall ParsePreinstall(std::string_view strText) {
    CPreinstall pre;
    // The line break belongs to each tag, so a tag followed by a bare LF is not found.
    const std::string_view kDescription = "[DESCRIPTION]\r\n", kLicense = "[LICENSE]\r\n",
                           kPath = "[PATH]\r\n";
    size_t nDescTag = strText.find(kDescription);
    if (nDescTag == std::string_view::npos)
        return pre;
    size_t nDesc = nDescTag + kDescription.size();
    size_t nLicTag = strText.find(kLicense, nDesc);
    if (nLicTag == std::string_view::npos || nLicTag == nDesc)
        return pre;
    // The field runs up to the next tag and keeps the break before it: "Hi\r\n[LICENSE]\r\n" gives
    // "Hi\r\n".
    pre.m_strDescription = strText.substr(nDesc, nLicTag - nDesc);
    size_t nLic = nLicTag + kLicense.size();
    size_t nPathTag = strText.find(kPath, nLic);
    if (nPathTag == std::string_view::npos || nPathTag == nLic)
        return pre;
    pre.m_strLicense = strText.substr(nLic, nPathTag - nLic);
    size_t nPath = nPathTag + kPath.size();
    size_t nEnd = strText.find("\r\n", nPath);
    pre.m_strPathLine = strText.substr(
        nPath, nEnd == std::string_view::npos ? std::string_view::npos : nEnd - nPath);
    return pre;
}

void ApplyPreinstallPath(std::string_view strPathLine, std::string& strBase,
                         std::string& strFolderName) {
    const std::string_view kProgramFiles = "%Program Files%\\";
    if (strPathLine.substr(0, kProgramFiles.size()) == kProgramFiles) {
        strFolderName = ToSlashes(strPathLine.substr(kProgramFiles.size()));
        return;
    }
    // The last separator of either kind counts: "/opt/apps/zed" gives base "/opt/apps" and name
    // "zed". For "/zed" it stands at 0, so only the name changes; "/opt/" gives an empty name.
    size_t nLast = strPathLine.find_last_of("\\/");
    if (nLast == std::string_view::npos) {
        strFolderName.clear();
        return;
    }
    if (nLast > 0)
        strBase = std::string(strPathLine.substr(0, nLast));
    strFolderName = ToSlashes(strPathLine.substr(nLast + 1));
}

} // namespace setup
