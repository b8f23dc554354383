// Undo after a calculation: an edit taken back right after the run brings
// the run's results back valid; a step that was not the last change leaves
// them not valid.
#include "RunFixtures.h"

#include "model/Doc.h"
#include "platform/MessageSink.h"
#include "platform/Timer.h"
#include "resources/FixedTexts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace calctest;

namespace {

class CHintView : public IDocView {
public:
    void OnDocHint(uint32_t nHint, IDocView*) override { m_nHints |= nHint; }
    uint32_t m_nHints = 0;
};

class UndoResults : public testing::Test {
protected:
    void SetUp() override {
        m_doc.OnNewDocument();
        m_doc.AddView(&m_view);
        BuildHL(m_doc.m_system, {{0.001, 0.001}, {0.002, 0.001}, {0.003, 0.002}});
        m_doc.m_graphics.AllocSeries();
        m_doc.SetModifiedFlag(MODIFIED_NONE);
    }
    void Calculate() {
        ASSERT_TRUE(m_doc.StartCalculation());
        while (!m_doc.m_system.m_hDoneEvent->Wait(1000)) {
        }
        ASSERT_TRUE(m_doc.OnRunTimer(m_doc.m_nRunTimer));
        ASSERT_TRUE(m_doc.m_system.m_bResultsValid);
    }
    std::vector<double> Results() const {
        const CSystem& s = m_doc.m_system;
        return {s.m_pConc, s.m_pConc + s.m_nPoints * s.m_nSpecies};
    }
    platform::CManualTimers m_timers;
    platform::CMessageRecorder m_messages;
    CDoc m_doc;
    CHintView m_view;
};

TEST_F(UndoResults, AnEditTakenBackRightAfterTheRunBringsItsResultsBack) {
    const std::vector<std::pair<const char*, std::function<bool(CDoc&)>>> edits = {
        {"cell", [](CDoc& d) { return d.SetPlanTotal(1, 0, 0.5, nullptr); }},
        {"column", [](CDoc& d) { return d.FillPlanColumn(1, 0.001, 0.001, nullptr); }},
        {"species added", [](CDoc& d) { return d.AddSpecies(3, nullptr); }},
        {"point removed", [](CDoc& d) { return d.RemovePoints(0, 1, nullptr); }},
        {"basis", [](CDoc& d) { return d.ChangeBasis(1, 3, nullptr); }},
    };
    for (const auto& [pszName, fnEdit] : edits) {
        SCOPED_TRACE(pszName);
        SetUp();
        Calculate();
        const std::vector<double> aResults = Results();
        const bool bModified = m_doc.IsModified();
        ASSERT_TRUE(fnEdit(m_doc));
        EXPECT_FALSE(m_doc.m_system.m_bResultsValid);
        m_view.m_nHints = 0;
        ASSERT_TRUE(m_doc.Undo());
        EXPECT_TRUE(m_doc.m_system.m_bResultsValid);
        EXPECT_EQ(Results(), aResults);
        EXPECT_EQ(m_doc.IsModified(), bModified);
        EXPECT_NE(m_view.m_nHints & HINT_RESULTS, 0u);
        EXPECT_TRUE(m_doc.m_graphics.m_Log.m_bYValid);
        // Redone, the edit drops them again; undone once more, they are back.
        ASSERT_TRUE(m_doc.Redo());
        EXPECT_FALSE(m_doc.m_system.m_bResultsValid);
        ASSERT_TRUE(m_doc.Undo());
        EXPECT_TRUE(m_doc.m_system.m_bResultsValid);
        EXPECT_EQ(Results(), aResults);
    }
}

TEST_F(UndoResults, AStepBeforeTheLastRunLeavesTheResultsNotValid) {
    ASSERT_TRUE(m_doc.SetPlanTotal(1, 0, 0.004, nullptr));
    Calculate();
    ASSERT_TRUE(m_doc.Undo());
    EXPECT_FALSE(m_doc.m_system.m_bResultsValid);
    EXPECT_FALSE(m_doc.IsModified()); // what the file holds
    ASSERT_TRUE(m_doc.Redo());        // the data of the run again
    EXPECT_TRUE(m_doc.m_system.m_bResultsValid);
}

TEST_F(UndoResults, NamesAndGraphSettingsNeverTouchTheResults) {
    Calculate();
    ASSERT_TRUE(m_doc.SetSpeciesName(3, "HL1", nullptr));
    ASSERT_TRUE(m_doc.ChangeGraphSettings(res::TXT_STEP_GRAPH_COLORS, [&] {
        m_doc.m_graphics.m_aColors[0] = 0xFF;
        m_doc.SetModifiedFlag(MODIFIED_GRAPHS);
        return true;
    }));
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(m_doc.Undo());
        EXPECT_TRUE(m_doc.m_system.m_bResultsValid);
    }
    EXPECT_STREQ(m_doc.m_system.GetName(3), "HL");
    EXPECT_FALSE(m_doc.IsModified());
}

// Saving changes no data: the results a step took away come back with its
// undo, though the document then differs from its file.
TEST_F(UndoResults, AfterASaveAnUndoStillBringsTheResultsBack) {
    Calculate();
    ASSERT_TRUE(m_doc.SetPlanTotal(1, 0, 0.5, nullptr));
    const std::string strPath = testing::TempDir() + "undo-results.tavo";
    ASSERT_TRUE(m_doc.OnSaveDocument(strPath));
    EXPECT_FALSE(m_doc.IsModified());
    ASSERT_TRUE(m_doc.Undo());
    EXPECT_TRUE(m_doc.m_system.m_bResultsValid);
    EXPECT_TRUE(m_doc.IsModified());
    ASSERT_TRUE(m_doc.Redo());
    EXPECT_FALSE(m_doc.m_system.m_bResultsValid);
    EXPECT_FALSE(m_doc.IsModified()); // what the file holds
    std::remove(strPath.c_str());
}

// Results computed after a structural step travel with its record when it is
// undone; a record that grows past the bound that way is dropped at once.
TEST_F(UndoResults, ARecordThatGrowsPastTheBoundWithTheResultsIsDropped) {
    ASSERT_TRUE(m_doc.AddSpecies(3, nullptr));
    CUndoStack& undo = m_doc.GetUndoStack();
    undo.SetLimit(undo.GetSize() + 64);
    Calculate();
    ASSERT_TRUE(m_doc.Undo());
    EXPECT_EQ(m_doc.m_system.m_nSpecies, 4);
    EXPECT_FALSE(m_doc.m_system.m_bResultsValid);
    EXPECT_FALSE(m_doc.CanRedo());
    EXPECT_LE(undo.GetSize(), undo.GetLimit());

    // With room for them, the results come back with the redo.
    undo.SetLimit(CUndoStack::DEFAULT_LIMIT);
    ASSERT_TRUE(m_doc.AddSpecies(3, nullptr));
    Calculate();
    const std::vector<double> aResults = Results();
    ASSERT_TRUE(m_doc.Undo());
    ASSERT_TRUE(m_doc.Redo());
    EXPECT_TRUE(m_doc.m_system.m_bResultsValid);
    EXPECT_EQ(Results(), aResults);
}

} // namespace
