// CSystem: one chemical equilibrium problem and its last solution.
// Texts (title, names) are code page 1251 byte records.
#pragma once

#include "platform/Event.h"

#include <cstddef>
#include <cstdint>
#include <thread>

class ILogSink;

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
    bool m_bResultsValid = false; ///< m_pConc holds results of the present data
    bool m_bIdle = true;          ///< no calculation is running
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

    // ---- Lifecycle and storage (System.cpp) ----
    /// Sets the values of a new system; the arrays must not be allocated.
    void Init();
    /// Flags 0, default title, counts 0, every array freed.
    void Clear();
    /// Sets the counts and ensures the capacities; contents not initialised.
    void Resize(int nc, int ns, int np);
    void EnsureMatrix(int nc, int ns);
    void EnsureSpecies(int ns); ///< names, lnK, charges, titrant amount, initial conc
    void EnsurePlan(int nc, int np);
    void EnsureConc(int ns, int np);
    void EnsurePoints(int np); ///< volumes, pX
    /// Copies at most TITLE_LEN-1 bytes of pszTitle (cp1251).
    void SetTitle(const char* pszTitle);
    /// Fills m_pConc (np*ns) with zeros.
    void ClearResults();

    /// Name record of species j (cp1251, NUL-terminated).
    const char* GetName(int j) const { return m_pNames + static_cast<size_t>(j) * NAME_LEN; }
    /// Copies at most NAME_LEN-1 bytes of pszName into record j.
    void SetName(int j, const char* pszName);

    // ---- Editing operations (SystemEdit.cpp) ----
    bool AddComponent(int q);
    bool RemoveComponent(int q, bool bMoveNamesAndTitration);
    bool AddSpecies(int after);
    bool RemoveSpecies(int q);
    bool InsertPoint(int after);
    bool RemovePoint(int q);
    void RecalcTitrationTotals();

    // ---- Basis change (BasisChange.cpp) ----
    bool ChangeBasis(int k, int s);

    // ---- Calculation run (calc/) ----
    /// Starts the worker on this system, logging to pLog (may be null).
    /// Refused (false, the user is told) while a run is going or when a
    /// buffer-mode run cannot reduce the system.
    bool StartRun(ILogSink* pLog);
    /// Asks the run to stop, waits for it, tells the user (string 157) and
    /// appends the stopped line. Blocks the caller until the worker ends.
    void StopRun();
    /// The same stop without a message, for a document that is closed or
    /// replaced. True when a run was going.
    bool AbortRun();
    /// Completion check for the interface thread: true once the worker has
    /// finished (the thread is then joined). Never blocks longer than nWaitMs.
    bool PollRunDone(int nWaitMs = 0);
    /// The worker's body; runs on the worker thread.
    static void RunThread(CSystem* pSystem);

    // ---- Capacities, in elements (grow-only) ----
    size_t m_nCapNames = 0; ///< bytes
    size_t m_nCapSpecies = 0;
    size_t m_nCapMatrix = 0;
    size_t m_nCapPlan = 0;
    size_t m_nCapConc = 0;
    size_t m_nCapPoints = 0;

    std::thread m_runThread; ///< the worker of the current or last run
    // Outcome of the last run, written by the worker, read after m_hDoneEvent.
    int m_nRunFailedPoints = 0;    ///< points whose last solver call gave a non-zero code
    int m_nRunUnsettledPoints = 0; ///< points whose ionic strength did not settle
};
