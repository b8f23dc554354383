/*
 * Drives CDoc through a document's life: editing, starting anew, opening, saving, and being
 * replaced while a calculation runs. The DocTest fixture supplies a temporary folder, a new
 * document, a view that records hints and a frame that counts redraws. Tests call the CDoc methods
 * and read the effects back from the public fields of its system and graph settings, from these
 * recorders and from the files on disk. Where messages to the user matter, a CMessageRecorder made
 * before the call collects them in order.
 */
#include "DocTestUtil.h"

#include "model/Doc.h"
#include "model/Report.h"
#include "platform/CodePage.h"
#include "platform/MessageSink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

using namespace doctest;

namespace {

// Source literals are UTF-8, while titles and message texts are held in code page 1251, so
// expected texts pass through here before they are compared.
std::string Cp1251(const char* pszUtf8) {
    return platform::Utf8ToCp1251(pszUtf8);
}

// A view as the data views behave: it refreshes when a hint shares a bit with
// its mask, unless it is the source of the change.
class CFakeView : public IDocView {
public:
    explicit CFakeView(uint32_t nMask) : m_nMask(nMask) {}
    void OnDocHint(uint32_t nHint, IDocView* pSource) override {
        // The hint is recorded before the mask and the source are looked at, so a test can tell a
        // view that was told from one that also refreshed.
        m_hints.push_back(nHint);
        if (pSource != this && (nHint & m_nMask) != 0)
            ++m_nRefreshes;
    }
    void OnInitialUpdate() override { ++m_nInitialUpdates; }
    uint32_t m_nMask;
    std::vector<uint32_t> m_hints;
    int m_nRefreshes = 0;
    int m_nInitialUpdates = 0;
};

// Counts the status bar redraws.
class CCountingFrame : public IDocFrame {
public:
    void RedrawStatusBar() override { ++m_nRedraws; }
    int m_nRedraws = 0;
};

// Tests share nothing: the folder, the document, the view and the frame are made afresh for each.
// The view's mask is HINT_ALL, so a broadcast counts as a refresh unless the view itself is its
// source.
class DocTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the XXXXXX in place, so it needs a writable string
        // and not a literal.
        std::string strTemplate = testing::TempDir() + "tavo-doc-XXXXXX";
        ASSERT_NE(mkdtemp(strTemplate.data()), nullptr);
        m_strDir = strTemplate;
        // The view is attached after the document is made; tests of OnInitialUpdate therefore
        // compare with a count they take themselves.
        m_doc.OnNewDocument();
        m_doc.AddView(&m_view);
        m_doc.SetFrame(&m_frame);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(m_strDir, ec);
    }
    // Turns the document into its stored bytes for comparison. These leave out the concentrations
    // and the results flag, so a test that cares about the results has to check them separately.
    std::vector<uint8_t> Snapshot() {
        std::vector<uint8_t> bytes;
        StoreDocument(m_doc.m_system, m_doc.m_graphics, bytes);
        return bytes;
    }
    std::string m_strDir;
    CDoc m_doc;
    CFakeView m_view{HINT_ALL};
    CCountingFrame m_frame;
    int& m_nStatusRedraws = m_frame.m_nRedraws;
};

TEST_F(DocTest, ModifiedLevelsDecideWhetherTheResultsSurvive) {
    struct Case {
        int nLevel;
        bool bModified, bResultsValid, bHint;
    } cases[] = {
        {MODIFIED_NONE, false, false, true},
        {MODIFIED_DATA, true, false, true},
        {MODIFIED_GRAPHS, true, true, false},
        {MODIFIED_NAMES, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nLevel);
        // The cases run on one document, and a data change clears this flag, so it is set again
        // for each case. Hints are cleared too, while redraws and refreshes are compared with the
        // counts before the call.
        m_doc.m_system.m_bResultsValid = true;
        m_view.m_hints.clear();
        const int nRedraws = m_nStatusRedraws;
        const int nRefreshes = m_view.m_nRefreshes;
        m_doc.SetModifiedFlag(c.nLevel);
        EXPECT_EQ(m_doc.IsModified(), c.bModified);
        EXPECT_EQ(m_doc.m_system.m_bResultsValid, c.bResultsValid);
        EXPECT_EQ(m_view.m_hints,
                  c.bHint ? std::vector<uint32_t>{HINT_DATA} : std::vector<uint32_t>{});
        // Sent with no source, so no view takes itself for the sender and stays stale.
        EXPECT_EQ(m_view.m_nRefreshes, nRefreshes + (c.bHint ? 1 : 0));
        EXPECT_EQ(m_nStatusRedraws, nRedraws + 1);
    }
}

TEST_F(DocTest, BroadcastReachesEveryViewAndTheSourceSkipsItself) {
    // Masks of the component matrix, plan matrix and graphs views.
    CFakeView matrix(31), plan(365), graphs(896);
    m_doc.AddView(&matrix);
    m_doc.AddView(&plan);
    m_doc.AddView(&graphs);

    m_doc.Broadcast(HINT_BASIS, &matrix);
    EXPECT_EQ(matrix.m_hints, std::vector<uint32_t>{HINT_BASIS}); // told, but it is the source
    EXPECT_EQ(matrix.m_nRefreshes, 0);
    EXPECT_EQ(plan.m_nRefreshes, 1);
    EXPECT_EQ(graphs.m_hints, std::vector<uint32_t>{HINT_BASIS});
    EXPECT_EQ(graphs.m_nRefreshes, 0); // not in its mask

    // Without a source, the matrix view now stays at 0 because of its mask. 365 = 256+64+32+8+4+1
    // and 896 = 512+256+128 share just the bit 256, through which this hint reaches both the plan
    // and the graphs; 31 lacks it.
    m_doc.Broadcast(HINT_RESULTS);
    EXPECT_EQ(matrix.m_nRefreshes, 0);
    EXPECT_EQ(plan.m_nRefreshes, 1);
    EXPECT_EQ(graphs.m_nRefreshes, 1);

    m_doc.RemoveView(&plan);
    m_doc.Broadcast(HINT_ALL);
    // Two hints, HINT_BASIS and HINT_RESULTS: the third broadcast came after the plan view was
    // removed.
    EXPECT_EQ(plan.m_hints.size(), 2u);
    EXPECT_EQ(matrix.m_nRefreshes, 1);
}

TEST_F(DocTest, ViewLeavingDuringABroadcastIsNotCalledAgain) {
    // Removes the other view from inside its own notification, which changes the list of views
    // while Broadcast is still working through it.
    struct CLeaver : CFakeView {
        CLeaver(CDoc& doc, IDocView* pOther) : CFakeView(HINT_ALL), m_doc(doc), m_pOther(pOther) {}
        void OnDocHint(uint32_t nHint, IDocView* pSource) override {
            CFakeView::OnDocHint(nHint, pSource);
            m_doc.RemoveView(m_pOther);
        }
        CDoc& m_doc;
        IDocView* m_pOther;
    };
    CFakeView later(HINT_ALL);
    CLeaver leaver(m_doc, &later);
    m_doc.RemoveView(&m_view);
    // The order matters: the leaver has to be told first, or the other view would have had its
    // hint before it was removed.
    m_doc.AddView(&leaver);
    m_doc.AddView(&later);
    m_doc.Broadcast(HINT_DATA);
    EXPECT_EQ(leaver.m_hints.size(), 1u);
    EXPECT_TRUE(later.m_hints.empty());
}

// A new document owes nothing to the previous one: its graphs start from the
// default settings too.
TEST_F(DocTest, NewDocumentStartsFromTheDefaultGraphSettings) {
    // Each setting is moved off its default first, so that a value left over from the old document
    // would show below.
    m_doc.m_graphics.SetKind(GK_FRACTION);
    m_doc.m_graphics.m_Frac.m_Selected.Set(3, true);
    m_doc.m_graphics.m_aColors[0] = 0x123456;
    m_doc.m_system.m_nFlags = SF_BUFFER;
    m_doc.SetModifiedFlag(MODIFIED_DATA);
    const int nUpdates = m_view.m_nInitialUpdates;

    EXPECT_TRUE(m_doc.OnNewDocument());
    EXPECT_EQ(m_doc.m_graphics.GetKind(), GK_LOG);
    EXPECT_FALSE(m_doc.m_graphics.m_Frac.m_Selected.Has(3));
    EXPECT_EQ(m_doc.m_graphics.m_aColors[0], CGraphics::s_aDefaultColors[0]);
    EXPECT_EQ(m_doc.m_system.m_nFlags, 0u);
    EXPECT_EQ(m_doc.m_system.m_nSpecies, 2);
    // The graph settings must point at the system of this very document, and the log graph must
    // have its array ready for the new counts.
    EXPECT_EQ(m_doc.m_graphics.m_pSystem, &m_doc.m_system);
    EXPECT_NE(m_doc.m_graphics.m_Log.m_pY, nullptr);
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_TRUE(m_doc.GetPathName().empty());
    EXPECT_EQ(m_view.m_nInitialUpdates, nUpdates + 1);
}

TEST_F(DocTest, SaveThenOpen) {
    const std::string strPath = m_strDir + "/acid.tavo";
    m_doc.m_system.SetTitle(Cp1251("Уксусная кислота").c_str());
    // Marks a result that the file does not carry: it must survive the save in memory and come
    // back as 0 after the open.
    m_doc.m_system.m_pConc[1] = 1e-7;
    m_doc.m_system.m_bResultsValid = true;
    m_doc.SetModifiedFlag(MODIFIED_NAMES);
    platform::CMessageRecorder recorder;

    ASSERT_TRUE(m_doc.OnSaveDocument(strPath));
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_TRUE(m_doc.m_system.m_bResultsValid); // saving changes no data
    EXPECT_EQ(m_doc.m_system.m_pConc[1], 1e-7);
    EXPECT_EQ(m_doc.GetPathName(), strPath);
    EXPECT_EQ(m_doc.GetDefaultReportName(), m_strDir + "/acid.txt");

    // Clears the saved values from memory, so that the title checked below can have come from the
    // file alone.
    m_doc.OnNewDocument();
    const int nUpdates = m_view.m_nInitialUpdates;
    ASSERT_TRUE(m_doc.OnOpenDocument(strPath));
    EXPECT_EQ(platform::Cp1251ToUtf8(m_doc.m_system.m_szTitle), "Уксусная кислота");
    EXPECT_EQ(m_doc.m_system.m_pConc[1], 0.0);
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(m_doc.GetPathName(), strPath);
    EXPECT_EQ(m_doc.m_graphics.m_pSystem, &m_doc.m_system);
    EXPECT_EQ(m_view.m_nInitialUpdates, nUpdates + 1);
    EXPECT_TRUE(recorder.m_entries.empty());
}

TEST_F(DocTest, FailedOpenKeepsTheDocument) {
    m_doc.m_system.SetName(1, "OH^-mine");
    m_doc.m_system.m_pConc[0] = 0.5;
    m_doc.m_system.m_bResultsValid = true;
    m_doc.m_graphics.SetKind(GK_SUM);
    m_doc.SetPathName("/home/chem/mine.tavo");
    m_doc.SetModifiedFlag(MODIFIED_NAMES);
    const std::vector<uint8_t> before = Snapshot();

    // The cut at 1600 bytes lies past the system block, which ends at 1496, and inside the graph
    // block. The system part is thus complete, and a loader that filled the document as it read
    // would already have replaced it when the damage shows.
    READ_FIXTURE(damaged, "diprotic-2x5x17.tavo");
    damaged.resize(1600);
    const std::string strDamaged = m_strDir + "/damaged.tavo";
    WriteBytes(strDamaged, damaged);
    platform::CMessageRecorder recorder;
    EXPECT_FALSE(m_doc.OnOpenDocument(strDamaged));
    EXPECT_FALSE(m_doc.OnOpenDocument(m_strDir + "/missing.tavo"));

    // One message per failed open, in the order of the calls: a damaged file gets the general
    // format message, a missing one a message with its name.
    ASSERT_EQ(recorder.m_entries.size(), 2u);
    EXPECT_EQ(recorder.m_entries[0].strText, Cp1251("Неподдерживаемый формат файла."));
    EXPECT_NE(recorder.m_entries[1].strText.find("missing.tavo"), std::string::npos);
    EXPECT_NE(recorder.m_entries[1].strText.find(Cp1251("не найден")), std::string::npos);
    EXPECT_EQ(Snapshot(), before);
    // Results are not part of the snapshot, hence these separate checks.
    EXPECT_EQ(m_doc.m_system.m_pConc[0], 0.5);
    EXPECT_TRUE(m_doc.m_system.m_bResultsValid);
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(m_doc.GetPathName(), "/home/chem/mine.tavo");
}

TEST_F(DocTest, FailedSaveKeepsTheOldFileAndTheModifiedFlag) {
    const std::string strPath = m_strDir + "/acid.tavo";
    ASSERT_TRUE(m_doc.OnSaveDocument(strPath));
    const std::vector<uint8_t> old = ReadBytes(strPath);
    // These edits make the document differ from the saved file, so a failed save that still wrote
    // something would change the bytes compared below.
    m_doc.m_system.SetName(1, "OH^-");
    m_doc.m_system.m_pLnK[1] = -30;
    m_doc.SetModifiedFlag(MODIFIED_DATA);

    platform::CMessageRecorder recorder;
    const std::string strBlocked = m_strDir + "/sub.tavo";
    // A folder bearing the target's name makes the save fail although its parent folder is
    // writable; the second attempt fails because the parent does not exist.
    ASSERT_TRUE(std::filesystem::create_directory(strBlocked));
    EXPECT_FALSE(m_doc.OnSaveDocument(strBlocked));
    EXPECT_FALSE(m_doc.OnSaveDocument(m_strDir + "/no-folder/acid.tavo"));
    EXPECT_TRUE(m_doc.IsModified());
    // The path changes with a successful save, not with an attempt, so a later plain save still
    // goes to the old file.
    EXPECT_EQ(m_doc.GetPathName(), strPath);
    EXPECT_EQ(ReadBytes(strPath), old);
    ASSERT_EQ(recorder.m_entries.size(), 2u);
    EXPECT_NE(recorder.m_entries[0].strText.find(Cp1251("папке")), std::string::npos);
    EXPECT_NE(recorder.m_entries[1].strText.find(Cp1251("не найден")), std::string::npos);
    EXPECT_EQ(recorder.m_entries[1].nIcon, platform::MSG_ICON_EXCLAMATION);
}

// A stand-in for the calculation: waits for the stop event, then ends the way
// a run ends.
void StartFakeRun(CSystem& sys, std::atomic<bool>& bStopped) {
    // Everything is reset before the thread starts. A stop event still set from an earlier run
    // would end this one at once. The earlier thread must be joined by then, since assigning to a
    // joinable std::thread terminates the program. bStopped is held by reference and has to
    // outlive the run.
    sys.m_bIdle = false;
    sys.m_hStopEvent->Reset();
    sys.m_hDoneEvent->Reset();
    sys.m_runThread = std::thread([&sys, &bStopped] {
        sys.m_hStopEvent->Wait();
        // Set before the done event, so whoever waits for that event and then looks finds it true.
        bStopped = true;
        sys.m_bIdle = true;
        sys.m_hDoneEvent->Set();
    });
}

TEST_F(DocTest, ReplacingTheDocumentStopsARunningCalculation) {
    std::atomic<bool> bStopped{false};
    StartFakeRun(m_doc.m_system, bStopped);
    m_doc.OnNewDocument();
    // The fake run ends on the stop event and on nothing else, so true here means that
    // OnNewDocument signalled it, and an unjoinable thread that it waited for the end.
    EXPECT_TRUE(bStopped);
    EXPECT_TRUE(m_doc.m_system.m_bIdle);
    EXPECT_FALSE(m_doc.m_system.m_runThread.joinable());

    // A file that cannot be opened does not disturb the run.
    bStopped = false;
    StartFakeRun(m_doc.m_system, bStopped);
    platform::CMessageRecorder recorder;
    EXPECT_FALSE(m_doc.OnOpenDocument(m_strDir + "/missing.tavo"));
    EXPECT_FALSE(m_doc.m_system.m_hStopEvent->IsSet());
    EXPECT_FALSE(bStopped);

    const std::string strPath = m_strDir + "/new.tavo";
    READ_FIXTURE(file, "diprotic-2x5x17.tavo");
    WriteBytes(strPath, file);
    // Now the file is good, so the run is stopped and joined before its system is replaced by the
    // five species of the file.
    EXPECT_TRUE(m_doc.OnOpenDocument(strPath));
    EXPECT_TRUE(bStopped);
    EXPECT_FALSE(m_doc.m_system.m_runThread.joinable());
    EXPECT_EQ(m_doc.m_system.m_nSpecies, 5);
}

TEST_F(DocTest, SaveResultsWritesTheReport) {
    const std::string strPath = m_strDir + "/results.txt";
    m_doc.m_system.m_pConc[1] = 1e-7;
    EXPECT_TRUE(m_doc.OnSaveResults(strPath));
    const std::vector<uint8_t> bytes = ReadBytes(strPath);
    // The file must hold exactly the bytes of the formatted report; a converted line end or a
    // byte-order mark added on writing would fail here.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), FormatReport(m_doc.m_system));
}

} // namespace
