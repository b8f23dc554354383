/*
 * Owns the undo steps in a deque, keeps a running total of their bytes and moves a cursor between
 * the undoable and the redoable ones. The caller applies the step it gets from GetUndoStep or
 * GetRedoStep, then calls StepUndone or StepRedone, and Trim when the step's size has changed.
 * Identities come from one counter, so equal values mean the same state.
 */
#include "model/UndoStack.h"

#include <new>
#include <utility>

CUndoStack::CUndoStack() {
    Clear();
}

void CUndoStack::Clear() {
    m_steps.clear();
    m_nCursor = 0;
    m_nSize = 0;
    m_nContent = NewId();
    m_nData = NewId();
    m_nClean = m_nContent;
    m_nResults = 0;
}

void CUndoStack::SetLimit(size_t nBytes) {
    m_nLimit = nBytes;
    Trim();
}

bool CUndoStack::Push(std::unique_ptr<CUndoStep> pStep, bool bData) {
    pStep->m_nContentBefore = m_nContent;
    pStep->m_nDataBefore = m_nData;
    // In a fresh stack content is 1 and data 2. A first step with bData false makes content 3 and
    // leaves data at 2; undoing it brings back the clean 1.
    m_nContent = pStep->m_nContentAfter = NewId();
    if (bData)
        m_nData = NewId();
    pStep->m_nDataAfter = m_nData;

    while (m_steps.size() > m_nCursor) {
        m_nSize -= m_steps.back()->GetSize();
        m_steps.pop_back();
    }
    // Read before the move below, which leaves pStep null.
    const size_t nBytes = pStep->GetSize();
    if (nBytes > m_nLimit) {
        m_steps.clear();
        m_nCursor = m_nSize = 0;
        return false;
    }
    try {
        m_steps.push_back(std::move(pStep));
    } catch (const std::bad_alloc&) {
        m_steps.clear();
        m_nCursor = m_nSize = 0;
        return false;
    }
    m_nSize += nBytes;
    m_nCursor = m_steps.size();
    // Stops before it reaches the new step, which fits the limit by itself.
    while (m_nSize > m_nLimit)
        DropOldest();
    return true;
}

CUndoStep* CUndoStack::GetUndoStep() const {
    return CanUndo() ? m_steps[m_nCursor - 1].get() : nullptr;
}

CUndoStep* CUndoStack::GetRedoStep() const {
    return CanRedo() ? m_steps[m_nCursor].get() : nullptr;
}

// Needs CanUndo() to hold: the cursor is lowered without a check.
void CUndoStack::StepUndone() {
    const CUndoStep& step = *m_steps[--m_nCursor];
    m_nContent = step.m_nContentBefore;
    m_nData = step.m_nDataBefore;
}

void CUndoStack::StepRedone() {
    const CUndoStep& step = *m_steps[m_nCursor++];
    m_nContent = step.m_nContentAfter;
    m_nData = step.m_nDataAfter;
}

void CUndoStack::Trim() {
    // Recounted from scratch, since Apply can change the size of a step already added.
    m_nSize = 0;
    for (const auto& pStep : m_steps)
        m_nSize += pStep->GetSize();
    while (m_nSize > m_nLimit && !m_steps.empty())
        DropOldest();
}

void CUndoStack::ChangedOutsideSteps(bool bData) {
    m_nContent = NewId();
    // NewId starts at 1, so no undo or redo can reach this value and look clean.
    m_nClean = 0;
    if (bData) {
        m_nData = NewId();
        m_nResults = 0;
    }
}

void CUndoStack::DropOldest() {
    // The far end of the redo side goes when nothing is left to undo.
    if (m_nCursor > 0) {
        m_nSize -= m_steps.front()->GetSize();
        m_steps.pop_front();
        --m_nCursor;
    } else {
        m_nSize -= m_steps.back()->GetSize();
        m_steps.pop_back();
    }
}
