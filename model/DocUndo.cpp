// The document's steps: how an edit is recorded as it passes the document's
// door, and how undo and redo put a step back.
#include "model/Doc.h"

#include "platform/CodePage.h"
#include "platform/MessageSink.h"
#include "resources/FixedTexts.h"

#include <new>

namespace {

constexpr uint32_t kAllGraphKinds = 7;

void Tell(const char* pszUtf8) {
    platform::ShowMessage(platform::Utf8ToCp1251(pszUtf8), platform::MSG_ICON_STOP);
}

} // namespace

void CDoc::BeginStep(const char* pszStep, int nLevel, uint32_t nHint) {
    m_bInStep = true;
    try {
        m_pStep = std::make_unique<CUndoStep>(pszStep, nLevel, nHint);
    } catch (const std::bad_alloc&) {
        m_pStep.reset();
    }
}

template <class F> void CDoc::Record(F fnRecord) {
    if (m_pStep == nullptr)
        return;
    try {
        fnRecord(*m_pStep);
    } catch (const std::bad_alloc&) {
        m_pStep.reset(); // EndStep then drops every step
    }
}

void CDoc::RecordSpan(const CUndoSpan& span) {
    Record([&](CUndoStep& step) { step.AddSpan(m_system, span); });
}

void CDoc::RecordSettings() {
    Record([&](CUndoStep& step) { step.AddSettings(m_system); });
}

void CDoc::RecordSnapshot() {
    // The change zeroes the results: a snapshot keeps them when they may
    // still come back valid. When they do not fit the bound or the memory
    // they are given up rather than the step.
    const size_t nResults = static_cast<size_t>(m_system.m_nPoints) *
                                static_cast<size_t>(m_system.m_nSpecies) * sizeof(double) +
                            m_system.m_Solids.m_aAmount.size() * (2 * sizeof(double) + 1);
    const bool bResults = m_undo.HasResults() && nResults < m_undo.GetLimit();
    Record([&](CUndoStep& step) {
        if (bResults) {
            try {
                step.AddSnapshot(m_system, m_graphics, true);
                return;
            } catch (const std::bad_alloc&) {
            }
        }
        m_undo.ForgetResults();
        step.AddSnapshot(m_system, m_graphics, false);
    });
}

void CDoc::RecordRunSettings() {
    RecordSettings();
    RecordSpan({UA_CHARGES, 0, static_cast<size_t>(m_system.m_nSpecies)});
}

void CDoc::RecordGraphSettings() {
    Record([&](CUndoStep& step) { step.AddGraphSettings(m_graphics); });
}

void CDoc::RecordDerivedPlan() {
    Record([&](CUndoStep& step) { step.AddDerivedPlan(m_system); });
}

void CDoc::RecordSolids() {
    Record([&](CUndoStep& step) { step.AddSolids(m_system); });
}

void CDoc::EndStep(bool bChanged) {
    std::unique_ptr<CUndoStep> pStep = std::move(m_pStep);
    m_bInStep = false;
    if (!bChanged)
        return;
    const bool bData = pStep == nullptr || pStep->GetLevel() < MODIFIED_GRAPHS;
    if (pStep == nullptr || !m_undo.Push(std::move(pStep), bData)) {
        // The change stands; what came before it can no longer be put back.
        m_undo.Clear();
        m_undo.ChangedOutsideSteps(true);
        Tell(res::TXT_UNDO_LOST);
    }
    if (m_pFrame != nullptr)
        m_pFrame->UpdateUndoCommands();
}

bool CDoc::ChangeWith(const char* pszStep, int nLevel, void (CDoc::*pfnRecord)(),
                      const std::function<bool()>& fnChange) {
    if (nLevel != MODIFIED_GRAPHS && RefuseWhileCalculating())
        return false;
    BeginStep(pszStep, nLevel, nLevel == MODIFIED_GRAPHS ? 0 : HINT_ALL);
    (this->*pfnRecord)();
    const bool bChanged = fnChange();
    EndStep(bChanged);
    return bChanged;
}

bool CDoc::ChangeSystem(const char* pszStep, const std::function<bool()>& fnChange) {
    return ChangeWith(pszStep, MODIFIED_DATA, &CDoc::RecordSnapshot, fnChange);
}

bool CDoc::ChangeRunSettings(const char* pszStep, const std::function<bool()>& fnChange) {
    return ChangeWith(pszStep, MODIFIED_DATA, &CDoc::RecordRunSettings, fnChange);
}

bool CDoc::ChangeGraphSettings(const char* pszStep, const std::function<bool()>& fnChange) {
    return ChangeWith(pszStep, MODIFIED_GRAPHS, &CDoc::RecordGraphSettings, fnChange);
}

const char* CDoc::GetUndoName() const {
    const CUndoStep* pStep = m_undo.GetUndoStep();
    return pStep != nullptr ? pStep->GetName() : nullptr;
}

const char* CDoc::GetRedoName() const {
    const CUndoStep* pStep = m_undo.GetRedoStep();
    return pStep != nullptr ? pStep->GetName() : nullptr;
}

bool CDoc::Undo() {
    return ApplyStep(false);
}

bool CDoc::Redo() {
    return ApplyStep(true);
}

bool CDoc::ApplyStep(bool bRedo) {
    if (RefuseWhileCalculating())
        return false;
    CUndoStep* pStep = bRedo ? m_undo.GetRedoStep() : m_undo.GetUndoStep();
    if (pStep == nullptr)
        return false;
    const bool bZeroes = pStep->SnapshotDropsResults();
    uint32_t nHint = pStep->GetHint() | HINT_UNDO;
    if (!pStep->Apply(m_system, m_graphics, m_undo.HasResults())) {
        Tell(res::TXT_UNDO_NO_MEMORY);
        return false;
    }
    if (bRedo)
        m_undo.StepRedone();
    else
        m_undo.StepUndone();
    m_undo.Trim(); // the step itself may go if it grew past the bound: not used below
    if (bZeroes && m_undo.ResultsBelong())
        m_undo.ForgetResults(); // the table that came back holds zeros

    m_bModified = !m_undo.IsClean();
    const bool bValid = m_undo.ResultsBelong();
    if (bValid) {
        m_system.m_bResultsValid = true;
        try {
            m_graphics.RecalcY(kAllGraphKinds);
            m_graphics.RecalcX(kAllGraphKinds);
        } catch (const std::bad_alloc&) {
            m_graphics.InvalidateSeries();
        }
        nHint |= HINT_RESULTS;
    } else {
        m_system.InvalidateResults();
        m_graphics.InvalidateSeries();
        nHint |= HINT_DATA;
    }
    Broadcast(nHint, nullptr);
    if (m_pFrame != nullptr)
        m_pFrame->RedrawStatusBar();
    return true;
}
