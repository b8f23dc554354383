// The document's edit operations: each is refused while a calculation runs,
// sets its modified level and sends its hint with the view as the source.
#include "SystemSnapshot.h"

#include "model/Doc.h"
#include "platform/CodePage.h"
#include "platform/MessageSink.h"
#include "resources/StringTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using tavo_test::Same;
using tavo_test::Take;

namespace {

// Compares hint and source together, so a data hint sent by a view and one sent without a source
// count as different entries.
struct CHint {
    uint32_t nHint;
    IDocView* pSource;
    bool operator==(const CHint&) const = default;
};

// Logs without filtering by mask or source, so the tests see what the document sent and not what a
// view made of it.
class CHintLog : public IDocView {
public:
    void OnDocHint(uint32_t nHint, IDocView* pSource) override {
        m_hints.push_back({nHint, pSource});
    }
    std::vector<CHint> m_hints;
};

// Holds a document with three points, two components and five species (0 and 1 are the
// components), with results marked valid. Many tests call SetUp again to get back to this state
// after an edit.
class DocEditTest : public testing::Test {
protected:
    // The order matters: MODIFIED_NONE clears the flag but also drops the results, so these are
    // put in last. The log joins after that call and does not receive its hint.
    void SetUp() override {
        m_doc.OnNewDocument();
        tavo_test::BuildDiacid3(m_doc.m_system); // three points: room for point edits
        m_doc.SetModifiedFlag(MODIFIED_NONE);
        m_doc.AddView(&m_log);
        tavo_test::FakeResults(m_doc.m_system);
    }
    // Sets the done event even when a failed ASSERT left a test between PretendRunning and its own
    // Set, so the document is not destroyed while it seems to be calculating.
    void TearDown() override { m_doc.m_system.m_hDoneEvent->Set(); }
    // What a worker does to the done event while it runs; nothing else of a
    // run is needed to see the edits refused.
    void PretendRunning() { m_doc.m_system.m_hDoneEvent->Reset(); }

    CDoc m_doc;
    CHintLog m_log;
    // Not added to the document: it only lends its address as the source, and the hints are read
    // from m_log.
    CHintLog m_source; // the view that makes the change
    platform::CMessageRecorder m_messages;
};

// One edit with its expected effects. The function takes the document as an argument, so the same
// table serves both the accepted and the refused runs.
struct EditCase {
    const char* pszName;
    uint32_t nFlags; // modes set before the edit
    std::function<bool(CDoc&, IDocView*)> fnEdit;
    bool bResultsKept;     // levels 2 and 3
    uint32_t nSourcedHint; // hint sent with the view as source (0: none)
};

// A new edit operation belongs in this table, which covers its modified level, its hint and its
// refusal during a run. Where nSourcedHint is 0 but the results are dropped, views still learn of
// the change from the data hint without a source.
const std::vector<EditCase>& EditCases() {
    static const std::vector<EditCase> cases = {
        {"lgK", 0, [](CDoc& d, IDocView* v) { return d.SetSpeciesLgK(3, 4, v); }, false, HINT_DATA},
        {"coefficient", 0, [](CDoc& d, IDocView* v) { return d.SetCoefficient(2, 1, 2, v); }, false,
         HINT_DATA},
        {"component name", 0, [](CDoc& d, IDocView* v) { return d.SetSpeciesName(0, "H", v); },
         true, HINT_COMPONENT_NAME},
        {"species name", 0, [](CDoc& d, IDocView* v) { return d.SetSpeciesName(4, "H2B", v); },
         true, HINT_SPECIES_NAME},
        {"title", 0, [](CDoc& d, IDocView* v) { return d.SetTitle("Acid", v); }, true, 0},
        {"add component", 0, [](CDoc& d, IDocView* v) { return d.AddComponent(1, v); }, false,
         HINT_COMPONENTS},
        {"remove component", 0, [](CDoc& d, IDocView* v) { return d.RemoveComponent(1, v); }, false,
         HINT_COMPONENTS},
        {"add species", 0, [](CDoc& d, IDocView* v) { return d.AddSpecies(2, v); }, false,
         HINT_SPECIES},
        {"remove species", 0, [](CDoc& d, IDocView* v) { return d.RemoveSpecies(3, v); }, false,
         HINT_SPECIES},
        {"basis", 0, [](CDoc& d, IDocView* v) { return d.ChangeBasis(0, 4, v); }, false,
         HINT_BASIS},
        {"plan total", 0, [](CDoc& d, IDocView* v) { return d.SetPlanTotal(1, 0, 0.5, v); }, false,
         HINT_DATA},
        {"insert points", 0, [](CDoc& d, IDocView* v) { return d.InsertPoints(0, 2, v); }, false,
         HINT_POINTS},
        {"remove points", 0, [](CDoc& d, IDocView* v) { return d.RemovePoints(1, 2, v); }, false,
         HINT_POINTS},
        {"fill plan", 0, [](CDoc& d, IDocView* v) { return d.FillPlanColumn(1, 1, 0.5, v); }, false,
         HINT_DATA},
        {"volume", SF_TITRATION, [](CDoc& d, IDocView* v) { return d.SetVolume(1, 0.01, v); },
         false, HINT_VOLUMES},
        {"pX", SF_BUFFER, [](CDoc& d, IDocView* v) { return d.SetPX(2, 5, v); }, false, 0},
        {"fill volumes", SF_TITRATION,
         [](CDoc& d, IDocView* v) { return d.FillPointColumn(true, 0, 0.001, v); }, false,
         HINT_VOLUMES},
        {"titration", 0,
         [](CDoc& d, IDocView* v) {
             // Starts from the current settings and changes only some of them. The amounts need
             // one value per component, two here.
             CDoc::CTitration t = d.GetTitration();
             t.m_bOn = true;
             t.m_dTitrantConc = 0.1;
             t.m_aTitrantAmount = {1, 0};
             return d.SetTitration(t, v);
         },
         false, HINT_TITRATION | HINT_DATA},
        {"buffer", 0, [](CDoc& d, IDocView* v) { return d.SetBuffer(true, 1, v); }, false, 0},
        {"paste plan", 0,
         [](CDoc& d, IDocView* v) {
             // Two rows from row 2 reach row 3 of a plan with rows 0 to 2, so the plan grows by a
             // point and the points hint is sent along with the data hint.
             return d.PastePlanBlock(2, 0, 2, 2, {1, 2, 3, 4}, v);
         },
         false, HINT_DATA | HINT_POINTS},
        {"paste pX", SF_BUFFER,
         [](CDoc& d, IDocView* v) { return d.PastePointBlock(0, 0, 1, 1, {3}, v); }, false, 0},
    };
    return cases;
}

TEST_F(DocEditTest, EveryEditSetsItsLevelAndSendsItsHintFromTheView) {
    for (const EditCase& e : EditCases()) {
        SCOPED_TRACE(e.pszName);
        SetUp();
        // Written straight into the system so that switching the mode sends no hint and does not
        // mark the document.
        m_doc.m_system.m_nFlags = e.nFlags;
        m_log.m_hints.clear();
        ASSERT_TRUE(e.fnEdit(m_doc, &m_source));
        EXPECT_TRUE(m_doc.IsModified());
        EXPECT_EQ(m_doc.m_system.m_bResultsValid, e.bResultsKept);
        // Results dropped means the data hint went to every view, with no source.
        const bool bDataHintToAll = std::find(m_log.m_hints.begin(), m_log.m_hints.end(),
                                              CHint{HINT_DATA, nullptr}) != m_log.m_hints.end();
        EXPECT_EQ(bDataHintToAll, !e.bResultsKept);
        // Looks for the hint anywhere in the log, because the order against the data hint without
        // a source is not prescribed here. For lgK the two differ only in their source.
        if (e.nSourcedHint != 0) {
            EXPECT_NE(std::find(m_log.m_hints.begin(), m_log.m_hints.end(),
                                CHint{e.nSourcedHint, &m_source}),
                      m_log.m_hints.end());
        }
        for (const CHint& h : m_log.m_hints)
            EXPECT_TRUE(h.pSource == nullptr || h.pSource == &m_source);
        // The next pass calls SetUp, which adds the log again.
        m_doc.RemoveView(&m_log);
    }
}

// A calculation reads the system from another thread, so an edit must be turned down before it
// touches anything. The user gets exactly one message, number 144, whichever edit was tried.
TEST_F(DocEditTest, EveryEditIsRefusedWhileACalculationRuns) {
    for (const EditCase& e : EditCases()) {
        SCOPED_TRACE(e.pszName);
        SetUp();
        m_doc.m_system.m_nFlags = e.nFlags;
        m_log.m_hints.clear();
        m_messages.m_entries.clear();
        const tavo_test::CSnapshot before = Take(m_doc.m_system);
        // Only the done event changes and m_bIdle keeps its value, so the refusal has to rest on
        // that event.
        PretendRunning();
        EXPECT_FALSE(e.fnEdit(m_doc, &m_source));
        ASSERT_EQ(m_messages.m_entries.size(), 1u);
        EXPECT_EQ(m_messages.m_entries[0].strText, res::LoadStr(144));
        EXPECT_TRUE(Same(Take(m_doc.m_system), before));
        EXPECT_FALSE(m_doc.IsModified());
        EXPECT_TRUE(m_log.m_hints.empty());
        m_doc.m_system.m_hDoneEvent->Set();
        m_doc.RemoveView(&m_log);
    }
}

// Requests a view should not make, such as an index out of range or a value for a mode that is
// off. They are refused without a message, unlike an edit during a run. Valid indices are species
// 0 to 4, points 0 to 2 and components 0 and 1.
TEST_F(DocEditTest, RefusedRequestsChangeNothingAndSayNothing) {
    CSystem& sys = m_doc.m_system;
    const std::vector<std::pair<const char*, std::function<bool()>>> cases = {
        {"lgK of a component", [&] { return m_doc.SetSpeciesLgK(0, 1, &m_source); }},
        {"coefficient of a component", [&] { return m_doc.SetCoefficient(1, 0, 1, &m_source); }},
        {"species beyond the last", [&] { return m_doc.SetSpeciesName(5, "X", &m_source); }},
        {"point beyond the last", [&] { return m_doc.SetPlanTotal(3, 0, 1, &m_source); }},
        {"volume without titration", [&] { return m_doc.SetVolume(0, 1, &m_source); }},
        {"pX without buffer", [&] { return m_doc.SetPX(0, 1, &m_source); }},
        {"buffer component beyond the last", [&] { return m_doc.SetBuffer(true, 2, &m_source); }},
        {"titration with short arrays",
         [&] { return m_doc.SetTitration(CDoc::CTitration{}, &m_source); }},
        {"block wider than the plan",
         [&] {
             return m_doc.PastePlanBlock(0, 1, 1, 2, {1, 2}, &m_source);
         }},
        {"block without its values",
         [&] { return m_doc.PastePlanBlock(0, 0, 2, 2, {1}, &m_source); }},
    };
    for (const auto& [pszName, fnEdit] : cases) {
        SCOPED_TRACE(pszName);
        SetUp();
        m_messages.m_entries.clear();
        const tavo_test::CSnapshot before = Take(sys);
        m_log.m_hints.clear();
        EXPECT_FALSE(fnEdit());
        EXPECT_TRUE(Same(Take(sys), before));
        EXPECT_FALSE(m_doc.IsModified());
        EXPECT_TRUE(m_log.m_hints.empty());
        EXPECT_TRUE(m_messages.m_entries.empty());
        m_doc.RemoveView(&m_log);
    }
}

// In this mode the totals are computed from the volumes, so a value typed into the plan would be
// lost at the next recalculation.
TEST_F(DocEditTest, PlanEditsAreRefusedInTitrationMode) {
    m_doc.m_system.m_nFlags = SF_TITRATION;
    const tavo_test::CSnapshot before = Take(m_doc.m_system);
    EXPECT_FALSE(m_doc.SetPlanTotal(0, 0, 1, &m_source));
    EXPECT_FALSE(m_doc.FillPlanColumn(0, 1, 1, &m_source));
    EXPECT_FALSE(m_doc.PastePlanBlock(0, 0, 1, 1, {1}, &m_source));
    EXPECT_TRUE(Same(Take(m_doc.m_system), before));
}

TEST_F(DocEditTest, StoredValues) {
    CSystem& sys = m_doc.m_system;
    ASSERT_TRUE(m_doc.SetSpeciesLgK(2, 4, &m_source));
    // The factor is 2.302585092994, and 4 times it is 9.210340371976. Multiplying by 4 is exact in
    // binary, so equality can be asked for; the factor 14 below may round and is compared less
    // strictly.
    EXPECT_EQ(sys.m_pLnK[2], 9.210340371976);
    ASSERT_TRUE(m_doc.SetSpeciesLgK(2, -14, &m_source));
    EXPECT_DOUBLE_EQ(sys.m_pLnK[2], -32.236191301916);
    ASSERT_TRUE(m_doc.SetCoefficient(3, 1, 0.5, &m_source));
    EXPECT_EQ(sys.m_pMatrix[3 * 2 + 1], 0.5);
    // Names are cut to 99 characters without refusing the edit, so 120 become 99.
    const std::string strLong(120, 'x');
    ASSERT_TRUE(m_doc.SetSpeciesName(3, strLong.c_str(), &m_source));
    EXPECT_EQ(std::string(sys.GetName(3)), std::string(99, 'x'));
}

// The first argument is a row and the second a count: InsertPoints adds after that row,
// RemovePoints starts with the row itself.
TEST_F(DocEditTest, PointsInsertedTogetherAfterTheRowAndRemovedFromIt) {
    CSystem& sys = m_doc.m_system;
    ASSERT_TRUE(m_doc.InsertPoints(0, 1, &m_source)); // 4 points: 0.01, new, 0.02, 0.03
    // Numbers the points in their first total, so that the order can be read back; inserted points
    // show up as 0.
    for (int p = 0; p < 4; ++p)
        sys.m_pPlan[p * 2] = p + 1;
    ASSERT_TRUE(m_doc.InsertPoints(1, 3, &m_source)); // after the second point
    std::vector<double> aOrder;
    for (int p = 0; p < sys.m_nPoints; ++p)
        aOrder.push_back(sys.m_pPlan[p * 2]);
    EXPECT_EQ(aOrder, (std::vector<double>{1, 2, 0, 0, 0, 3, 4}));
    // All but the last selected: the last one is left.
    ASSERT_TRUE(m_doc.RemovePoints(0, 6, &m_source));
    ASSERT_EQ(sys.m_nPoints, 1);
    EXPECT_EQ(sys.m_pPlan[0], 4);
    // Removing more than there are stops at one point.
    EXPECT_FALSE(m_doc.RemovePoints(0, 3, &m_source));
    EXPECT_EQ(sys.m_nPoints, 1);
}

// The expected values are built by repeated addition, as the fill does it. Start plus index times
// step can differ in the last bit and would fail the exact comparison.
TEST_F(DocEditTest, FillsAccumulate) {
    CSystem& sys = m_doc.m_system;
    ASSERT_TRUE(m_doc.FillPlanColumn(1, 0.001, 0.001, &m_source));
    double v = 0.001;
    for (int p = 0; p < 3; ++p, v += 0.001)
        EXPECT_EQ(sys.m_pPlan[p * 2 + 1], v) << p;
    EXPECT_EQ(sys.m_pPlan[0], 0.01); // the other column is untouched
    sys.m_nFlags = SF_BUFFER;
    // False chooses the pX column and true the volumes. Starting at 7 with step -1 gives 7, 6, 5.
    ASSERT_TRUE(m_doc.FillPointColumn(false, 7, -1, &m_source));
    EXPECT_EQ(std::vector<double>(sys.m_pPX, sys.m_pPX + 3), (std::vector<double>{7, 6, 5}));
}

TEST_F(DocEditTest, VolumesDriveThePlanInTitrationMode) {
    CSystem& sys = m_doc.m_system;
    CDoc::CTitration t = m_doc.GetTitration();
    t.m_bOn = true;
    t.m_dInitialVolume = 0.05;
    t.m_dTitrantConc = 0.1;
    t.m_aTitrantAmount = {1, 0};
    t.m_aInitialConc = {0, 0.005};
    ASSERT_TRUE(m_doc.SetTitration(t, &m_source));
    EXPECT_EQ(sys.m_pPlan[0], 0); // volume 0: the initial concentrations
    EXPECT_EQ(sys.m_pPlan[1], 0.005);
    // The joint volume is 0.05 + 0.3125 = 0.3625. The first total is 0.3125 * 0.1 * 1 / 0.3625 =
    // 0.0862, the second 0.05 * 0.005 / 0.3625 = 0.00069.
    ASSERT_TRUE(m_doc.SetVolume(1, 0.3125, &m_source));
    EXPECT_NEAR(sys.m_pPlan[2], 0.0862068965517, 1e-12);
    EXPECT_NEAR(sys.m_pPlan[3], 0.000689655172414, 1e-14);
    // Turning the mode off keeps the plan as it stands.
    t = m_doc.GetTitration();
    t.m_bOn = false;
    ASSERT_TRUE(m_doc.SetTitration(t, &m_source));
    EXPECT_EQ(sys.m_nFlags & SF_TITRATION, 0u);
    EXPECT_NEAR(sys.m_pPlan[2], 0.0862068965517, 1e-12);
}

// A refresh may be asked for when nothing has changed. Results are dropped and hints sent only if
// the recomputed totals differ from the plan, so a needless refresh costs the user no calculation.
TEST_F(DocEditTest, RefreshingTheTotalsKeepsResultsThatStillHold) {
    CSystem& sys = m_doc.m_system;
    sys.m_nFlags = SF_TITRATION;
    sys.m_dTitrantConc = 0.1;
    sys.m_pTitrantAmount[0] = 1;
    // Brings the plan into line with the volumes before results are marked valid, so the first
    // refresh finds nothing to change.
    sys.RecalcTitrationTotals();
    tavo_test::FakeResults(sys);
    m_log.m_hints.clear();
    m_doc.RefreshTitrationTotals(&m_source);
    EXPECT_TRUE(sys.m_bResultsValid);
    EXPECT_TRUE(m_log.m_hints.empty());
    EXPECT_FALSE(m_doc.IsModified());

    sys.m_pVolumes[2] = 0.01; // a plan that no longer follows its volumes
    m_doc.RefreshTitrationTotals(&m_source);
    EXPECT_FALSE(sys.m_bResultsValid);
    ASSERT_FALSE(m_log.m_hints.empty());
    EXPECT_EQ(m_log.m_hints.front(), (CHint{HINT_VOLUMES | HINT_DATA, &m_source}));
}

// The reminder after a successful change comes from the document, as CSystem::ChangeBasis itself
// reports only refusals.
TEST_F(DocEditTest, BasisChangeRemindsOfTheGraphsAndARefusalSaysWhy) {
    ASSERT_TRUE(m_doc.ChangeBasis(0, 4, &m_source));
    ASSERT_EQ(m_messages.m_entries.size(), 1u);
    EXPECT_EQ(m_messages.m_entries[0].strText, res::LoadStr(116));
    EXPECT_EQ(m_messages.m_entries[0].nIcon, platform::MSG_ICON_INFORMATION);
    EXPECT_EQ(std::string(m_doc.m_system.GetName(0)), "H_2B");

    // The first change has replaced component 0, so the original system is built again before the
    // refusal is tried.
    SetUp();
    m_messages.m_entries.clear();
    m_log.m_hints.clear();
    EXPECT_FALSE(m_doc.ChangeBasis(0, 1, &m_source)); // a component for a component
    ASSERT_EQ(m_messages.m_entries.size(), 1u);
    EXPECT_EQ(m_messages.m_entries[0].strText, res::LoadStr(114));
    EXPECT_TRUE(m_doc.m_system.m_bResultsValid);
    EXPECT_TRUE(m_log.m_hints.empty());
}

// A block is given as first row, first column, rows, columns and values row by row. Four rows from
// row 1 need 1 + 4 = 5 points, so two are added to the three, and the first point keeps its
// totals.
TEST_F(DocEditTest, BlocksGrowThePlanAndFillTheirColumns) {
    CSystem& sys = m_doc.m_system;
    ASSERT_TRUE(m_doc.PastePlanBlock(1, 0, 4, 2, {1, 2, 3, 4, 5, 6, 7, 8}, &m_source));
    ASSERT_EQ(sys.m_nPoints, 5);
    EXPECT_EQ(std::vector<double>(sys.m_pPlan, sys.m_pPlan + 10),
              (std::vector<double>{0.01, 0.005, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(sys.m_pPX[4], 7.0); // new points take the new-point values

    sys.m_nFlags = SF_TITRATION | SF_BUFFER;
    // With both modes on, value column 0 is the volume and column 1 the pX. With the buffer mode
    // alone, pX is column 0.
    EXPECT_EQ(m_doc.GetPointValueColumns(), 2);
    // Rows 3 to 5 receive the pairs (0.1, 5), (0.2, 6) and (0.3, 7), which takes the plan from
    // five points to six.
    ASSERT_TRUE(m_doc.PastePointBlock(3, 0, 3, 2, {0.1, 5, 0.2, 6, 0.3, 7}, &m_source));
    ASSERT_EQ(sys.m_nPoints, 6);
    EXPECT_EQ(sys.m_pVolumes[5], 0.3);
    EXPECT_EQ(sys.m_pPX[4], 6);
    // Only the pX column, from the second value column.
    ASSERT_TRUE(m_doc.PastePointBlock(0, 1, 1, 1, {9}, &m_source));
    EXPECT_EQ(sys.m_pPX[0], 9);
    // Two columns from column 1 would need a third one, so the block is refused.
    EXPECT_FALSE(m_doc.PastePointBlock(0, 1, 1, 2, {1, 2}, &m_source));
}

} // namespace
