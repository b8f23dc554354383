// CSystem: one chemical equilibrium problem and its last solution.
// Texts (title, names) are code page 1251 byte records.
#pragma once

#include "platform/Event.h"
#include "SolidPhases.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class ILogSink;
class IReportRowSink;

/// ln 10 as the program uses it everywhere (constants, pX, activity formulas).
constexpr double TAVO_LN10 = 2.302585092994;

constexpr int MAX_SPECIES = 960;
constexpr int NAME_LEN = 100;  ///< bytes of one name record, NUL included
constexpr int TITLE_LEN = 200; ///< bytes of the title buffer, NUL included

// Bits of m_nFlags.
constexpr uint32_t SF_TITRATION = 1;   ///< plan computed from titrant volumes
constexpr uint32_t SF_BUFFER = 2;      ///< component m_nBufferComponent fixed by pX
constexpr uint32_t SF_ACTIVITY = 4;    ///< Davies activity coefficients, ionic-strength cycle
constexpr uint32_t SF_PX_ACTIVITY = 8; ///< in buffer mode pX is -lg of the activity

class CSystem {
public:
    CSystem();
    virtual ~CSystem();
    CSystem(const CSystem&) = delete;
    CSystem& operator=(const CSystem&) = delete;

    // ---- Fields, in declaration order ----
    // Written by the calculation's worker while others read them: atomics.
    // A data edit clears the results through InvalidateResults, never by a
    // plain store, so that a run ending at the same moment cannot undo it.
    std::atomic<bool> m_bResultsValid{false}; ///< m_pConc holds results of the present data
    std::atomic<bool> m_bIdle{true};          ///< no calculation is running
    ILogSink* m_pLogWnd = nullptr;
    platform::CEvent* m_hStopEvent = nullptr; ///< manual reset; set to ask the run to stop
    platform::CEvent* m_hDoneEvent = nullptr; ///< manual reset; set by the run when it ends
    uint32_t m_nFlags = 0;
    char m_szTitle[TITLE_LEN] = {};
    int m_nComponents = 0; ///< nc
    int m_nSpecies = 0;    ///< ns, components included
    int m_nPoints = 0;     ///< np
    char* m_pNames = nullptr;          ///< ns records of NAME_LEN bytes
    double* m_pLnK = nullptr;          ///< [ns] ln of the formation constant
    double* m_pMatrix = nullptr;       ///< [ns*nc] element (j,c) at j*nc+c
    double* m_pPlan = nullptr;         ///< [np*nc] total of c at point p at p*nc+c, mol/l
    double* m_pConc = nullptr;         ///< [np*ns] concentration of j at point p at p*ns+j, mol/l
    double* m_pVolumes = nullptr;      ///< [np] titrant volume, l
    double* m_pPX = nullptr;           ///< [np] pX of the buffer component
    int m_nBufferComponent = 0;
    double m_dInitialVolume = 0.05;    ///< V0, l
    double* m_pTitrantAmount = nullptr; ///< [nc] mol of component per mol of titrant
    double* m_pInitialConc = nullptr;   ///< [nc] mol/l before titration
    double m_dTitrantConc = 0;         ///< mol/l
    double* m_pCharges = nullptr;      ///< [ns]
    double m_dExtraIonicStrength = 0;
    double m_dIonicStrengthEps = 0.0001;
    int m_nMaxIonicCycles = 50;
    CSolidPhases m_Solids; ///< none in most systems; stored only when there are some

    // ---- Lifecycle and storage (System.cpp) ----
    /// Sets the values of a new system; the arrays must not be allocated.
    void Init();
    /// Flags 0, default title, counts 0, every array freed.
    void Clear();
    /// Sets the counts and ensures the capacities; contents not initialised.
    void Resize(int nc, int ns, int np);
    /// Resize with the results zeroed. A results block too small is replaced
    /// by a new one that comes zeroed and is not touched here, so the pages of
    /// a large one are first written by the run that fills them.
    void ResizeClearingResults(int nc, int ns, int np);
    void EnsureMatrix(int nc, int ns);
    void EnsureSpecies(int ns); ///< names, lnK, charges, titrant amount, initial conc
    void EnsurePlan(int nc, int np);
    void EnsureConc(int ns, int np);
    void EnsurePoints(int np); ///< volumes, pX
    /// Copies at most TITLE_LEN-1 bytes of pszTitle (cp1251).
    void SetTitle(const char* pszTitle);
    /// Fills m_pConc (np*ns) with zeros.
    void ClearResults();
    /// Marks the results not valid, also against a run that is ending now:
    /// a run that ends after this call leaves them not valid.
    void InvalidateResults();

    /// Name record of species j (cp1251, NUL-terminated).
    const char* GetName(int j) const { return m_pNames + static_cast<size_t>(j) * NAME_LEN; }
    /// Copies at most NAME_LEN-1 bytes of pszName into record j.
    void SetName(int j, const char* pszName);
    /// Whether a name or title typed by the user is blank (null, empty or
    /// nothing but spaces): such a name would show as an empty header.
    static bool IsBlankName(const char* pszName);

    // ---- Editing operations (SystemEdit.cpp) ----
    // Each returns true when the system was changed and false when the request
    // was refused and nothing changed. A change of shape zeroes m_pConc; none
    // of them touches m_bResultsValid or m_nBufferComponent (the document's
    // modified flag clears the results). They do not check m_bIdle: the
    // calculation itself removes the buffer component while it runs, so the
    // views must keep the commands away from a running calculation.

    /// Inserts a new component (string 140) at component and species position
    /// q, clamped to 0..nc. Refused with message 117 at MAX_SPECIES species.
    bool AddComponent(int q);
    /// The compaction of RemoveComponent(q, false) on bare arrays (matrix
    /// ns*nc, constants and charges ns, plan np*nc), for a run that reduces
    /// copies of them. q must be a component and nc at least 2.
    static void DropComponent(double* pMatrix, double* pLnK, double* pCharges, double* pPlan,
                              int nc, int ns, int np, int q);
    /// Removes component q (clamped to 0..nc-1); refused when nc < 2. A
    /// species made of it just loses that coefficient. With
    /// bMoveNamesAndTitration false the names and the titrant amounts and
    /// initial concentrations stay where they are (the run's buffer mode).
    bool RemoveComponent(int q, bool bMoveNamesAndTitration);
    /// Inserts a new species (string 143) at after+1, clamped to nc..ns.
    /// Refused with message 117 at MAX_SPECIES species.
    bool AddSpecies(int after);
    /// Removes species q, clamped to nc..ns-1; refused when ns == nc.
    bool RemoveSpecies(int q);
    /// Inserts a point (totals 0, volume 0, pX 7) at after+1, clamped to
    /// 0..np; in titration mode the plan is then recomputed. Always true.
    bool InsertPoint(int after);
    /// Removes point q, clamped to 0..np-1; refused when np < 2.
    bool RemovePoint(int q);
    /// Plan from the titration parameters:
    /// total(p,c) = (amount[c]*Ct*V(p) + c0[c]*V0) / (V(p) + V0), mol/l.
    /// Does not look at SF_TITRATION. V(p) + V0 = 0 gives inf or NaN.
    void RecalcTitrationTotals();
    /// True when the plan holds, bit for bit, what RecalcTitrationTotals
    /// would write: a change that recomputes it can then be undone by
    /// recomputing it again rather than by keeping a copy.
    bool IsPlanFromTitration() const;

    // ---- Basis change (BasisChange.cpp) ----
    /// Makes species s a component in place of component k and rewrites the
    /// matrix, the constants, the names and charges of k and s, and the plan
    /// (in titration mode the titration parameters, then the plan). False,
    /// with everything including the results untouched, when k or s is out of
    /// range or s == k (silently) or |m(s,k)| < 1e-5 (message 114).
    bool ChangeBasis(int k, int s);

    // ---- Calculation run (calc/) ----
    /// Why this system cannot be calculated: string 3102 (buffer mode with
    /// one component) or 3103 (the buffer component is not a component); 0
    /// when it can.
    unsigned GetRunRefusal() const;
    /// Starts the worker on this system, logging to pLog (may be null).
    /// Refused (false, the user is told) while a run is going or when a
    /// buffer-mode run cannot reduce the system. nDoneTimer (0: none) is the
    /// interface's completion timer: the worker's last act asks for its tick
    /// at once (platform::FireTimerSoon), so the end is taken without waiting
    /// for the interval.
    /// pRows (may be null) takes the report rows of the points, formatted
    /// where they are solved, when several workers solve them; it is told
    /// so (SetRowsFollow) before the run starts.
    bool StartRun(ILogSink* pLog, int nDoneTimer = 0, IReportRowSink* pRows = nullptr);
    /// Asks the run to stop, waits for it, tells the user (string 157) and
    /// appends the stopped line. Blocks the caller until the worker ends.
    void StopRun();
    /// The same stop without a message, for a document that is closed or
    /// replaced. True when a run was going.
    bool AbortRun();
    /// Completion check for the interface thread: true once the worker has
    /// finished (the thread is then joined). Never blocks longer than nWaitMs.
    bool PollRunDone(int nWaitMs = 0);

    // ---- Capacities, in elements (grow-only) ----
    size_t m_nCapNames = 0; ///< bytes
    size_t m_nCapSpecies = 0;
    size_t m_nCapMatrix = 0;
    size_t m_nCapPlan = 0;
    size_t m_nCapConc = 0;
    size_t m_nCapPoints = 0;

    std::thread m_runThread; ///< the worker of the current or last run
    // InvalidateResults and the worker's last store of m_bResultsValid take
    // this lock; m_bDataChangedInRun tells the worker that data changed.
    std::mutex m_resultsLock;
    bool m_bDataChangedInRun = false;
    // Outcome of the last run, written by the worker, read after m_hDoneEvent.
    int m_nRunSolvedPoints = 0;    ///< points that converged (and settled)
    int m_nRunFailedPoints = 0;    ///< points whose last solver call gave a non-zero code
    int m_nRunUnsettledPoints = 0; ///< points whose ionic strength did not settle
    bool m_bRunCompleted = false;  ///< every point was tried: not stopped, not out of memory
    int m_nRunLastCode = 0;        ///< code of the run's last solver call (-1000: stopped)
    std::string m_strRunStopLine;  ///< after a stop with a log: the line StopRun appends (cp1251)
    int m_nRunDoneTimer = 0;       ///< StartRun's nDoneTimer, read by the worker
    IReportRowSink* m_pRunRows = nullptr; ///< StartRun's pRows when it gets the rows
    int m_nRunWorkers = 1;         ///< workers of the run, chosen by StartRun
    /// Per point of the last run: 1 when its last solver call failed. Sized
    /// by StartRun; a plan of another length since then makes it stale.
    std::vector<unsigned char> m_aRunPointFailed;
    // Progress, for a reader that writes results while the run works: the
    // number of leading points whose rows of m_pConc are final, stored with
    // release ordering after each point. A reader loads it with acquire and
    // reads those rows holding m_finishedRowsLock, since a run that fails
    // wipes them (and sets the count to 0) under that lock.
    std::atomic<int> m_nRunPointsDone{0};
    mutable std::mutex m_finishedRowsLock;

private:
    /// The worker's body; runs on the worker thread that StartRun made.
    static void RunThread(CSystem* pSystem);
};

/// Exchanges everything a document file holds, plus the results and the
/// capacities, between two systems; the events, the run state and the worker
/// thread stay with their system.
void SwapSystemData(CSystem& a, CSystem& b);
