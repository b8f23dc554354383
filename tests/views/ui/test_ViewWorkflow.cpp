// A system typed in from nothing through the grids, calculated, and read in
// the concentration grid.
#include "ViewTestUtil.h"

#include "platform/ProfileHooks.h"
#include "platform/Timer.h"
#include "resources/CommandIds.h"
#include "views/ui/CR2View.h"
#include "views/ui/CR3View.h"
#include "views/ui/CR5View.h"
#include "views/NumberFormat.h"

#include <cmath>

using namespace viewtest;

namespace {

TEST(ViewWorkflow, ASystemTypedInFromNothingIsCalculatedAndRead) {
    platform::UseMemoryProfile();
    platform::CManualTimers timers;
    platform::CMessageRecorder messages;
    CDoc doc;
    doc.OnNewDocument();
    CR2View matrix(doc);
    CR3View plan(doc);
    CR5View conc(doc);
    doc.OnNewDocument(); // the views' initial update, as the framework does
    ShowActive(matrix);

    // Acetate: a component after H^+ (the command on the names column
    // appends it), then HAc = H^+ + Ac^- with lgK 4.76.
    ClickCell(matrix, 1, 3);
    RunMenuCommand(matrix, res::ID_ADD_COMPONENT);
    ClickCell(matrix, 2, 4); // the names column has moved one to the right
    TypeIntoCell(matrix, "Ac^-");
    ClickCell(matrix, 3, 1);
    RunMenuCommand(matrix, res::ID_ADD_SPECIES);
    ClickCell(matrix, 4, 4);
    TypeIntoCell(matrix, "HAc");
    for (int nCol = 1; nCol <= 3; ++nCol) {
        ClickCell(matrix, 4, nCol);
        TypeIntoCell(matrix, nCol == 1 ? "4.76" : "1");
    }
    const CSystem& sys = doc.m_system;
    ASSERT_EQ(sys.m_nComponents, 2);
    ASSERT_EQ(sys.m_nSpecies, 4);
    EXPECT_EQ(CellText(matrix, 4, 4), "HAc");
    EXPECT_EQ(matrix.GetGrid()->model()->headerData(2, Qt::Horizontal).toString(), "Ac^-");
    EXPECT_TRUE(messages.m_entries.empty());

    matrix.hide();
    ShowActive(plan);
    EXPECT_EQ(plan.GetGrid()->model()->headerData(1, Qt::Horizontal).toString(), "Ac^-");
    ClickCell(plan, 1, 1);
    TypeIntoCell(plan, "0.001");
    ClickCell(plan, 1, 2);
    TypeIntoCell(plan, "0.01");
    EXPECT_TRUE(messages.m_entries.empty());

    ASSERT_TRUE(doc.StartCalculation());
    while (!doc.m_system.m_hDoneEvent->Wait(1000)) {
    }
    timers.Fire();
    ASSERT_TRUE(sys.m_bResultsValid);
    EXPECT_TRUE(conc.IsRefreshPending()); // hidden: it refills when shown
    plan.hide();
    ShowActive(conc);
    // Acetate is all there: free plus bound.
    EXPECT_NEAR(sys.m_pConc[1] + sys.m_pConc[3], 0.01, 1e-9);
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(CellText(conc, 1, j + 1).toStdString(), FormatNumber(0, sys.m_pConc[j])) << j;
    EXPECT_GT(sys.m_pConc[3], 0);
}

} // namespace
