// CDoc: the application's one document. It owns the system and its graph
// settings, reads and writes them as a document file, keeps the modified flag
// (whose levels also decide whether the results stay valid) and tells the
// views what changed through update hints.
#pragma once

#include "graphs/Graphics.h"
#include "model/System.h"

#include <cstdint>
#include <string>
#include <vector>

// Update hints: bit masks; a view refreshes when a hint shares a bit with its mask.
constexpr uint32_t HINT_COMPONENTS = 1;     ///< a component inserted or removed
constexpr uint32_t HINT_SPECIES = 2;        ///< a species inserted or removed
constexpr uint32_t HINT_BASIS = 4;          ///< the basis changed
constexpr uint32_t HINT_COMPONENT_NAME = 8; ///< a component renamed
constexpr uint32_t HINT_SPECIES_NAME = 16;  ///< a non-component species renamed
constexpr uint32_t HINT_POINTS = 32;        ///< plan points inserted or removed
constexpr uint32_t HINT_VOLUMES = 64;       ///< volumes and titration totals changed
constexpr uint32_t HINT_DATA = 128;         ///< data changed, results not valid
constexpr uint32_t HINT_TITRATION = 256;    ///< titration settings changed
constexpr uint32_t HINT_RESULTS = 512;      ///< a calculation produced new results
constexpr uint32_t HINT_ALL = 0xFFFFFFFFu;

// Modified-flag levels.
constexpr int MODIFIED_NONE = 0;   ///< saved or fresh; the results are dropped too
constexpr int MODIFIED_DATA = 1;   ///< data that the results depend on
constexpr int MODIFIED_GRAPHS = 2; ///< graph settings; results stay valid
constexpr int MODIFIED_NAMES = 3;  ///< title or species names; results stay valid

/// A view of the document.
class IDocView {
public:
    virtual ~IDocView() = default;
    /// A broadcast hint. pSource is the view whose change caused it (null when
    /// none); a view that is the source has already shown the change and skips
    /// refreshing itself.
    virtual void OnDocHint(uint32_t nHint, IDocView* pSource) = 0;
    /// After a document was created or opened: fill everything anew.
    virtual void OnInitialUpdate() {}
};

class ILogSink;

/// What the document's calculation needs of the main frame. Every member
/// has a default that does nothing, so tavo-cli and tests override only what
/// they use.
class IDocFrame {
public:
    virtual ~IDocFrame() = default;
    /// Where the run writes its log lines (the log window); null: no log.
    /// The worker appends there and must never wait for the interface.
    virtual ILogSink* GetRunLog() { return nullptr; }
    /// Shows the log window for a run, remembering whether it was shown.
    virtual void ShowLogForRun() {}
    /// Hides the log window again when it was hidden before the run.
    virtual void RestoreLogAfterRun() {}
    /// Redraws the status bar (the modified and results-valid icons).
    virtual void RedrawStatusBar() {}
};

/// Outcome of the document's last calculation, known once it has ended.
struct CRunResult {
    int m_nPoints = 0;     ///< plan points of the run
    int m_nSolved = 0;     ///< points that converged (and whose ionic strength settled)
    int m_nFailed = 0;     ///< points whose last solver call gave a non-zero code
    int m_nUnsettled = 0;  ///< activity points ended by the cycle limit
    bool m_bStopped = false;   ///< stopped by the user or by closing: results zeroed
    bool m_bCompleted = false; ///< every point was tried (not stopped, not out of memory)
    int m_nLastCode = 0;   ///< code of the last solver call (-1000 after a stop)
};

class CDoc {
public:
    CDoc() = default;
    virtual ~CDoc();
    CDoc(const CDoc&) = delete;
    CDoc& operator=(const CDoc&) = delete;

    int m_nRunTimer = 0; ///< completion timer of a running calculation
    CSystem m_system;
    CGraphics m_graphics; ///< points at m_system once a document exists

    /// The new system; a running calculation is stopped first. Always true.
    bool OnNewDocument();
    /// Opens strPath (UTF-8). A file that cannot be read or is damaged is
    /// reported and leaves the present document as it was, calculation
    /// included; a good one replaces it after stopping a running calculation.
    bool OnOpenDocument(const std::string& strPath);
    /// Saves to strPath atomically (the previous file survives a failure). A
    /// running calculation is stopped first, since in buffer mode it holds the
    /// system with a component removed. On failure the user is told why and
    /// the document stays modified.
    bool OnSaveDocument(const std::string& strPath);
    /// Frees the system's arrays and the graph series.
    void DeleteContents();

    bool IsModified() const { return m_bModified; }
    /// Level 0 or 1 drops the results and broadcasts HINT_DATA; 2 and 3 only
    /// mark the document modified. The status bar is redrawn either way.
    void SetModifiedFlag(int nLevel);

    /// Sends nHint to every registered view, synchronously, in registration order.
    void Broadcast(uint32_t nHint, IDocView* pSource = nullptr);
    void AddView(IDocView* pView);
    void RemoveView(IDocView* pView);

    /// The main frame (may be null): its status bar is redrawn after every
    /// change of the modified flag, and a calculation logs through it.
    void SetFrame(IDocFrame* pFrame) { m_pFrame = pFrame; }
    IDocFrame* GetFrame() const { return m_pFrame; }

    const std::string& GetPathName() const { return m_strPathName; }
    void SetPathName(const std::string& strPath) { m_strPathName = strPath; }

    /// Asks a running calculation to stop and waits until its thread has ended.
    /// No-op when idle.
    void StopRunningCalculation();
    /// True from the start of a calculation until its worker has ended. Every
    /// edit is refused meanwhile (message 144).
    bool IsCalculating() const { return !m_system.m_hDoneEvent->IsSet(); }

    // ---- The calculation (calc/DocCalculation.cpp) ----
    /// "Старт": shows the log for the run, starts the worker on the frame's
    /// log, and sets the 1000 ms completion timer that calls OnRunTimer.
    /// False when the run was refused (the user was told; nothing started).
    bool StartCalculation();
    /// "Стоп": stops the run and waits for its worker, tells the user (string
    /// 157) and appends the stopped line. The completion timer then finishes
    /// the run as any other. No-op when idle.
    void StopCalculation();
    /// The completion timer's body. When nIdEvent is this document's timer
    /// and its run has ended: the timer is killed, the log restored, the
    /// status bar redrawn, the graph series recomputed, and HINT_RESULTS
    /// broadcast. True when it finished the run that way.
    bool OnRunTimer(int nIdEvent);
    /// Outcome of the last run that OnRunTimer finished (or of a stop).
    const CRunResult& GetRunResult() const { return m_runResult; }

    /// Writes the results report to strPath; messages go to the user.
    bool OnSaveResults(const std::string& strPath) const;
    /// Suggested name of the results report for this document.
    std::string GetDefaultReportName() const;

private:
    void InitialUpdateViews();
    /// Calls fnCall(pView) for every registered view, in registration order.
    template <class F> void ForEachView(F fnCall);

    bool m_bModified = false;
    std::string m_strPathName;
    std::vector<IDocView*> m_views;
    IDocFrame* m_pFrame = nullptr;
    CRunResult m_runResult;
    void TakeRunResult();
};
