// CUndoStack: the document's steps in the order they were made, a cursor
// between the steps that can be undone and those that can be redone, and a
// bound on the memory they hold (the oldest steps go first).
//
// The document's state carries two identities: the content (what the file
// holds) and the data (what the results depend on; a name or a graph setting
// leaves it alone). Every step notes both on either side, so after an undo or
// a redo the document knows whether it equals its file and whether the
// results it holds belong to the data it now has.
#pragma once

#include "model/UndoStep.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

class CUndoStack {
public:
    static constexpr size_t DEFAULT_LIMIT = size_t(64) << 20;

    CUndoStack();

    /// Drops every step; the state identities start anew.
    void Clear();
    /// At most nBytes for the records; older steps are dropped to keep it.
    void SetLimit(size_t nBytes);
    size_t GetLimit() const { return m_nLimit; }
    /// Bytes held by the steps now.
    size_t GetSize() const { return m_nSize; }

    /// Notes the identities of a step that has just been made (bData: it
    /// changed the data the results depend on) and puts it on top, dropping
    /// the steps that could have been redone. False when the step does not fit
    /// the bound or the memory: every step is dropped then, this one too.
    bool Push(std::unique_ptr<CUndoStep> pStep, bool bData);

    bool CanUndo() const { return m_nCursor > 0; }
    bool CanRedo() const { return m_nCursor < m_steps.size(); }
    /// The step the next undo or redo applies; null when there is none.
    CUndoStep* GetUndoStep() const;
    CUndoStep* GetRedoStep() const;
    /// Moves the cursor over the step just applied by undo or redo, and
    /// takes the state identities from its other side.
    void StepUndone();
    void StepRedone();
    /// After a step's records changed size: drops old steps beyond the bound
    /// (the nearest undo and redo steps last).
    void Trim();

    /// A change made without a step (bData: of the data): no state the
    /// steps lead to equals the file or the results any more.
    void ChangedOutsideSteps(bool bData);
    uint64_t GetContent() const { return m_nContent; }
    uint64_t GetData() const { return m_nData; }
    /// The document now equals its file.
    void MarkClean() { m_nClean = m_nContent; }
    bool IsClean() const { return m_nClean == m_nContent; }
    /// The results now held belong to the present data; or to nothing.
    void MarkResults() { m_nResults = m_nData; }
    void ForgetResults() { m_nResults = 0; }
    bool HasResults() const { return m_nResults != 0; }
    bool ResultsBelong() const { return m_nResults != 0 && m_nResults == m_nData; }

    size_t GetCount() const { return m_steps.size(); }
    size_t GetCursor() const { return m_nCursor; }

private:
    uint64_t NewId() { return ++m_nLastId; }
    void DropOldest();

    std::deque<std::unique_ptr<CUndoStep>> m_steps;
    size_t m_nCursor = 0; ///< steps below it can be undone
    size_t m_nSize = 0;
    size_t m_nLimit = DEFAULT_LIMIT;
    uint64_t m_nLastId = 0;
    uint64_t m_nContent = 0, m_nData = 0;
    uint64_t m_nClean = 0;   ///< content of the file
    uint64_t m_nResults = 0; ///< data the results belong to; 0: none
};
