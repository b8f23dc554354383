// CDoc: the application's one document. It owns the system and its graph
// settings, reads and writes them as a document file, keeps the modified flag
// (whose levels also decide whether the results stay valid) and tells the
// views what changed through update hints.
#pragma once

#include "graphs/Graphics.h"
#include "model/System.h"

#include <cstdint>
#include <functional>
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

    /// Called after every change of the modified flag (the status bar shows
    /// the modified and results-valid icons).
    void SetStatusBarHook(std::function<void()> fnRedraw) { m_fnStatusBar = std::move(fnRedraw); }

    const std::string& GetPathName() const { return m_strPathName; }
    void SetPathName(const std::string& strPath) { m_strPathName = strPath; }

    /// Asks a running calculation to stop and waits until its thread has ended.
    /// No-op when idle.
    void StopRunningCalculation();
    /// True from the start of a calculation until its worker has ended. Every
    /// edit is refused meanwhile (message 144).
    bool IsCalculating() const { return !m_system.m_hDoneEvent->IsSet(); }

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
    std::function<void()> m_fnStatusBar;
};
