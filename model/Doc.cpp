#include "model/Doc.h"

#include "model/DocFile.h"
#include "model/DocText.h"
#include "model/Report.h"
#include "platform/CodePage.h"
#include "platform/MessageSink.h"
#include "resources/FixedTexts.h"

#include <algorithm>
#include <new>

CDoc::~CDoc() {
    // Kills the completion timer too: a killed timer is never called, so no
    // tick reaches a destroyed document.
    StopRunningCalculation();
}

bool CDoc::OnNewDocument() {
    StopRunningCalculation();
    DeleteContents();
    m_undo.Clear(); // the steps belong to the contents just freed
    // A new document owes nothing to the one before it, its graphs neither.
    {
        const CGraphics defaults;
        m_graphics.CopySettings(defaults);
    }
    try {
        m_system.Init();
        m_graphics.m_pSystem = &m_system;
        m_graphics.AllocSeries();
    } catch (const std::bad_alloc&) {
        // A few kilobytes were not to be had: leave an empty document rather
        // than a half-made one.
        DeleteContents();
        platform::ShowMessage(platform::Utf8ToCp1251(res::TXT_EDIT_NO_MEMORY),
                              platform::MSG_ICON_STOP);
        return false;
    }
    m_strPathName.clear();
    SetModifiedFlag(MODIFIED_NONE);
    InitialUpdateViews();
    return true;
}

bool CDoc::OnOpenDocument(const std::string& strPath) {
    // Read beside the document, so that nothing the user has is touched
    // unless the file is good.
    CSystem loaded;
    CGraphics settings;
    settings.CopySettings(m_graphics);
    int nErrno = 0;
    std::string strTextError;
    const EDocError nError =
        IsDocTextPath(strPath)
            ? LoadDocTextFile(strPath, loaded, settings, &nErrno, &strTextError)
            : LoadDocumentFile(strPath, loaded, settings, &nErrno);
    if (nError == DOC_ERR_READ) {
        platform::ShowMessage(platform::Utf8ToCp1251(res::TXT_DOC_OPEN_FAILED) +
                                  platform::Utf8ToCp1251(strPath) + ".\n" +
                                  GetFileErrorText(nErrno),
                              platform::MSG_ICON_EXCLAMATION);
        return false;
    }
    if (nError == DOC_ERR_NO_MEMORY) {
        platform::ShowMessage(platform::Utf8ToCp1251(res::TXT_DOC_OPEN_FAILED) +
                                  platform::Utf8ToCp1251(strPath) + ".\n" +
                                  GetDocErrorDetail(nError),
                              platform::MSG_ICON_EXCLAMATION);
        return false;
    }
    if (nError == DOC_ERR_TEXT) {
        // The text form says where it went wrong: the user can mend that line.
        platform::ShowMessage(GetDocFormatMessage() + "\n" + platform::Utf8ToCp1251(strPath) +
                                  ", " + strTextError,
                              platform::MSG_ICON_EXCLAMATION);
        return false;
    }
    if (nError != DOC_OK) {
        platform::ShowMessage(GetDocFormatMessage(), platform::MSG_ICON_EXCLAMATION);
        return false;
    }

    StopRunningCalculation();
    DeleteContents();
    SwapSystemData(m_system, loaded);
    m_graphics.CopySettings(settings);
    // The reader sized these for the new counts: nothing is allocated once
    // the old contents are gone.
    m_graphics.SwapSeries(settings);
    m_graphics.m_pSystem = &m_system;
    m_strPathName = strPath;
    m_undo.Clear();
    SetModifiedFlag(MODIFIED_NONE);
    InitialUpdateViews();
    return true;
}

bool CDoc::OnSaveDocument(const std::string& strPath) {
    StopRunningCalculation();
    int nErrno = 0;
    const bool bSaved = IsDocTextPath(strPath)
                            ? SaveDocTextFile(strPath, m_system, m_graphics, &nErrno)
                            : SaveDocumentFile(strPath, m_system, m_graphics, &nErrno);
    if (!bSaved) {
        platform::ShowMessage(platform::Utf8ToCp1251(res::TXT_DOC_SAVE_FAILED) +
                                  platform::Utf8ToCp1251(strPath) + ".\n" +
                                  GetFileErrorText(nErrno),
                              platform::MSG_ICON_EXCLAMATION);
        return false;
    }
    m_strPathName = strPath;
    // Saved, not changed: the results still belong to the data, so they stay
    // valid (a reset to level 0 would drop them and cost a new calculation).
    m_bModified = false;
    m_undo.MarkClean(); // the steps stay: undo leads away from the file again
    if (m_pFrame != nullptr)
        m_pFrame->RedrawStatusBar();
    return true;
}

void CDoc::DeleteContents() {
    m_system.Clear();
    m_graphics.FreeSeries();
}

void CDoc::SetModifiedFlag(int nLevel) {
    m_bModified = nLevel != MODIFIED_NONE;
    // New, Open and Save: the file and the document agree, and the results
    // are given up. A change outside any step breaks the steps' bookkeeping.
    if (nLevel == MODIFIED_NONE) {
        m_undo.MarkClean();
        m_undo.ForgetResults();
    } else if (!m_bInStep) {
        m_undo.ChangedOutsideSteps(nLevel < MODIFIED_GRAPHS);
    }
    if (nLevel < MODIFIED_GRAPHS) {
        m_system.InvalidateResults();
        Broadcast(HINT_DATA, nullptr);
    }
    if (m_pFrame != nullptr)
        m_pFrame->RedrawStatusBar();
}

template <class F> void CDoc::ForEachView(F fnCall) {
    // A view may register or leave while it is called: walk a copy and skip
    // any view that has left meanwhile.
    const std::vector<IDocView*> views = m_views;
    for (IDocView* pView : views)
        if (std::find(m_views.begin(), m_views.end(), pView) != m_views.end())
            fnCall(pView);
}

void CDoc::Broadcast(uint32_t nHint, IDocView* pSource) {
    ForEachView([&](IDocView* pView) { pView->OnDocHint(nHint, pSource); });
}

void CDoc::AddView(IDocView* pView) {
    if (pView != nullptr && std::find(m_views.begin(), m_views.end(), pView) == m_views.end())
        m_views.push_back(pView);
}

void CDoc::RemoveView(IDocView* pView) {
    m_views.erase(std::remove(m_views.begin(), m_views.end(), pView), m_views.end());
}

bool CDoc::OnSaveResults(const std::string& strPath) const {
    return WriteReportFile(strPath, m_system);
}

std::string CDoc::GetDefaultReportName() const {
    return ::GetDefaultReportName(m_strPathName);
}

void CDoc::InitialUpdateViews() {
    ForEachView([](IDocView* pView) { pView->OnInitialUpdate(); });
}
