#include "model/Report.h"

#include "model/System.h"
#include "platform/CodePage.h"
#include "platform/MessageSink.h"
#include "resources/FixedTexts.h"
#include "resources/StringTable.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>

namespace {

// printf into a string. Formats come from the string table only; every text
// from the document (title, names) is an argument, so a '%' in it is literal.
std::string Format(const char* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, pszFormat, copy);
    va_end(copy);
    std::string str;
    if (n > 0) {
        str.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(str.data(), str.size(), pszFormat, args);
        str.resize(static_cast<size_t>(n));
    }
    va_end(args);
    return str;
}

void AppendNumber(std::string& str, double d) {
    str += Format("%g", d);
    str += '\t';
}

const char* Str(unsigned nId) {
    return res::LoadStr(nId).c_str();
}

// The buffer component is not adjusted by the editing operations, so it may
// name no species at all; the report then names none.
const char* BufferName(const CSystem& sys) {
    const int b = sys.m_nBufferComponent;
    return b >= 0 && b < sys.m_nSpecies ? sys.GetName(b) : "";
}

} // namespace

std::string FormatReport(const CSystem& sys) {
    const int nc = sys.m_nComponents, ns = sys.m_nSpecies, np = sys.m_nPoints;
    const bool bTitration = (sys.m_nFlags & SF_TITRATION) != 0;
    const bool bBuffer = (sys.m_nFlags & SF_BUFFER) != 0;
    std::string str = "\r\n";
    str += Format(Str(135), sys.m_szTitle);
    str += Format(Str(148), nc, ns, np);

    str += Str(179);
    for (int j = 0; j < ns; ++j) {
        AppendNumber(str, sys.m_pLnK[j] / TAVO_LN10);
        for (int c = 0; c < nc; ++c)
            AppendNumber(str, sys.m_pMatrix[static_cast<size_t>(j) * nc + c]);
        str += sys.GetName(j);
        str += "\r\n";
    }
    str += "\r\n";
    if (bTitration)
        str += Str(149);
    if (bBuffer)
        str += Format(Str(150), BufferName(sys));

    if (bTitration) {
        str += Format(Str(175), sys.m_dInitialVolume, sys.m_dTitrantConc);
        for (int c = 0; c < nc; ++c)
            str += Format(Str(176), sys.GetName(c), sys.m_pInitialConc[c], sys.m_pTitrantAmount[c]);
        str += Str(177);
        for (int p = 0; p < np; ++p)
            str += Format("%g\r\n", sys.m_pVolumes[p]);
    }

    str += Str(178);
    for (int p = 0; p < np; ++p) {
        for (int c = 0; c < nc; ++c)
            AppendNumber(str, sys.m_pPlan[static_cast<size_t>(p) * nc + c]);
        str += "\r\n";
    }

    if (bBuffer) {
        str += Format(Str(181), BufferName(sys));
        for (int p = 0; p < np; ++p)
            str += Format("%g\r\n", sys.m_pPX[p]);
    }

    str += Str(180);
    for (int p = 0; p < np; ++p) {
        for (int j = 0; j < ns; ++j)
            AppendNumber(str, sys.m_pConc[static_cast<size_t>(p) * ns + j]);
        str += "\r\n";
    }
    return str;
}

bool WriteReportFile(const std::string& strPath, const CSystem& sys) {
    const std::string strReport = FormatReport(sys);
    std::FILE* pFile = std::fopen(strPath.c_str(), "wb");
    if (pFile == nullptr) {
        std::string strName;
        platform::Utf8ToCp1251(strPath, strName);
        platform::ShowMessage(Format(Str(118), strName.c_str()), platform::MSG_ICON_STOP);
        return false;
    }
    const bool bWritten =
        std::fwrite(strReport.data(), 1, strReport.size(), pFile) == strReport.size();
    const bool bClosed = std::fclose(pFile) == 0; // a full disk may show only here
    if (!bWritten || !bClosed) {
        platform::ShowMessage(platform::Utf8ToCp1251(res::TXT_WRITE_ERROR),
                              platform::MSG_ICON_NONE);
        return false;
    }
    return true;
}

std::string GetDefaultReportName(const std::string& strDocPath) {
    // Only a dot in the file name counts: a dot in a folder name would
    // otherwise cut the path inside that folder.
    const size_t nDot = strDocPath.rfind('.');
    const size_t nSlash = strDocPath.rfind('/');
    if (nDot == std::string::npos || (nSlash != std::string::npos && nDot < nSlash))
        return std::string();
    const std::string strStem = strDocPath.substr(0, nDot);
    return strStem.empty() ? std::string() : strStem + ".txt";
}
