/*
 * Saves a system as a document file, with graph settings made for it on the spot. The path alone
 * chooses between the text form and the ordinary one.
 */
#include "samples/SampleWriter.h"

#include "samples/SampleGraphs.h"

#include "graphs/Graphics.h"
#include "model/DocFile.h"
#include "model/DocText.h"
#include "model/System.h"
#include "platform/CodePage.h"

bool WriteSampleDocument(const std::string& strPath, const CSystem& sys, std::string& strReason) {
    CGraphics graphics;
    graphics.m_pSystem = const_cast<CSystem*>(&sys);
    SetSampleGraphs(sys, graphics);
    int nErrno = 0;
    if (IsDocTextPath(strPath) ? SaveDocTextFile(strPath, sys, graphics, &nErrno)
                               : SaveDocumentFile(strPath, sys, graphics, &nErrno))
        return true;
    // The error text is in code page 1251, while callers expect UTF-8.
    strReason = platform::Cp1251ToUtf8(GetFileErrorText(nErrno));
    return false;
}
