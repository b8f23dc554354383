// The solid phases in the window: the node and its grid typed in with real
// keys, every edit taken back with Ctrl+Z and made again with Ctrl+Y, the
// component edits with solids, the concentrations view's solid columns, and
// a document saved and opened again.
#include "ShellFixture.h"

#include "../views/ui/ViewTestUtil.h"

#include "model/DocFile.h"
#include "resources/CommandIds.h"
#include "resources/FixedTexts.h"
#include "shell/DataPages.h"
#include "shell/ViewRegistry.h"
#include "views/ui/SolidPhasesView.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include <cmath>
#include <vector>

using namespace shelltest;

namespace {

// Drives the solid phases grid through a real window on a sample with three components. A test
// either types into the view or puts solids straight into the document and broadcasts the change,
// then reads the displayed text back with Row and compares the document's bytes from Saved. Views
// found through the tree are held by reference while other nodes are shown, so one test can edit
// in one view and look at the result in another. Undo and redo are pressed as keys, which needs
// the focus on a grid first.
class SolidPhasesWindow : public ShellTest {
protected:
    // Copper(II) and glycine: H^+, Cu^{2+}, Gly^- and 7 other species.
    void SetUp() override {
        // The pages have to be registered before Start, which builds the window that uses them.
        shell::RegisterGridPages();
        shell::RegisterSolidPhasesPage();
        const bool bStarted = Start({QString::fromStdString(Sample("copper-glycine.tavo"))});
        // The pages are unregistered before the result of Start is asserted: ASSERT_TRUE returns
        // from SetUp on failure, and the registrations would otherwise stay for the tests that
        // follow.
        for (int k = shell::NODE_COMPONENTS; k <= shell::NODE_CONC; ++k)
            shell::RegisterDataView(k, nullptr);
        shell::RegisterDataView(shell::NODE_SOLIDS, nullptr);
        ASSERT_TRUE(bStarted);
        ShowActive();
    }
    // The tree's node k clicked: its view, shown.
    CFormBaseView& ShowNode(int k) {
        // The node is reached by a click, as a user would do it, so a view that fails to come up
        // shows here and not in a later cell comparison.
        ClickNode(k);
        EXPECT_EQ(Tree().GetShownView(), k);
        return *dynamic_cast<CFormBaseView*>(Tree().GetView(k));
    }
    CSolidPhasesView& ShowSolids() {
        auto* pView = dynamic_cast<CSolidPhasesView*>(&ShowNode(shell::NODE_SOLIDS));
        EXPECT_NE(pView, nullptr);
        return *pView;
    }
    // Rows count from 1 as in the grid's own cell numbering, and row 0 stands for the headings.
    // The model counts from 0, so row 4 here is model row 3.
    static QStringList Row(CFormBaseView& view, int nRow) {
        QStringList texts;
        const QAbstractItemModel* pModel = view.GetGrid()->model();
        for (int c = 0; c < pModel->columnCount(); ++c)
            texts.append(nRow == 0 ? pModel->headerData(c, Qt::Horizontal).toString()
                                   : pModel->index(nRow - 1, c).data().toString());
        return texts;
    }
    // Gives the document's own solids, not a copy. A change made through it bypasses the view's
    // commands, so the tests follow it with a Broadcast to bring the views up to date.
    CSolidPhases& Solids() { return Doc().m_system.m_Solids; }
};

TEST_F(SolidPhasesWindow, TheFirstSolidIsAddedTypedInAndEveryStepTakenBack) {
    CSolidPhasesView& view = ShowSolids();
    EXPECT_EQ(view.GetGrid()->model()->rowCount(), 0);
    EXPECT_EQ(Row(view, 0), (QStringList{U("lgK = -lg ПР"), U("lg ПР"), "H^+", "Cu^{2+}", "Gly^-",
                                         U("Твердая фаза")}));
    EXPECT_TRUE(view.GetNote()->text().contains(U("lgK = -lg ПР")));
    EXPECT_TRUE(view.GetNote()->isVisible());

    // states[0] is the untouched document and states[k] the document after step k. Five steps
    // follow (add, name, product, two coefficients), which makes six states.
    std::vector<std::vector<uint8_t>> states{Saved()};
    viewtest::RunMenuCommand(view, res::ID_ADD_SOLID);
    states.push_back(Saved());
    ASSERT_EQ(Solids().m_nSolids, 1);
    // The new row's name is the current cell: typed at once.
    EXPECT_EQ(view.GetGrid()->GetSel().m_nRow, 1);
    // Two constant columns and three components come before the name, so the name is column 2 + 3
    // + 1 = 6.
    EXPECT_EQ(view.GetGrid()->GetSel().m_nCol, 6);
    viewtest::TypeIntoCell(view, QStringLiteral("Cu(OH)_2"));
    states.push_back(Saved());
    // Its solubility product over Cu^{2+} and H^+, typed as such.
    viewtest::ClickCell(view, 1, 2);
    // Column 2 takes lg ПР and column 1 is the same number with its sign changed, so 8.7 typed
    // here must read -8.7 there.
    viewtest::TypeIntoCell(view, QStringLiteral("8.7"));
    states.push_back(Saved());
    viewtest::ClickCell(view, 1, 3);
    viewtest::TypeIntoCell(view, QStringLiteral("-2"));
    states.push_back(Saved());
    viewtest::ClickCell(view, 1, 4);
    viewtest::TypeIntoCell(view, QStringLiteral("1"));
    states.push_back(Saved());

    EXPECT_STREQ(Solids().GetName(0), "Cu(OH)_2");
    // The constant is kept as a natural logarithm of K: -8.7 times ln 10, about -20.03.
    EXPECT_DOUBLE_EQ(Solids().m_aLnK[0], -8.7 * TAVO_LN10);
    // Coefficients stand in component order. Gly^- was never typed and keeps the 0 the new row
    // began with.
    EXPECT_EQ(Solids().m_aMatrix, (std::vector<double>{-2, 1, 0}));
    EXPECT_EQ(Row(view, 1), (QStringList{"-8.7", "8.7", "-2", "1", "0", "Cu(OH)_2"}));
    EXPECT_TRUE(Doc().IsModified());

    // The concentrations view has the solid's two columns after the species.
    CFormBaseView& conc = ShowNode(shell::NODE_CONC);
    const QStringList concHeader = Row(conc, 0);
    // Asserted because the headings past the species are picked out by position next.
    ASSERT_EQ(concHeader.size(), Doc().m_system.m_nSpecies + 2);
    EXPECT_EQ(concHeader.mid(Doc().m_system.m_nSpecies),
              (QStringList{"n Cu(OH)_2", "SI Cu(OH)_2"}));
    // No run has been made, so the last solid column shows 0.
    EXPECT_EQ(Row(conc, 1).last(), "0");

    ShowSolids();
    // The grid takes the focus so that Ctrl+Z reaches the document's undo. A line edit with the
    // focus would take the key for its own text.
    view.GetGrid()->setFocus();
    // Walks back from the last state: undoing step 5 must give states[4], and undoing step 1 gives
    // states[0]. The first mismatch ends the test, since every later comparison would build on it.
    for (size_t k = states.size() - 1; k > 0; --k) {
        Press(Qt::ControlModifier, Qt::Key_Z);
        ASSERT_EQ(Saved(), states[k - 1]) << "undo of step " << k;
    }
    // Undoing all the steps also clears the modified mark, not just the data.
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(view.GetGrid()->model()->rowCount(), 0);
    for (size_t k = 1; k < states.size(); ++k) {
        Press(Qt::ControlModifier, Qt::Key_Y);
        ASSERT_EQ(Saved(), states[k]) << "redo of step " << k;
    }
    EXPECT_EQ(Row(view, 1), (QStringList{"-8.7", "8.7", "-2", "1", "0", "Cu(OH)_2"}));
}

TEST_F(SolidPhasesWindow, ComponentsInsertedAndRemovedTakeTheSolidsAlong) {
    // One coefficient per component in the order H^+, Cu^{2+}, Gly^-: dissolving the hydroxide
    // uses up two H^+ and gives one Cu^{2+}.
    const double row[] = {-2, 1, 0};
    Solids().Add("Cu(OH)_2", row, 3, -8.7 * TAVO_LN10);
    Doc().Broadcast(HINT_SOLIDS);
    CSolidPhasesView& view = ShowSolids();
    ASSERT_EQ(Row(view, 1), (QStringList{"-8.7", "8.7", "-2", "1", "0", "Cu(OH)_2"}));
    const std::vector<uint8_t> before = Saved();

    // A component inserted before Cu^{2+} from the component matrix.
    CFormBaseView& matrix = ShowNode(shell::NODE_COMPONENTS);
    // Column 1 of the matrix is lgK, so component columns start at 2 and column 3 is Cu^{2+}.
    viewtest::ClickCell(matrix, 1, 3);
    viewtest::RunMenuCommand(matrix, res::ID_ADD_COMPONENT);
    ShowSolids();
    // Skips the two constant columns; the next four headings are the components after the
    // insertion.
    EXPECT_EQ(Row(view, 0).mid(2, 4),
              (QStringList{"H^+", U("Новый компонент"), "Cu^{2+}", "Gly^-"}));
    // The new component gets coefficient 0 and the 1 moves along with Cu^{2+}. Had the row not
    // been shifted, the 1 would now belong to the new component.
    EXPECT_EQ(Row(view, 1), (QStringList{"-8.7", "8.7", "-2", "0", "1", "0", "Cu(OH)_2"}));
    view.GetGrid()->setFocus();
    Press(Qt::ControlModifier, Qt::Key_Z);
    // A single Ctrl+Z takes back the component and the change to the solid's row together.
    EXPECT_EQ(Saved(), before);
    EXPECT_EQ(Row(view, 1), (QStringList{"-8.7", "8.7", "-2", "1", "0", "Cu(OH)_2"}));

    // Gly^- removed: the solid keeps its other coefficients.
    m_messages.m_nReply = platform::MSG_IDYES;
    ShowNode(shell::NODE_COMPONENTS);
    // After the undo there are three components again, so Gly^- is in column 4.
    viewtest::ClickCell(matrix, 1, 4);
    viewtest::RunMenuCommand(matrix, res::ID_REMOVE_COMPONENT);
    ASSERT_EQ(Doc().m_system.m_nComponents, 2);
    ShowSolids();
    EXPECT_EQ(Row(view, 1), (QStringList{"-8.7", "8.7", "-2", "1", "Cu(OH)_2"}));
    view.GetGrid()->setFocus();
    Press(Qt::ControlModifier, Qt::Key_Z);
    // The undo has to bring back the removed coefficient too, although it was 0, or the row would
    // be one short.
    EXPECT_EQ(Saved(), before);
    EXPECT_EQ(Row(view, 1), (QStringList{"-8.7", "8.7", "-2", "1", "0", "Cu(OH)_2"}));
}

TEST_F(SolidPhasesWindow, RemovingASolidAsksAndTheConcentrationsShowItsResults) {
    const double a[] = {-2, 1, 0};
    const double b[] = {0, 1, 2};
    Solids().Add("Cu(OH)_2", a, 3, -8.7 * TAVO_LN10);
    Solids().Add("CuGly_2(s)", b, 3, 16.5 * TAVO_LN10);
    // Results as a run leaves them.
    CSystem& sys = Doc().m_system;
    // Prepares the result arrays for the sample's points, so it comes before any element is
    // written.
    Solids().ClearResults(sys.m_nPoints);
    // Results are stored point by point with one entry per solid: with two solids, 2 * 3 is point
    // 3 (from 0), first solid, and 2 * 3 + 1 is its second solid.
    Solids().m_aAmount[2 * 3] = 2.5e-4;
    Solids().m_aSI[2 * 3 + 1] = -1.25;
    sys.m_bResultsValid = true;
    // The results were put in by hand, so the undo stack is told of them; the end of the test
    // needs them back together with the removed solid.
    Doc().GetUndoStack().MarkResults();
    Doc().Broadcast(HINT_SOLIDS | HINT_RESULTS);

    CFormBaseView& conc = ShowNode(shell::NODE_CONC);
    const int ns = sys.m_nSpecies;
    // Point 3 counted from 0 is row 4 of the grid.
    QStringList cells = Row(conc, 4);
    ASSERT_EQ(cells.size(), ns + 4);
    EXPECT_EQ(cells.mid(ns), (QStringList{"0.00025", "0", "0", "-1.25"}));

    CSolidPhasesView& view = ShowSolids();
    // The remove command acts on the row of the current cell, here the first solid.
    viewtest::ClickCell(view, 1, 1);
    m_messages.m_nReply = platform::MSG_IDNO;
    viewtest::RunMenuCommand(view, res::ID_REMOVE_SOLID);
    // Answering No leaves one question behind and both solids in place.
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "Вы уверены, что хотите удалить твердую фазу №1 \"Cu(OH)_2\"?");
    EXPECT_EQ(Solids().m_nSolids, 2);
    m_messages.m_nReply = platform::MSG_IDYES;
    viewtest::RunMenuCommand(view, res::ID_REMOVE_SOLID);
    ASSERT_EQ(Solids().m_nSolids, 1);
    EXPECT_EQ(Row(view, 1).last(), "CuGly_2(s)");
    // With one solid gone the old equilibrium no longer holds, so the results are dropped and the
    // remaining solid shows zeros instead of its earlier -1.25.
    EXPECT_FALSE(sys.m_bResultsValid);
    ShowNode(shell::NODE_CONC);
    EXPECT_EQ(Row(conc, 0).mid(ns), (QStringList{"n CuGly_2(s)", "SI CuGly_2(s)"}));
    EXPECT_EQ(Row(conc, 4).mid(ns), (QStringList{"0", "0"}));

    // Taken back: the solid and the results it had are there again.
    conc.GetGrid()->setFocus();
    // Pressed in the concentrations view, although the removal was made in the solids view: the
    // steps belong to the document.
    Press(Qt::ControlModifier, Qt::Key_Z);
    EXPECT_TRUE(sys.m_bResultsValid);
    EXPECT_EQ(Row(conc, 4).mid(ns), (QStringList{"0.00025", "0", "0", "-1.25"}));
}

TEST_F(SolidPhasesWindow, CtrlVPastesATableOfSolubilityProductsAndRowsIntoTheGrid) {
    const double row[] = {0, 0, 0};
    Solids().Add("Cu(OH)_2", row, 3, 0);
    Solids().Add("CuO", row, 3, 0);
    Doc().Broadcast(HINT_SOLIDS);
    CSolidPhasesView& view = ShowSolids();
    const std::vector<uint8_t> before = Saved();
    // Two lines of four values, pasted from row 1, column 2: lg ПР and then the three
    // coefficients. Column 1 isn't in the text and has to follow from the product.
    QApplication::clipboard()->setText(QStringLiteral("8.7\t-2\t1\t0\n7.62\t-2\t1\t0\n"));
    viewtest::ClickCell(view, 1, 2);
    QTest::keyClick(view.GetGrid(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Row(view, 1), (QStringList{"-8.7", "8.7", "-2", "1", "0", "Cu(OH)_2"}));
    EXPECT_EQ(Row(view, 2), (QStringList{"-7.62", "7.62", "-2", "1", "0", "CuO"}));
    EXPECT_TRUE(Messages().empty());
    // The whole table is one step, so one Ctrl+Z takes back both rows.
    Press(Qt::ControlModifier, Qt::Key_Z);
    EXPECT_EQ(Saved(), before);
    // A constant of zero reads 0 in both constant columns; the sign change must not show as -0.
    EXPECT_EQ(Row(view, 1), (QStringList{"0", "0", "0", "0", "0", "Cu(OH)_2"}));

    // Into the edit box, a value pastes as typed.
    QApplication::clipboard()->setText(QStringLiteral("-19.3"));
    viewtest::ClickCell(view, 1, 1);
    view.GetEdit()->setFocus();
    // With everything selected the paste replaces the cell's old text instead of being inserted
    // into it.
    view.GetEdit()->selectAll();
    QTest::keyClick(view.GetEdit(), Qt::Key_V, Qt::ControlModifier);
    // Return commits the text. Column 1 is lgK itself, so -19.3 is stored without a change of
    // sign.
    QTest::keyClick(view.GetEdit(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(Solids().m_aLnK[0], -19.3 * TAVO_LN10);
}

// A run in the window: copper(II) hydroxide comes down as the titration
// with NaOH goes on; the view shows what the run found at every point.
TEST_F(SolidPhasesWindow, ARunFillsTheSolidColumnsOfTheConcentrations) {
    const double row[] = {-2, 1, 0};
    Solids().Add("Cu(OH)_2", row, 3, -8.7 * TAVO_LN10);
    Doc().Broadcast(HINT_SOLIDS);
    CFormBaseView& conc = ShowNode(shell::NODE_CONC);
    ASSERT_TRUE(Frame().ExecuteCommand(res::ID_CALC_START));
    FinishRun();
    ASSERT_TRUE(Doc().m_system.m_bResultsValid);
    // The loop below expects a computed result at each point, so a failed point is ruled out
    // first.
    ASSERT_EQ(Doc().GetRunResult().m_nFailed, 0);
    const CSystem& sys = Doc().m_system;
    const int ns = sys.m_nSpecies;
    int nPresent = 0;
    for (int p = 0; p < sys.m_nPoints; ++p) {
        SCOPED_TRACE(p);
        const QStringList cells = Row(conc, p + 1).mid(ns);
        ASSERT_EQ(cells.size(), 2);
        const double dAmount = cells[0].toDouble(), dSI = cells[1].toDouble();
        // With a single solid the index of an amount is just the point number.
        const double dRun = Solids().m_aAmount[static_cast<size_t>(p)];
        // Rounding to six digits is off by at most 5 parts in a million, within the tolerance. For
        // an absent solid the tolerance is 0 and the cell must be exactly 0.
        EXPECT_NEAR(dAmount, dRun, 1e-5 * dRun); // shown to six digits
        EXPECT_GE(dAmount, 0);
        // A solid that is present is in equilibrium with the solution, so its SI is 0 up to
        // rounding; one that is absent must be undersaturated, with SI below 0.
        if (dAmount > 0) {
            ++nPresent;
            EXPECT_LT(std::fabs(dSI), 1e-9);
        } else {
            EXPECT_LT(dSI, 0);
        }
    }
    // Not at the start (acid), but once enough hydroxide is in.
    EXPECT_EQ(Row(conc, 1).mid(ns)[0], "0");
    EXPECT_GT(nPresent, 0);
    // The solid is absent at the first point, so it can't be present at all of them.
    EXPECT_LT(nPresent, sys.m_nPoints);
}

TEST_F(SolidPhasesWindow, SavedAndOpenedAgainTheSolidsAreThere) {
    CSolidPhasesView& view = ShowSolids();
    viewtest::RunMenuCommand(view, res::ID_ADD_SOLID);
    // No cell is clicked first: adding a solid leaves its name as the current cell.
    viewtest::TypeIntoCell(view, QStringLiteral("CuO"));
    viewtest::ClickCell(view, 1, 1);
    // The constant is entered as lgK this time, and lg ПР has to follow as 7.62.
    viewtest::TypeIntoCell(view, QStringLiteral("-7.62"));
    viewtest::ClickCell(view, 1, 4);
    viewtest::TypeIntoCell(view, QStringLiteral("1"));
    viewtest::ClickCell(view, 1, 3);
    viewtest::TypeIntoCell(view, QStringLiteral("-2"));
    const QStringList typed = Row(view, 1);
    ASSERT_EQ(typed, (QStringList{"-7.62", "7.62", "-2", "1", "0", "CuO"}));
    const std::vector<uint8_t> bytes = Saved();

    // The same solids go through both file names, and each must give back the same row and the
    // same bytes.
    for (const char* pszName : {"solids.tavo", "solids.tvt"}) {
        SCOPED_TRACE(pszName);
        const std::string strPath = m_places.filePath(QString::fromLatin1(pszName)).toStdString();
        ASSERT_TRUE(Doc().OnSaveDocument(strPath));
        ASSERT_TRUE(Doc().OnNewDocument());
        // The new document empties the grid, so the row seen after opening can only have come from
        // the file.
        EXPECT_EQ(view.GetGrid()->model()->rowCount(), 0);
        ASSERT_TRUE(Doc().OnOpenDocument(strPath));
        ShowSolids();
        EXPECT_EQ(Row(view, 1), typed);
        EXPECT_EQ(Saved(), bytes);
        // Opening sets the document's state as the saved one; filling in the solids must not mark
        // it as changed.
        EXPECT_FALSE(Doc().IsModified());
    }
}

} // namespace
