/*
 * Reads and writes a document for the command line, choosing the text form or the binary layout by
 * the path alone, and hands a failure back as a UTF-8 reason. Both directions work on the system
 * and graphics parts of one CDoc. Error texts are converted from cp1251 here, while the report
 * text is left in cp1251 for its caller to encode.
 */
#include "cli/DocumentIo.h"

#include "cli/Commands.h"
#include "model/DocFile.h"
#include "model/DocText.h"
#include "model/Report.h"
#include "platform/CodePage.h"

namespace cli {

bool LoadDocument(const std::string& strPath, CDoc& doc, std::string& strReason, bool bAsStored) {
    int nErrno = 0;
    std::string strTextError;
    const EDocError nError =
        IsDocTextPath(strPath)
            ? LoadDocTextFile(strPath, doc.m_system, doc.m_graphics, &nErrno, &strTextError,
                              bAsStored)
            : LoadDocumentFile(strPath, doc.m_system, doc.m_graphics, &nErrno, bAsStored);
    if (nError == DOC_OK)
        return true;
    // Only a text-form error brings its own wording; a read error is explained from errno, which
    // is why both are collected above.
    if (nError == DOC_ERR_TEXT)
        strReason = platform::Cp1251ToUtf8(strTextError);
    else if (nError == DOC_ERR_READ)
        strReason = platform::Cp1251ToUtf8(GetFileErrorText(nErrno));
    else if (nError == DOC_ERR_NO_MEMORY)
        strReason = platform::Cp1251ToUtf8(GetDocErrorDetail(nError));
    else
        strReason =
            platform::Cp1251ToUtf8(GetDocFormatMessage() + " (" + GetDocErrorDetail(nError) + ")");
    return false;
}

bool SaveDocument(const std::string& strPath, const CDoc& doc, std::string& strReason) {
    int nErrno = 0;
    if (IsDocTextPath(strPath) ? SaveDocTextFile(strPath, doc.m_system, doc.m_graphics, &nErrno)
                               : SaveDocumentFile(strPath, doc.m_system, doc.m_graphics, &nErrno))
        return true;
    strReason = platform::Cp1251ToUtf8(GetFileErrorText(nErrno));
    return false;
}

std::string ReportText(const CDoc& doc) {
    return FormatReport(doc.m_system);
}

} // namespace cli
