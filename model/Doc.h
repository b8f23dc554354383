// CDoc: the application's one document. It owns the system and its graph
// settings, reads and writes them as a document file, keeps the modified flag
// (whose levels also decide whether the results stay valid) and tells the
// views what changed through update hints.
#pragma once

#include "graphs/Graphics.h"
#include "model/System.h"
#include "model/UndoStack.h"

#include <cstdint>
#include <functional>
#include <memory>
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
constexpr uint32_t HINT_TITLE = 1024;       ///< the title came back through undo or redo
constexpr uint32_t HINT_UNDO = 2048;        ///< a step was undone or redone: every grid refills
constexpr uint32_t HINT_SOLIDS = 4096;      ///< a solid phase added, removed or renamed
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
class IReportRowSink;

/// What the document's calculation needs of the main frame. Every member
/// has a default that does nothing, so tavo-cli and tests override only what
/// they use.
class IDocFrame {
public:
    virtual ~IDocFrame() = default;
    /// Where the run writes its log lines (the log window); null: no log.
    /// The worker appends there and must never wait for the interface.
    virtual ILogSink* GetRunLog() { return nullptr; }
    /// Where the run hands the report rows of its points (null: nowhere).
    virtual IReportRowSink* GetRunRows() { return nullptr; }
    /// Shows the log window for a run, remembering whether it was shown.
    virtual void ShowLogForRun() {}
    /// Hides the log window again when it was hidden before the run.
    virtual void RestoreLogAfterRun() {}
    /// Redraws the status bar (the modified and results-valid icons).
    virtual void RedrawStatusBar() {}
    /// A step was recorded or the steps were dropped: undo and redo follow.
    virtual void UpdateUndoCommands() {}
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
    int m_nFirstFailed = -1; ///< first point (from 0) whose solver call failed; -1: none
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
    /// Opens strPath (UTF-8), the text form when it ends in .tvt (a damaged
    /// text is reported with its line). A file that cannot be read or is damaged is
    /// reported and leaves the present document as it was, calculation
    /// included; a good one replaces it after stopping a running calculation.
    bool OnOpenDocument(const std::string& strPath);
    /// Saves to strPath atomically (the previous file survives a failure), in
    /// the text form when it ends in .tvt. A
    /// running calculation is stopped first, since in buffer mode it holds the
    /// system with a component removed. The results stay valid: saving
    /// changes no data. On failure the user is told why and the document
    /// stays modified.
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
    /// status bar redrawn, the graph series recomputed (unless
    /// SetGraphSeriesUpdated turned that off), and HINT_RESULTS
    /// broadcast. True when it finished the run that way.
    bool OnRunTimer(int nIdEvent);
    /// Outcome of the last run that OnRunTimer finished (or of a stop).
    const CRunResult& GetRunResult() const { return m_runResult; }
    /// Whether OnRunTimer recomputes the graph series (the default). A caller
    /// that never draws turns it off to spare a large run that work; the
    /// series are then left marked not valid, so nothing shows an older run.
    void SetGraphSeriesUpdated(bool bUpdated) { m_bGraphSeriesUpdated = bUpdated; }
    bool IsGraphSeriesUpdated() const { return m_bGraphSeriesUpdated; }

    // ==== Edit operations (DocEdit.cpp) =================================
    // Every change a view makes to the document goes through these. Each one
    // is refused while a calculation runs (message 144, false, nothing
    // changed), sets the modified level the change calls for and broadcasts
    // its hint with pSource as the source, so the view that made the change
    // only has to refresh itself. Positions are zero-based; a position out of
    // range is refused silently (false). Texts are code page 1251.

    /// True, after telling the user (message 144), while a calculation runs.
    bool RefuseWhileCalculating();

    /// lgK of species j (decimal; stored as lgK·ln10); not for a component.
    bool SetSpeciesLgK(int j, double dLgK, IDocView* pSource);
    /// Coefficient of component c in species j; not for a component row.
    bool SetCoefficient(int j, int c, double dValue, IDocView* pSource);
    /// Name of species j, its first NAME_LEN-1 bytes; results stay valid.
    /// Hint 8 for a component, 16 for any other species.
    bool SetSpeciesName(int j, const char* pszName, IDocView* pSource);
    /// The system's title, its first TITLE_LEN-1 bytes; results stay valid.
    bool SetTitle(const char* pszTitle, IDocView* pSource);

    /// The structural commands of the component matrix (hint 1 or 2).
    bool AddComponent(int q, IDocView* pSource);
    bool RemoveComponent(int q, IDocView* pSource);
    bool AddSpecies(int nAfter, IDocView* pSource);
    bool RemoveSpecies(int q, IDocView* pSource);
    /// Makes species s a component in place of component k. On success the
    /// user is reminded to check the graph settings (116) and hint 4 goes out.
    bool ChangeBasis(int k, int s, IDocView* pSource);

    /// The solid phases (hint 4096 when one is added, removed or renamed;
    /// a coefficient or a constant sends hint 128 like the species' do).
    /// A new solid has no coefficients and lgK 0 and stands after solid
    /// nAfter (-1: first); refused with a message at DOC_MAX_SOLIDS.
    bool AddSolid(int nAfter, IDocView* pSource);
    bool RemoveSolid(int s, IDocView* pSource);
    /// Name of solid s, its first NAME_LEN-1 bytes; results stay valid.
    bool SetSolidName(int s, const char* pszName, IDocView* pSource);
    /// Coefficient of component c in solid s.
    bool SetSolidCoefficient(int s, int c, double dValue, IDocView* pSource);
    /// lgK of solid s, its formation constant from the free components
    /// (= -lg Ksp); stored as lgK·ln10.
    bool SetSolidLgK(int s, double dLgK, IDocView* pSource);
    /// A block of numbers pasted at solid s0, data column d0 of the solids'
    /// grid (0 lgK, 1 lg Ksp stored as -lgK, 2.. the components); aValues
    /// holds nRows·nCols values row by row. Refused when it runs past the
    /// last solid or the last component.
    bool PasteSolidBlock(int s0, int d0, int nRows, int nCols, const std::vector<double>& aValues,
                         IDocView* pSource);

    /// Total of component c at point p; refused in titration mode.
    bool SetPlanTotal(int p, int c, double dValue, IDocView* pSource);
    /// Inserts nCount points, each after point nAfter, so that they stand
    /// together after it (hint 32).
    bool InsertPoints(int nAfter, int nCount, IDocView* pSource);
    /// Removes point q, then the point that takes its place, nCount times in
    /// all; stops quietly once a single point is left (hint 32). False when
    /// nothing was removed.
    bool RemovePoints(int q, int nCount, IDocView* pSource);
    /// plan(p, c) = dFirst + step accumulated point by point; refused in
    /// titration mode.
    bool FillPlanColumn(int c, double dFirst, double dStep, IDocView* pSource);

    /// Titrant volume of point p (titration mode); the plan follows (hint 64).
    bool SetVolume(int p, double dValue, IDocView* pSource);
    /// pX of point p.
    bool SetPX(int p, double dValue, IDocView* pSource);
    /// Fills the volumes (bVolumes) or the pX values as FillPlanColumn does;
    /// in titration mode the plan follows (hint 64).
    bool FillPointColumn(bool bVolumes, double dFirst, double dStep, IDocView* pSource);

    /// Settings of the titration mode as its dialog edits them.
    struct CTitration {
        bool m_bOn = false;
        double m_dInitialVolume = 0;
        double m_dTitrantConc = 0;
        std::vector<double> m_aTitrantAmount; ///< nc values
        std::vector<double> m_aInitialConc;   ///< nc values
    };
    CTitration GetTitration() const;
    /// Applies t (its arrays hold nc values); in titration mode the plan is
    /// recomputed (hint 384).
    bool SetTitration(const CTitration& t, IDocView* pSource);
    /// Switches the buffer mode and its component (0..nc-1).
    bool SetBuffer(bool bOn, int nComponent, IDocView* pSource);
    /// In titration mode: recomputes the plan from the volumes. When that
    /// changed any total the results are dropped and hint 192 goes out; an
    /// unchanged plan keeps the results. Nothing while a calculation runs.
    void RefreshTitrationTotals(IDocView* pSource);

    /// A block of values pasted at point p0, column k0 of the plan (k = the
    /// component) or of the point values (k = the grid's value column:
    /// volumes first in titration mode, then pX). aValues holds nRows·nCols
    /// values row by row. Points are appended when the block runs past the
    /// last one (hint 32); refused when it runs past the last column.
    bool PastePlanBlock(int p0, int k0, int nRows, int nCols, const std::vector<double>& aValues,
                        IDocView* pSource);
    bool PastePointBlock(int p0, int k0, int nRows, int nCols, const std::vector<double>& aValues,
                         IDocView* pSource);
    /// Number of value columns of the volumes and pX grid (0, 1 or 2).
    int GetPointValueColumns() const;
    /// The array shown in value column k of that grid; null outside 0..columns-1.
    double* GetPointValueColumn(int k);

    /// Changes that a dialog or a plug-in makes in place: fnChange runs as one
    /// step (false from it: nothing changed, no step). The record is chosen by
    /// what may change: the whole system and graph settings, the run settings
    /// (modes, titration and activity parameters, charges), or the graph
    /// settings alone. fnChange sets the modified level itself. Refused while
    /// a calculation runs, except the graph settings, which no run reads.
    bool ChangeSystem(const char* pszStep, const std::function<bool()>& fnChange);
    bool ChangeRunSettings(const char* pszStep, const std::function<bool()>& fnChange);
    bool ChangeGraphSettings(const char* pszStep, const std::function<bool()>& fnChange);
    // ==== end of the edit operations =====================================

    // ==== Undo and redo (DocUndo.cpp) ====================================
    /// Takes back the last step (or makes the last step taken back again),
    /// telling the views what changed. The modified flag follows the file:
    /// back at the state last saved, the document is not modified. The
    /// results come back valid when they were computed for the data the
    /// document now has and nothing has been calculated or saved since;
    /// otherwise they are not valid. Refused during a calculation (message
    /// 144) and when there is nothing to take back; false then.
    bool Undo();
    bool Redo();
    bool CanUndo() const { return m_undo.CanUndo(); }
    bool CanRedo() const { return m_undo.CanRedo(); }
    /// What the next undo or redo takes back, UTF-8 ("вставку блока"); null
    /// when there is nothing.
    const char* GetUndoName() const;
    const char* GetRedoName() const;
    /// The steps; their bound is set there (CUndoStack::SetLimit).
    CUndoStack& GetUndoStack() { return m_undo; }

    /// Writes the results report to strPath; messages go to the user.
    bool OnSaveResults(const std::string& strPath) const;
    /// Suggested name of the results report for this document.
    std::string GetDefaultReportName() const;

private:
    void InitialUpdateViews();
    /// Calls fnCall(pView) for every registered view, in registration order.
    template <class F> void ForEachView(F fnCall);

    bool m_bModified = false;
    bool m_bGraphSeriesUpdated = true;
    std::string m_strPathName;
    std::vector<IDocView*> m_views;
    IDocFrame* m_pFrame = nullptr;
    CRunResult m_runResult;
    void TakeRunResult();

    // ---- Recording a step: the one door every edit passes ----
    // BeginStep opens the step of one action before its change; the Record
    // calls take what the change will overwrite; EndStep(true) keeps the step
    // once the change is made, EndStep(false) forgets it (nothing changed).
    // A record that cannot get its memory drops every step and tells the
    // user; the change itself goes ahead.
    void BeginStep(const char* pszStep, int nLevel, uint32_t nHint);
    void RecordSpan(const CUndoSpan& span);
    void RecordSettings();
    void RecordRunSettings(); ///< the settings and the charges
    void RecordSnapshot();
    void RecordGraphSettings();
    void RecordDerivedPlan();
    void RecordSolids();
    /// A step on the solid phases alone: recorded whole, then fnChange. One
    /// that renumbers the solids (bRenumbers) records the graph settings too,
    /// whose choices of solids fnChange renumbers with them.
    template <class F>
    bool SolidEdit(const char* pszStep, int nLevel, uint32_t nHint, IDocView* pSource, F fnChange,
                   bool bRenumbers = false);
    void EndStep(bool bChanged);
    template <class F> void Record(F fnRecord);
    /// One step: fnRecord takes its records, then fnChange makes the change
    /// and says whether it did. The result is fnChange's.
    template <class R, class F>
    bool DoStep(const char* pszStep, int nLevel, uint32_t nHint, R fnRecord, F fnChange);
    template <class F>
    bool ShapeEdit(const char* pszStep, F fnChange, uint32_t nHint, IDocView* pSource);
    bool ApplyStep(bool bRedo);
    bool ChangeWith(const char* pszStep, int nLevel, void (CDoc::*pfnRecord)(),
                    const std::function<bool()>& fnChange);

    CUndoStack m_undo;
    std::unique_ptr<CUndoStep> m_pStep; ///< the step being recorded
    bool m_bInStep = false;             ///< between BeginStep and EndStep
};
