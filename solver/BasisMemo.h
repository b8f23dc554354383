// The working bases of the last calls, kept for the next ones. A run solves
// many points of one system; their totals differ, but the matrix and the
// constants do not, and the passes that choose the basis mostly make the same
// exchanges at every point. The matrix and the constants after the exchanges
// depend only on which exchanges were made, the totals only on those and the
// point's own totals. So the memo keeps, from each of the last few calls whose
// passes it saw, the sequence of decisions with the rows they read and the
// arrays the iteration reads (the transposed matrix, the constants and their
// non-zero terms), under the inputs they share; the next call with the same
// inputs replays the decisions of one basis after another, latest first, on
// its own totals alone, transforming them with the same operations as an
// exchange does, and takes the first basis whose decisions all come out the
// same. Bit for bit the same as the passes, at a cost of N per exchange
// instead of M·N. Points that come back to the totals of earlier ones (a plan
// that alternates between a few regimes) find their basis among the kept ones;
// only when none replays do the whole passes run.
#pragma once

#include "SparseTerms.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zolv {

struct CWork;
struct SInput;

class CBasisMemo {
public:
    /// Bases kept at most.
    static constexpr int kBases = 8;

    /// Makes room for a work of these sizes; false (the memo then stays off)
    /// when the memory cannot be obtained.
    bool Enable(int nComp, int nSpecies, int nConst);
    bool IsOn() const { return m_bOn; }
    /// Forgets every basis.
    void Invalidate();

    /// Room for this call's activity-corrected constants (M reals).
    double* CorrectedConstants() { return m_aBIn.data(); }

    /// True when a kept basis belongs to a call with exactly these inputs
    /// (and these corrected constants).
    bool Matches(const SInput& in, const double* pBCorrected) const;
    /// Replays the kept bases on the totals in.pTotal, latest first, and puts
    /// the first that replays into w (its totals in w.pX, its matrix, its
    /// constants and its terms). False when none does (w.pX then holds
    /// partly transformed totals).
    bool Replay(CWork& w, const SInput& in);
    /// Calls whose basis came from a replay, and calls that tried one and
    /// fell back to the passes (for the tests and the benchmarks).
    long Replayed() const { return m_nReplayed; }
    long FellBack() const { return m_nFellBack; }

    /// Recording, by the passes of a call that chooses the basis anew: the
    /// basis used longest ago (or a free place) takes it, and its terms
    /// become the work's.
    void BeginRecording(CWork& w);
    /// Pass 1 looked at slot i with total <= 0 and found species j; bExchange
    /// when the total was below 0 and j entered (row: A[j] before that).
    void RecordPass1(int i, int j, bool bExchange, const double* row, int n);
    /// Pass 2 tested species j (its constant above 0) and chose slot nCand
    /// (-1: none); row: A[j] as tested.
    void RecordPass2(int j, int nCand, const double* row, int n);
    void RecordEndOfPass1();
    /// Pass 2 went over to its lexicographic test: not replayable.
    void RecordUnreplayable() { m_bRecording = false; }
    /// The passes succeeded: keeps the inputs (forgetting the bases of other
    /// inputs) and the work's arrays, and makes the basis valid.
    void EndRecording(const SInput& in, const double* pBCorrected, const CWork& w);

private:
    enum : int { EV_PASS1, EV_END1, EV_PASS2 };
    struct SBasis {
        bool bValid = false;
        std::uint64_t nUsed = 0; ///< when it was last recorded or replayed
        std::vector<int> aEvents;  ///< kind, then its operands
        std::vector<double> aRows; ///< N reals per row an event read
        std::vector<double> aAT, aB; ///< the work's pAT and pB after the passes
        CSparseTerms terms;
    };
    bool Room(size_t nEvents, size_t nRows, int n);
    bool Walk(const SBasis& b, CWork& w) const;
    void Install(int nBasis, CWork& w);

    bool m_bOn = false;
    bool m_bInputs = false; ///< the inputs below are those of the valid bases
    bool m_bRecording = false;
    int m_nComp = 0, m_nSpecies = 0, m_nConst = 0;
    size_t m_nEventsMax = 0, m_nRowsMax = 0;
    std::vector<double> m_aBIn;
    std::vector<double> m_aMatrix, m_aBCorrected, m_aLnK; ///< the inputs of the bases
    double m_aWeight[2] = {0, 0};
    std::vector<int> m_aPhase;
    std::vector<SBasis> m_aBases; ///< kBases, made by Enable
    int m_nCurrent = -1;          ///< basis whose arrays the work holds
    int m_nRecordingTo = -1;
    std::uint64_t m_nClock = 0;
    /// Calls in a row whose totals none of the other bases replayed, and
    /// calls since that did not try them.
    static constexpr int kOthersMissedMax = 2 * kBases;
    int m_nOthersMissed = 0;
    unsigned m_nOthersSkipped = 0;
    long m_nReplayed = 0, m_nFellBack = 0;
};

} // namespace zolv
