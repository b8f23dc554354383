// The working basis of the last call, kept for the next one. A run solves
// many points of one system; their totals differ, but the matrix and the
// constants do not, and the passes that choose the basis mostly make the same
// exchanges at every point. The matrix and the constants after the exchanges
// depend only on which exchanges were made, the totals only on those and the
// point's own totals. So the memo keeps, from the last call whose passes it
// saw, the inputs, the sequence of decisions with the rows they read, and
// leaves the exchanged arrays in the work; the next call with the same inputs
// replays the decisions on its own totals alone, transforming them with the
// same operations as an exchange does, and falls back to the whole passes at
// the first decision that comes out differently. Bit for bit the same as the
// passes, at a cost of N per exchange instead of M·N.
#pragma once

#include <cstddef>
#include <vector>

namespace zolv {

struct CWork;
struct SInput;

class CBasisMemo {
public:
    /// Makes room for a work of these sizes; false (the memo then stays off)
    /// when the memory cannot be obtained.
    bool Enable(int nComp, int nSpecies, int nConst);
    bool IsOn() const { return m_bOn; }
    /// Forgets the basis (the work's arrays no longer hold it).
    void Invalidate() { m_bValid = false; }

    /// Room for this call's activity-corrected constants (M reals).
    double* CorrectedConstants() { return m_aBIn.data(); }

    /// True when the work's arrays hold the basis of a call with exactly
    /// these inputs (and these corrected constants).
    bool Matches(const SInput& in, const double* pBCorrected) const;
    /// Replays the recorded decisions on the totals in w.pX. False at the
    /// first decision that differs (w.pX is then partly transformed).
    bool Replay(CWork& w);
    /// Calls whose basis came from a replay, and calls that tried one and
    /// fell back to the passes (for the tests and the benchmarks).
    long Replayed() const { return m_nReplayed; }
    long FellBack() const { return m_nFellBack; }

    /// Recording, by the passes of a call that chooses the basis anew.
    void BeginRecording();
    /// Pass 1 looked at slot i with total <= 0 and found species j; bExchange
    /// when the total was below 0 and j entered (row: A[j] before that).
    void RecordPass1(int i, int j, bool bExchange, const double* row, int n);
    /// Pass 2 tested species j (its constant above 0) and chose slot nCand
    /// (-1: none); row: A[j] as tested.
    void RecordPass2(int j, int nCand, const double* row, int n);
    void RecordEndOfPass1();
    /// Pass 2 went over to its lexicographic test: not replayable.
    void RecordUnreplayable() { m_bRecording = false; }
    /// The passes succeeded: keeps the inputs and makes the memo valid.
    void EndRecording(const SInput& in, const double* pBCorrected);

private:
    enum : int { EV_PASS1, EV_END1, EV_PASS2 };
    bool Room(size_t nEvents, size_t nRows, int n);
    bool Walk(CWork& w) const;

    bool m_bOn = false;
    bool m_bValid = false;
    bool m_bRecording = false;
    int m_nComp = 0, m_nSpecies = 0, m_nConst = 0;
    std::vector<double> m_aBIn;
    std::vector<double> m_aMatrix, m_aBCorrected, m_aLnK; ///< the inputs of the basis
    double m_aWeight[2] = {0, 0};
    std::vector<int> m_aPhase;
    std::vector<int> m_aEvents;  ///< kind, then its operands
    std::vector<double> m_aRows; ///< N reals per row an event read
    size_t m_nEvents = 0, m_nRows = 0;
    long m_nReplayed = 0, m_nFellBack = 0;
};

} // namespace zolv
