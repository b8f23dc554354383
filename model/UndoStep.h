// CUndoStep: what one user action changed, kept as the smallest records that
// can put it back. Every record holds the other side's values: applying a
// step swaps them with the document's, so the same call undoes and redoes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CSystem;
class CGraphics;
class CSolidPhases;

/// The arrays of CSystem a slice record can cover.
enum EUndoArray {
    UA_LNK,
    UA_MATRIX,
    UA_PLAN,
    UA_VOLUMES,
    UA_PX,
    UA_CHARGES,
    UA_TITRANT_AMOUNT,
    UA_INITIAL_CONC,
    UA_NAMES, ///< elements are NAME_LEN-byte records
    UA_TITLE, ///< one element of TITLE_LEN bytes
};

/// Elements nFirst, nFirst+nStride, ... (nCount of them) of one array.
struct CUndoSpan {
    EUndoArray nArray;
    size_t nFirst;
    size_t nCount = 1;
    size_t nStride = 1;
};

/// The scalar settings of a system: modes, titration and activity parameters.
struct CUndoSettings {
    uint32_t m_nFlags = 0;
    int m_nBufferComponent = 0;
    double m_dInitialVolume = 0;
    double m_dTitrantConc = 0;
    double m_dExtraIonicStrength = 0;
    double m_dIonicStrengthEps = 0;
    int m_nMaxIonicCycles = 0;
    void Take(const CSystem& sys);
    void SwapWith(CSystem& sys);
};

class CUndoStep {
public:
    CUndoStep(const char* pszName, int nLevel, uint32_t nHint);
    ~CUndoStep();
    CUndoStep(const CUndoStep&) = delete;
    CUndoStep& operator=(const CUndoStep&) = delete;

    // ---- Records, taken before the change; each throws std::bad_alloc ----
    /// The elements of span as they are now. The spans of one step must not overlap.
    void AddSpan(const CSystem& sys, const CUndoSpan& span);
    void AddSettings(const CSystem& sys);
    /// Everything a document file holds of sys and graphics; the results too
    /// when bResults (they are zeroed by the change and would be lost).
    void AddSnapshot(const CSystem& sys, const CGraphics& graphics, bool bResults);
    /// The graph settings alone.
    void AddGraphSettings(const CGraphics& graphics);
    /// The solid phases whole, their results included: an edit of a solid
    /// changes them alone, and applying hands each side its own results.
    void AddSolids(const CSystem& sys);
    /// A titration plan the change recomputes: nothing when the plan now is
    /// exactly what the titration settings give (applying recomputes it), or
    /// else the whole plan.
    void AddDerivedPlan(const CSystem& sys);

    /// True when the snapshot has no results and applying it leaves zeros.
    bool SnapshotDropsResults() const;
    /// Exchanges the records with the document's state. bKeepResults: the
    /// results now in sys belong to a state that may come back, so a
    /// snapshot takes them along. False, with nothing changed, when memory
    /// for the exchange cannot be had.
    bool Apply(CSystem& sys, CGraphics& graphics, bool bKeepResults);

    /// Bytes the records hold.
    size_t GetSize() const { return m_nBytes; }
    const char* GetName() const { return m_pszName; }
    int GetLevel() const { return m_nLevel; }
    /// The update hint that tells the views what applying changes.
    uint32_t GetHint() const { return m_nHint; }

    // The document's state identities on both sides of the step (see CUndoStack).
    uint64_t m_nContentBefore = 0, m_nContentAfter = 0;
    uint64_t m_nDataBefore = 0, m_nDataAfter = 0;

private:
    struct CSpanRecord {
        CUndoSpan span;
        std::vector<uint8_t> bytes;
    };
    const char* m_pszName; ///< UTF-8, the object of "Отменить ..."
    int m_nLevel;          ///< MODIFIED_DATA, MODIFIED_GRAPHS or MODIFIED_NAMES
    uint32_t m_nHint;
    size_t m_nBytes = 0;
    void CountBytes();
    std::vector<CSpanRecord> m_spans;
    std::unique_ptr<CUndoSettings> m_pSettings;
    std::unique_ptr<CSystem> m_pSnapshot;
    bool m_bSnapshotResults = false;
    std::unique_ptr<CGraphics> m_pGraphics;
    std::unique_ptr<CSolidPhases> m_pSolids;
    bool m_bDerivedPlan = false; ///< recompute the titration plan after applying
};
