// The graph property dialogs driven by keys and clicks, and EditProperties /
// EditAxisX around them.
#include "DialogDriver.h"
#include "DocFixture.h"

#include "graphs/ui/AlphaPropertiesDlg.h"
#include "graphs/ui/AxeXDialog.h"
#include "graphs/ui/AxisLimitsBox.h"
#include "graphs/ui/ChangeColorDlg.h"
#include "graphs/ui/CheckEditBox.h"
#include "graphs/ui/GraphDlgUtil.h"
#include "graphs/ui/GraphEdit.h"
#include "graphs/ui/GraphSizeDlg.h"
#include "graphs/ui/PXPropertiesDlg.h"
#include "graphs/ui/SpeciesCheckList.h"
#include "graphs/ui/SumPropertiesDlg.h"
#include "platform/HelpRequest.h"
#include "platform/MessageSink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// Finds a button by its object name, which in these dialogs is a number written as text. A missing
// button is recorded as a failure but the test runs on with a null pointer, so a caller has to
// check the result before using it, as Click does.
QPushButton* Button(QWidget* pDlg, const char* pszId) {
    auto* p = pDlg->findChild<QPushButton*>(QString::fromLatin1(pszId));
    EXPECT_NE(p, nullptr) << pszId;
    return p;
}

// The click is delivered synchronously: when Click returns, the button's slots have run and the
// next line can check their effect. With no such button nothing is clicked, and the failure
// recorded by Button remains.
void Click(QWidget* pDlg, const char* pszId) {
    if (QPushButton* p = Button(pDlg, pszId))
        QTest::mouseClick(p, Qt::LeftButton);
}

// Gives the check states in row order. Comparing the result with a literal vector therefore checks
// the number of rows as well as their states.
std::vector<bool> Checks(const CSpeciesCheckList& list) {
    std::vector<bool> a;
    for (int j = 0; j < list.count(); ++j)
        a.push_back(list.IsChecked(j));
    return a;
}

// Clicks the check box of item j of a check list.
void ClickCheck(CSpeciesCheckList& list, int j) {
    // visualItemRect answers in viewport coordinates, so the click goes to the viewport and not to
    // the list itself. Ten pixels from the left edge falls on the check box, not on the name.
    const QRect rc = list.visualItemRect(list.item(j));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(rc.left() + 10, rc.center().y()));
}

// H^+, OH^- (-1 H^+), Cu^{2+}, CuOH^+ (Cu^{2+} and -1 H^+).
struct CopperFixture {
    CSystem sys;
    CopperFixture() {
        sys.Resize(2, 4, 1);
        // The species are numbered in this order, so index 1 is Cu^{2+} and index 2 is OH^-. The
        // expected vectors and the checked indices in the tests below count on it.
        const char* aNames[] = {"H^+", "Cu^{2+}", "OH^-", "CuOH^+"};
        // One row per species, with the columns H^+ and Cu^{2+}. The first two rows are the
        // components themselves; CuOH^+ is {-1, 1}, one copper less one proton.
        const double aM[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {-1, 1}};
        for (int j = 0; j < 4; ++j) {
            sys.SetName(j, aNames[j]);
            // The matrix is stored by rows of two columns: the H^+ coefficient of CuOH^+ (species
            // 3) goes to 3 * 2 + 0 = 6 and its copper coefficient to 7.
            for (int c = 0; c < 2; ++c)
                sys.m_pMatrix[j * 2 + c] = aM[j][c];
        }
    }
};

TEST(PXPropertiesDlg, OpensOnTheCopyAndOkReadsTheControlsBack) {
    DocFixture f;
    CPXPropertiesDlg dlg(f.sys, f.g.m_Log.m_Selected, true, false);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("Свойства (pX)"));
    EXPECT_TRUE(dlg.m_pNegativeLog->isChecked());
    EXPECT_FALSE(dlg.m_pLegend->isChecked());
    ASSERT_EQ(dlg.m_pList->count(), 5);
    EXPECT_EQ(dlg.m_pList->item(4)->text(), QString::fromLatin1("H_2B")); // raw, with markup
    EXPECT_EQ(Checks(*dlg.m_pList), (std::vector<bool>{true, false, true, false, false}));

    // Invert comes first because the selection is still mixed: {0, 2} must turn into {1, 3, 4}.
    // None then starts from a mixed list and All from an empty one, so neither button can pass by
    // leaving the list as it was.
    Click(&dlg, "1055"); // invert
    EXPECT_EQ(Checks(*dlg.m_pList), (std::vector<bool>{false, true, false, true, true}));
    Click(&dlg, "1054"); // none
    EXPECT_EQ(Checks(*dlg.m_pList), std::vector<bool>(5, false));
    Click(&dlg, "1053"); // all
    EXPECT_EQ(Checks(*dlg.m_pList), std::vector<bool>(5, true));
    // After All this click takes the check off species 1. It is the one species expected to be
    // missing once OK has read the list back.
    ClickCheck(*dlg.m_pList, 1);
    ClickCheckBox(dlg.m_pLegend);
    ClickCheckBox(dlg.m_pNegativeLog);
    // Nothing is handed back before OK.
    EXPECT_TRUE(dlg.m_bNegativeLog);
    // OK is the step that copies the controls to the members. The two boxes were clicked once
    // each, so the sign option goes from true to false and the legend from false to true.
    Click(&dlg, "1");
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.m_bNegativeLog);
    EXPECT_TRUE(dlg.m_bLegend);
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ(dlg.m_set.Has(j), j != 1) << j;
}

TEST(EditProperties, LogKindWritesBackOnOkAndNothingOnCancel) {
    DocFixture f;
    f.g.SetKind(GK_LOG);
    const SpeciesSet before = f.g.m_Log.m_Selected;
    // The steps are set up before EditProperties is called, because that call does not return
    // until its dialog is closed. The last click in them, Cancel here and OK below, is what ends
    // the dialog.
    WhenModal([](QDialog* pDlg) {
        Click(pDlg, "1053");
        ClickCheckBox(pDlg->findChild<QCheckBox*>("1019"));
        Click(pDlg, "2");
    });
    EXPECT_FALSE(EditProperties(f.g, nullptr));
    // Compares the whole set byte by byte, so a change past the five species of the document would
    // be noticed as well.
    EXPECT_EQ(std::memcmp(&before, &f.g.m_Log.m_Selected, sizeof before), 0);
    EXPECT_EQ(f.g.m_Log.m_nGraphFlags, GF_LEGEND);

    WhenModal([](QDialog* pDlg) {
        Click(pDlg, "1053");
        ClickCheckBox(pDlg->findChild<QCheckBox*>("1019"));
        Click(pDlg, "1");
    });
    EXPECT_TRUE(EditProperties(f.g, nullptr));
    for (int j = 0; j < 5; ++j)
        EXPECT_TRUE(f.g.m_Log.m_Selected.Has(j));
    // The legend flag was set at the start and Cancel left it so. One click on box 1019 followed
    // by OK therefore clears it.
    EXPECT_EQ(f.g.m_Log.m_nGraphFlags & GF_LEGEND, 0u);
    EXPECT_TRUE(f.g.m_Log.m_bYValid); // recomputed for the new selection
}

TEST(EditProperties, KindAboveSumOpensNoDialog) {
    DocFixture f;
    for (uint32_t nKind : {3u, 5u, 7u}) {
        f.g.SetKind(nKind);
        bool bOpened = false;
        // Closes whatever modal dialog is up and notes that there was one. If EditProperties or
        // EditAxisX did open a dialog, its event loop would run this timer, and the test would
        // fail instead of hanging.
        auto close = [&] {
            if (QWidget* pModal = QApplication::activeModalWidget()) {
                bOpened = true;
                pModal->close();
            }
        };
        QTimer::singleShot(50, close);
        EXPECT_FALSE(EditProperties(f.g, nullptr));
        QTimer::singleShot(50, close);
        EXPECT_FALSE(EditAxisX(f.g, nullptr));
        // With no dialog open nothing has run the event loop yet, so both timers are still
        // waiting. They refer to bOpened, a local of this round, and have to fire before it goes
        // out of scope.
        QTest::qWait(100);
        EXPECT_FALSE(bOpened) << nKind;
    }
}

TEST(AlphaPropertiesDlg, BangChecksTheSpeciesOfTheComponent) {
    CopperFixture f;
    SpeciesSet set;
    set.Reset(true);
    // Checks a species without H^+ beforehand. The button must replace the selection, not add to
    // it, so this check has to be gone after the first click.
    set.Set(1, true);
    CAlphaPropertiesDlg dlg(f.sys, set, 0, 0, true, false, false);
    dlg.show();
    Click(&dlg, "1057");
    // A species counts when its coefficient for the chosen component is not zero, whatever the
    // sign. The H^+ column is 1, 0, -1, -1, which leaves out Cu^{2+}; the copper column is 0, 1,
    // 0, 1.
    EXPECT_EQ(Checks(*dlg.m_pList), (std::vector<bool>{true, false, true, true}));
    dlg.m_pTotalComponent->setCurrentIndex(1);
    Click(&dlg, "1057");
    EXPECT_EQ(Checks(*dlg.m_pList), (std::vector<bool>{false, true, false, true}));
}

TEST(AlphaPropertiesDlg, CoefficientControlsFollowTheStoichCheckAndIndicesAreMended) {
    CopperFixture f;
    SpeciesSet set;
    set.Reset(true);
    // Components deleted since: both indices out of range.
    CAlphaPropertiesDlg dlg(f.sys, set, 5, -1, true, true, false);
    dlg.show();
    // The system has two components, so 5 and -1 both fall outside 0..1. Each list is expected to
    // open on its first component, not without a current item.
    EXPECT_EQ(dlg.m_pTotalComponent->currentIndex(), 0);
    EXPECT_EQ(dlg.m_pCoefComponent->currentIndex(), 0);
    EXPECT_EQ(dlg.m_pTotalComponent->itemText(1), QString::fromLatin1("Cu^{2+}"));
    EXPECT_TRUE(dlg.m_pCoefLabel->isHidden());
    EXPECT_TRUE(dlg.m_pCoefComponent->isHidden());
    // The coefficient list matters just when weights are used, so it stays hidden until this box
    // is checked. The box starts unchecked, as the last constructor argument is false.
    ClickCheckBox(dlg.m_pStoich);
    EXPECT_TRUE(dlg.m_pCoefLabel->isVisible());
    EXPECT_TRUE(dlg.m_pCoefComponent->isVisible());
    dlg.m_pCoefComponent->setCurrentIndex(1);
    dlg.m_pTotalComponent->setCurrentIndex(1);
    Click(&dlg, "1");
    EXPECT_TRUE(dlg.m_bStoich);
    EXPECT_TRUE(dlg.m_bLog);
    EXPECT_EQ(dlg.m_nTotalComponent, 1);
    EXPECT_EQ(dlg.m_nCoefComponent, 1);
}

// Weights from the metal with the free ligand as Bj would draw the ligand's
// species without the metal as 0: the dialog asks before it closes.
TEST(AlphaPropertiesDlg, WeightsThatDropSpeciesOfBjAreQuestionedOnOk) {
    CopperFixture f; // Bj = H^+ (0): OH^- and CuOH^+ contain it, OH^- lacks Cu
    // The weight of a species is its coefficient for component nCoef. Where a question is
    // expected, the checked species contain nTotal and have weight 0: in the first case the rows
    // are H^+ {1, 0} and OH^- {-1, 0}, and nCoef = 1 picks the zeros. CuOH^+ {-1, 1} has weight 1
    // and passes.
    const struct {
        int nTotal, nCoef;
        bool bStoich;
        std::vector<int> aChecked;
        bool bAsks;
    } cases[] = {
        {0, 1, true, {0, 2}, true},   // H^+ and OH^- weighted by copper: both 0
        {0, 1, true, {3}, false},     // CuOH^+ has copper: a true weight
        {0, 1, false, {0, 2}, false}, // no weights at all
        {1, 1, true, {1, 3}, false},  // the weights are Bj's own
        {1, 0, true, {1}, true},      // Cu^2+ weighted by H^+
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nTotal << " " << c.nCoef << " " << c.bStoich);
        // Both replies are tried in every case. Where no question is expected the reply must make
        // no difference, and the dialog closes for No as well.
        for (int nReply : {platform::MSG_IDNO, platform::MSG_IDYES}) {
            // The recorder answers in place of a user, so OK does not wait for one. A new recorder
            // in each round starts with no entries, which lets the count below be compared with 0
            // or 1.
            platform::CMessageRecorder recorder;
            recorder.m_nReply = nReply;
            SpeciesSet set;
            set.Reset(true);
            for (int j : c.aChecked)
                set.Set(j, true);
            CAlphaPropertiesDlg dlg(f.sys, set, c.nTotal, c.nCoef, true, false, c.bStoich);
            dlg.show();
            Click(&dlg, "1");
            EXPECT_EQ(recorder.m_entries.size(), c.bAsks ? 1u : 0u);
            // The dialog closes if nothing was asked or the answer was Yes. After No it must still
            // be visible and not accepted, so that the user can change the weights.
            const bool bClosed = !c.bAsks || nReply == platform::MSG_IDYES;
            EXPECT_EQ(dlg.result() == QDialog::Accepted, bClosed);
            EXPECT_EQ(dlg.isVisible(), !bClosed);
            if (c.bAsks) {
                EXPECT_EQ(recorder.m_entries[0].nButtons, platform::MSG_YESNO_DEFNO);
            }
        }
    }
}

TEST(EditProperties, FractionKindStoresFlagsBitByBit) {
    DocFixture f;
    f.g.SetKind(GK_FRACTION);
    f.g.m_Frac.m_nGraphFlags = GF_LEGEND | 0x40; // a bit no dialog knows stays
    // The flags start with the legend on and the weights off. Clicking 1066 sets GF_STOICH,
    // clicking 1019 clears GF_LEGEND, and 0x40 must come through untouched: GF_LEGEND | 0x40
    // becomes GF_STOICH | 0x40.
    WhenModal([](QDialog* pDlg) {
        ClickCheckBox(pDlg->findChild<QCheckBox*>("1066"));
        ClickCheckBox(pDlg->findChild<QCheckBox*>("1019"));
        pDlg->findChild<QComboBox*>("1063")->setCurrentIndex(0);
        Click(pDlg, "1");
    });
    EXPECT_TRUE(EditProperties(f.g, nullptr));
    EXPECT_EQ(f.g.m_Frac.m_nGraphFlags, GF_STOICH | 0x40u);
    EXPECT_EQ(f.g.m_Frac.m_nTotalComponent, 0);
}

// Opens the sum dialog over a fresh document with the keyboard focus in the species list and
// species 3 current. The tests send keys straight away and look at m_aCoef[3] and m_set, which
// this dialog changes at once, without waiting for OK. Beeps are counted instead of sounded.
class SumDialog : public testing::Test {
protected:
    SumDialog() : m_dlg(f.sys, f.g, f.g.m_Sum.m_Selected, true, false) {
        m_fnOldBeep = SetDlgBeepHandler([this] { ++m_nBeeps; });
        m_dlg.show();
        // QApplication::focusWidget reports the focus of the active window. Without this line
        // Focus() could return null and the focus checks would fail whatever the dialog did.
        QApplication::setActiveWindow(&m_dlg);
        m_dlg.m_pList->setFocus();
        m_dlg.m_pList->setCurrentRow(3);
    }
    // The installed handler holds this fixture's address, so the previous one has to be put back
    // before the fixture is gone.
    ~SumDialog() override { SetDlgBeepHandler(m_fnOldBeep); }
    QWidget* Focus() const { return QApplication::focusWidget(); }

    // Declared before m_dlg because the dialog is built from f.sys and f.g. Members are created in
    // this order and destroyed in reverse, so the document outlives the dialog.
    DocFixture f;
    CSumPropertiesDlg m_dlg;
    int m_nBeeps = 0;
    std::function<void()> m_fnOldBeep;
};

TEST_F(SumDialog, DigitOpensTheEditAndEnterStoresOrEscapeKeeps) {
    // The key pressed in the list becomes the first character of the edit, with the cursor after
    // it. The keys that follow are appended, and "5" plus "e-3" is stored as 5e-3. Were the text
    // left selected, the next key would replace the 5.
    QTest::keyClick(m_dlg.m_pList, Qt::Key_5);
    EXPECT_EQ(m_dlg.m_pCoef->text(), QString::fromLatin1("5"));
    EXPECT_EQ(m_dlg.m_pCoef->cursorPosition(), 1);
    EXPECT_EQ(Focus(), m_dlg.m_pCoef);
    QTest::keyClicks(m_dlg.m_pCoef, "e-3");
    QTest::keyClick(m_dlg.m_pCoef, Qt::Key_Return);
    EXPECT_EQ(m_dlg.m_aCoef[3], 5e-3);
    EXPECT_EQ(Focus(), m_dlg.m_pList);
    EXPECT_TRUE(m_dlg.isVisible()); // Enter did not end the dialog

    m_dlg.m_pList->setCurrentRow(1);
    // A minus sign opens the edit just as a digit does. The text grows to "-7", but Escape drops
    // it, so the coefficient of species 1 keeps its 0.
    QTest::keyClick(m_dlg.m_pList, Qt::Key_Minus);
    EXPECT_EQ(m_dlg.m_pCoef->text(), QString::fromLatin1("-"));
    QTest::keyClick(m_dlg.m_pCoef, Qt::Key_7);
    QTest::keyClick(m_dlg.m_pCoef, Qt::Key_Escape);
    EXPECT_EQ(m_dlg.m_aCoef[1], 0.0);
    EXPECT_EQ(Focus(), m_dlg.m_pList);
    EXPECT_TRUE(m_dlg.isVisible()); // Escape did not cancel the dialog
    EXPECT_EQ(m_nBeeps, 0);
}

TEST_F(SumDialog, EnterParsesTheWholeTextWithAPointOrAComma) {
    struct Case {
        const char* pszText;
        bool bGood;
        double dValue;
    };
    // An empty text is good and means 0, and a leading space is allowed. The text must be one
    // finite number from end to end: a second comma, a trailing letter and "inf" are refused.
    const Case cases[] = {
        {"2,5", true, 2.5},    {"2.5", true, 2.5}, {"", true, 0},     {"2,5,0", false, 0},
        {" -1e2", true, -100}, {"3x", false, 0},   {"inf", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszText);
        // Starts each round from 9, a value none of the texts gives. A refused entry can then be
        // told from a stored one, and F2 has a known value to show.
        m_dlg.m_aCoef[3] = 9;
        m_nBeeps = 0;
        // F2 opens the edit on the stored coefficient with its text selected, unlike a digit key,
        // which starts a new text.
        QTest::keyClick(m_dlg.m_pList, Qt::Key_F2);
        EXPECT_EQ(m_dlg.m_pCoef->selectedText(), QString::fromLatin1("9"));
        EXPECT_EQ(Focus(), m_dlg.m_pCoef);
        m_dlg.m_pCoef->setText(QString::fromLatin1(c.pszText));
        QTest::keyClick(m_dlg.m_pCoef, Qt::Key_Enter);
        EXPECT_EQ(m_nBeeps, c.bGood ? 0 : 1);
        EXPECT_EQ(m_dlg.m_aCoef[3], c.bGood ? c.dValue : 9.0);
        // A good entry returns to the list, while a refused one keeps the user in the edit. The
        // cast is there because the two pointers have different types and the conditional operator
        // needs a common one.
        EXPECT_EQ(Focus(), c.bGood ? static_cast<QWidget*>(m_dlg.m_pList) : m_dlg.m_pCoef);
        if (!c.bGood) { // selected: typing replaces the refused text
            EXPECT_EQ(m_dlg.m_pCoef->selectedText(), QString::fromLatin1(c.pszText));
        }
        // After a refused text the focus is still in the edit. It goes back to the list so that
        // the next round starts as the first did.
        m_dlg.m_pList->setFocus();
    }
}

TEST_F(SumDialog, SpaceAndTheCheckSquareToggleTheSpecies) {
    EXPECT_FALSE(m_dlg.m_set.Has(3));
    QTest::keyClick(m_dlg.m_pList, Qt::Key_Space);
    EXPECT_TRUE(m_dlg.m_set.Has(3));
    // The check square is as wide as the row is high. A click at h / 2 is therefore in its middle,
    // and one at h + 20 is past it, on the name.
    const int h = m_dlg.m_pList->ItemHeight();
    const QRect rc = m_dlg.m_pList->visualItemRect(m_dlg.m_pList->item(1));
    EXPECT_EQ(rc.height(), h);
    // On the square: the item becomes current and its species toggles.
    QTest::mouseClick(m_dlg.m_pList->viewport(), Qt::LeftButton, {},
                      QPoint(h / 2, rc.center().y()));
    EXPECT_EQ(m_dlg.m_pList->CurrentSpecies(), 1);
    EXPECT_TRUE(m_dlg.m_set.Has(1));
    QTest::mouseClick(m_dlg.m_pList->viewport(), Qt::LeftButton, {},
                      QPoint(h / 2, rc.center().y()));
    EXPECT_FALSE(m_dlg.m_set.Has(1));
    // On the name: only the current item changes.
    const QRect rc4 = m_dlg.m_pList->visualItemRect(m_dlg.m_pList->item(4));
    QTest::mouseClick(m_dlg.m_pList->viewport(), Qt::LeftButton, {},
                      QPoint(h + 20, rc4.center().y()));
    EXPECT_EQ(m_dlg.m_pList->CurrentSpecies(), 4);
    EXPECT_FALSE(m_dlg.m_set.Has(4));
    // The edit follows the current item even when the click changes no check: it now shows the
    // coefficient of species 4.
    EXPECT_EQ(m_dlg.m_pCoef->text(), QString::fromLatin1("0"));
}

TEST_F(SumDialog, ItemsDrawTheTickOfSelectedSpeciesOnly) {
    // A highlighted row may have a dark background, which would count as ink. Moving the current
    // row to 4 keeps rows 0 and 1, the two compared below, in their normal colours.
    m_dlg.m_pList->setCurrentRow(4); // items 0 and 1 unhighlighted
    const QImage shot = m_dlg.m_pList->viewport()->grab().toImage();
    const int h = m_dlg.m_pList->ItemHeight();
    // Dark pixels inside the check square (between its border lines).
    auto inkInSquare = [&](int nRow) {
        const QRect rc = m_dlg.m_pList->visualItemRect(m_dlg.m_pList->item(nRow));
        int nInk = 0;
        // The margin of four pixels on each side leaves out the border of the square, so that an
        // empty square counts 0. The row's rectangle is used directly as image coordinates, which
        // agree at a device pixel ratio of 1.
        for (int y = rc.top() + 4; y < rc.top() + h - 4; ++y)
            for (int x = rc.left() + 4; x < rc.left() + h - 4; ++x)
                nInk += qGray(shot.pixel(x, y)) < 128;
        return nInk;
    };
    EXPECT_GT(inkInSquare(0), 3); // H^+ enters the sum
    EXPECT_EQ(inkInSquare(1), 0);
}

TEST(SpeciesCheckList, SpeciesPastTheGraphSettingsCannotBeChecked) {
    CSystem sys;
    // Five species more than the graph settings can hold. Rows 0 to GRAPH_SPECIES - 1 can be
    // checked; the five after them are listed but cannot be.
    sys.Resize(1, GRAPH_SPECIES + 5, 1);
    for (int j = 0; j < sys.m_nSpecies; ++j)
        sys.SetName(j, ("S" + std::to_string(j)).c_str());
    SpeciesSet set;
    // The argument does not say whether species are selected: after Reset(false) the last species
    // within the limit is expected to be checked, before CheckAll has run. Tests that pick species
    // one by one call Reset(true) first.
    set.Reset(false);
    CSpeciesCheckList list;
    list.Fill(sys, set);
    ASSERT_EQ(list.count(), GRAPH_SPECIES + 5);
    EXPECT_TRUE(list.IsChecked(GRAPH_SPECIES - 1));
    EXPECT_FALSE(list.item(GRAPH_SPECIES)->flags() & Qt::ItemIsUserCheckable);
    // CheckAll has to pass over the rows beyond the limit, because the set has no place for them.
    // Invert then unchecks the rows within it, and ReadBack hands that back to the set.
    list.CheckAll(true);
    EXPECT_FALSE(list.IsChecked(GRAPH_SPECIES + 2));
    list.Invert();
    EXPECT_FALSE(list.IsChecked(0));
    list.ReadBack(set);
    EXPECT_FALSE(set.Has(0));
    EXPECT_FALSE(set.Has(GRAPH_SPECIES - 1));
}

TEST_F(SumDialog, ButtonsSelectAndFillFromTheChosenComponent) {
    m_dlg.m_pComponent->setCurrentIndex(0); // H^+
    // Selects the species whose H^+ coefficient is not zero. OH^- counts with its -1.
    Click(&m_dlg, "1057");
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ(m_dlg.m_set.Has(j), j != 1) << j; // B^{2-} holds no proton
    Click(&m_dlg, "1081");
    // The coefficients are copied from the H^+ column: -1 for OH^-, 2 for H_2B. The edit is
    // refreshed too and shows the 1 of species 3, which is still the current item.
    EXPECT_EQ(m_dlg.m_aCoef, (std::vector<double>{1, 0, -1, 1, 2}));
    EXPECT_EQ(m_dlg.m_pCoef->text(), QString::fromLatin1("1")); // current item 3
    Click(&m_dlg, "1055");
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ(m_dlg.m_set.Has(j), j == 1) << j;
    // None comes before All so that All has to check every species itself, not just the ones
    // Invert had left out.
    Click(&m_dlg, "1054");
    Click(&m_dlg, "1053");
    for (int j = 0; j < 5; ++j)
        EXPECT_TRUE(m_dlg.m_set.Has(j)) << j;
}

TEST(EditProperties, SumCoefficientsChangeOnlyOnOk) {
    DocFixture f;
    f.g.SetKind(GK_SUM);
    auto edit = [](const char* pszButton) {
        // pszButton is captured by value because these steps run after edit has returned, inside
        // the EditProperties call that follows.
        WhenModal([pszButton](QDialog* pDlg) {
            auto* pList = pDlg->findChild<CCheckEditBox*>("1077");
            pList->setFocus();
            pList->setCurrentRow(4);
            QTest::keyClick(pList, Qt::Key_3);
            // Return stores the 3 in the dialog and moves the focus back to the list. The Space
            // after it then toggles species 4 and is not typed into the edit.
            QTest::keyClick(pDlg->findChild<QLineEdit*>("1026"), Qt::Key_Return);
            QTest::keyClick(pList, Qt::Key_Space);
            Click(pDlg, pszButton);
        });
    };
    edit("2");
    EXPECT_FALSE(EditProperties(f.g, nullptr));
    // The dialog had taken the 3 and the check by the time Cancel was clicked. The graph still
    // holds the old values because EditProperties copies them back on OK alone.
    EXPECT_EQ(f.g.m_Sum.m_aCoef[4], 0.0);
    EXPECT_FALSE(f.g.m_Sum.m_Selected.Has(4));
    edit("1");
    EXPECT_TRUE(EditProperties(f.g, nullptr));
    EXPECT_EQ(f.g.m_Sum.m_aCoef[4], 3.0);
    EXPECT_EQ(f.g.m_Sum.m_aCoef[0], 1.0);
    EXPECT_TRUE(f.g.m_Sum.m_Selected.Has(4));
}

QStringList Items(const QComboBox* pCombo) {
    QStringList a;
    for (int i = 0; i < pCombo->count(); ++i)
        a << pCombo->itemText(i);
    return a;
}

TEST(AxeXDialog, TheTitrantVolumeIsOfferedOnlyInTitration) {
    DocFixture f;
    GraphAxis axis;
    axis.m_nXKind = XK_VOLUME;
    {
        CAxeXDialog dlg(f.sys, axis);
        dlg.show();
        EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("Ось абсцисс (X)"));
        EXPECT_EQ(dlg.m_pKind->count(), 4);
        // The axis asks for the titrant volume, which this system does not offer, so no entry is
        // current. OK must then keep the stored quantity and not fall back to the first entry.
        EXPECT_EQ(dlg.m_pKind->currentIndex(), -1);
        EXPECT_TRUE(dlg.m_pI->isHidden() && dlg.m_pK->isHidden());
        Click(&dlg, "1");
        EXPECT_EQ(dlg.m_axis.m_nXKind, XK_VOLUME);
    }
    // The second dialog is built after the flag is set, and so gets the fifth entry. That entry
    // matches the axis and becomes current.
    f.sys.m_nFlags |= SF_TITRATION;
    CAxeXDialog dlg(f.sys, axis);
    dlg.show();
    ASSERT_EQ(dlg.m_pKind->count(), 5);
    EXPECT_EQ(dlg.m_pKind->currentIndex(), 4);
    EXPECT_EQ(dlg.m_pKind->itemText(4), QString::fromUtf8("Объем титранта (Vтитр)"));
    EXPECT_EQ(Button(&dlg, "2")->text(), QString::fromUtf8("Отмена"));
}

TEST(AxeXDialog, EachQuantityShowsItsIndexLists) {
    DocFixture f;
    GraphAxis axis;
    axis.m_nXKind = XK_CONC;
    axis.m_nI = 4;
    axis.m_nK = 7;
    axis.m_bLog = true;
    CAxeXDialog dlg(f.sys, axis);
    dlg.show();
    EXPECT_TRUE(dlg.m_pLog->isChecked());
    // For a concentration the index i runs over the five species, so 4 is valid and k is not used.
    // The 7 in k is left to be mended when a ratio is chosen.
    EXPECT_EQ(Items(dlg.m_pI).size(), 5);
    EXPECT_EQ(dlg.m_pI->currentIndex(), 4);
    EXPECT_TRUE(dlg.m_pI->isVisible() && dlg.m_pLabelI->isVisible());
    EXPECT_TRUE(dlg.m_pK->isHidden() && dlg.m_pLabelK->isHidden());

    // To the ratio with the keyboard: species 4 is no component, k is out of range.
    dlg.m_pKind->setFocus();
    // One step down goes from concentration to ratio. The list of i now holds the two components
    // in place of the species, so 4 is out of range like the 7 in k, and both become 0. The change
    // reaches m_axis at once, before OK.
    QTest::keyClick(dlg.m_pKind, Qt::Key_Down);
    EXPECT_EQ(dlg.m_axis.m_nXKind, XK_RATIO);
    EXPECT_EQ(Items(dlg.m_pI), (QStringList{"H^+", "B^{2-}"}));
    EXPECT_EQ(dlg.m_axis.m_nI, 0);
    EXPECT_EQ(dlg.m_axis.m_nK, 0);
    EXPECT_TRUE(dlg.m_pK->isVisible() && dlg.m_pLabelK->isVisible());
    dlg.m_pK->setFocus();
    QTest::keyClick(dlg.m_pK, Qt::Key_Down);
    EXPECT_EQ(dlg.m_axis.m_nK, 1);

    QTest::keyClick(dlg.m_pKind, Qt::Key_Down);
    EXPECT_EQ(dlg.m_axis.m_nXKind, XK_POINT);
    EXPECT_TRUE(dlg.m_pI->isHidden() && dlg.m_pK->isHidden());
    ClickCheckBox(dlg.m_pLog);
    EXPECT_FALSE(dlg.m_axis.m_bLog);
}

TEST(EditAxisX, CopiesTheAxisBackAndRecomputesOnlyOnOk) {
    DocFixture f;
    f.g.SetKind(GK_SUM);
    f.g.m_Sum.m_AxisX.m_nXKind = 9; // from a file: becomes the total concentration
    WhenModal([](QDialog* pDlg) {
        auto* pKind = pDlg->findChild<QComboBox*>("1057");
        // Quantity 9 matches no entry, so the dialog shows the first one. The mending stays in the
        // dialog: after Cancel the graph still holds 9.
        EXPECT_EQ(pKind->currentIndex(), 0);
        Click(pDlg, "2");
    });
    EXPECT_FALSE(EditAxisX(f.g, nullptr));
    EXPECT_EQ(f.g.m_Sum.m_AxisX.m_nXKind, 9u);

    WhenModal([](QDialog* pDlg) {
        auto* pKind = pDlg->findChild<QComboBox*>("1057");
        pKind->setFocus();
        // Each step down moves one entry: from total concentration to concentration, ratio and
        // then point number, the entry at index 3.
        QTest::keyClick(pKind, Qt::Key_Down);
        QTest::keyClick(pKind, Qt::Key_Down);
        QTest::keyClick(pKind, Qt::Key_Down); // point number
        Click(pDlg, "1");
    });
    EXPECT_TRUE(EditAxisX(f.g, nullptr));
    EXPECT_EQ(f.g.m_Sum.m_AxisX.m_nXKind, XK_POINT);
    // The abscissas have been recomputed as point numbers counted from 0, so element 16 is exactly
    // 16.
    EXPECT_EQ(f.g.m_Sum.m_pX[16], 16.0);
    EXPECT_EQ(f.g.m_Log.m_AxisX.m_nXKind, XK_TOTAL); // other kinds untouched
}

// The limits and tick steps of both axes, written as a user types them.
TEST(EditAxisX, LimitsAndStepsAreReadOnOkAndABadFieldKeepsTheDialog) {
    DocFixture f;
    f.g.SetKind(GK_LOG);
    GraphAxisLimits limX, limY;
    auto type = [](QLineEdit* pEdit, const char* pszText) {
        // The old text is selected first, so that the typed characters replace it and are not
        // added to it.
        pEdit->setFocus();
        pEdit->selectAll();
        QTest::keyClicks(pEdit, QString::fromLatin1(pszText));
    };
    // A maximum below the minimum keeps the dialog open; Cancel then changes nothing.
    auto pRan = WhenModal([&](QDialog* pDlg) {
        auto* pAxis = qobject_cast<CAxeXDialog*>(pDlg);
        ASSERT_NE(pAxis, nullptr);
        ASSERT_NE(pAxis->m_pLimitsX, nullptr);
        EXPECT_TRUE(pAxis->m_pLimitsX->m_pAuto->isChecked());
        EXPECT_FALSE(pAxis->m_pLimitsX->m_pMin->isEnabled());
        // Clicks five pixels from the left, on the square of the check box. The middle of a wide
        // check box can lie beyond its label, where a click does not toggle it.
        QTest::mouseClick(pAxis->m_pLimitsX->m_pAuto, Qt::LeftButton, {},
                          QPoint(5, pAxis->m_pLimitsX->m_pAuto->height() / 2));
        EXPECT_TRUE(pAxis->m_pLimitsX->m_pMin->isEnabled());
        type(pAxis->m_pLimitsX->m_pMin, "12");
        type(pAxis->m_pLimitsX->m_pMax, "2");
        Click(pDlg, "1");
        EXPECT_TRUE(pDlg->isVisible());
        // Minimum 12 and maximum 2 do not make a range. OK must leave the dialog open with the
        // focus in the maximum, and the Cancel after it ends the call with limX still automatic.
        EXPECT_EQ(pDlg->focusWidget(), pAxis->m_pLimitsX->m_pMax);
        Click(pDlg, "2");
    });
    EXPECT_FALSE(EditAxisX(f.g, nullptr, &limX, &limY));
    EXPECT_TRUE(*pRan);
    EXPECT_TRUE(limX.m_bAuto);

    pRan = WhenModal([&](QDialog* pDlg) {
        auto* pAxis = qobject_cast<CAxeXDialog*>(pDlg);
        ASSERT_NE(pAxis, nullptr);
        // The switch to manual limits was tested with the mouse above, so here the box is set
        // directly. It has to come before the typing, because the fields are disabled while the
        // limits are automatic.
        pAxis->m_pLimitsX->m_pAuto->setChecked(false);
        type(pAxis->m_pLimitsX->m_pMin, "2");
        type(pAxis->m_pLimitsX->m_pMax, "12");
        type(pAxis->m_pLimitsX->m_pStep, "1");
        pAxis->m_pLimitsY->m_pAuto->setChecked(false);
        type(pAxis->m_pLimitsY->m_pMin, "-14");
        type(pAxis->m_pLimitsY->m_pMax, "0");
        type(pAxis->m_pLimitsY->m_pStep, "");
        Click(pDlg, "1");
    });
    EXPECT_TRUE(EditAxisX(f.g, nullptr, &limX, &limY));
    EXPECT_TRUE(*pRan);
    EXPECT_TRUE(limX.IsSet());
    EXPECT_EQ(limX.m_dMin, 2.0);
    EXPECT_EQ(limX.m_dMax, 12.0);
    EXPECT_EQ(limX.m_dStep, 1.0);
    EXPECT_TRUE(limY.IsSet());
    EXPECT_EQ(limY.m_dMin, -14.0);
    EXPECT_EQ(limY.m_dStep, 0.0); // the nice-number rule
    // Without limits the dialog is the classic one.
    pRan = WhenModal([](QDialog* pDlg) {
        EXPECT_EQ(qobject_cast<CAxeXDialog*>(pDlg)->m_pLimitsX, nullptr);
        Click(pDlg, "2");
    });
    EXPECT_FALSE(EditAxisX(f.g, nullptr));
}

} // namespace

namespace {

// F1 in a shown dialog, as the user presses it; the keyword the dialog asked for.
std::string PressF1(QDialog& dlg) {
    // A value that is no keyword of a dialog, so that an F1 that asks for nothing shows up in the
    // failure message as such.
    std::string strAsked = "<none>";
    const auto fnOld = platform::SetHelpHandler([&](const char* psz) { strAsked = psz; });
    dlg.show();
    // Waiting here makes a window that does not come up or become active fail at this line, and
    // not later as a missing keyword.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    dlg.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
    QTest::keyClick(&dlg, Qt::Key_F1);
    // The handler refers to the local strAsked, so the old one is put back before the function
    // returns.
    platform::SetHelpHandler(fnOld);
    return strAsked;
}

} // namespace

TEST(GraphDialogHelp, F1OpensEachDialogsOwnPage) {
    DocFixture f;
    GraphAxis axis;
    CPXPropertiesDlg px(f.sys, f.g.m_Log.m_Selected, true, false);
    CAlphaPropertiesDlg alpha(f.sys, f.g.m_Frac.m_Selected, 0, 0, true, false, false);
    CSumPropertiesDlg sum(f.sys, f.g, f.g.m_Sum.m_Selected, true, false);
    CAxeXDialog axisX(f.sys, axis);
    CChangeColorDlg colors(f.g);
    CGraphSizeDlg size(QSize(400, 300));
    const std::pair<QDialog*, const char*> cases[] = {
        {&px, "Логарифмический график"}, {&alpha, "Долевые распределения"},
        {&sum, "Сумма концентраций"},    {&axisX, "Свойства оси X"},
        {&colors, "Цвета графиков"},     {&size, "Окно графиков"},
    };
    for (const auto& [pDlg, pszKeyword] : cases) {
        SCOPED_TRACE(pszKeyword);
        // strAsked is a std::string, so this compares the text of the two keywords and not their
        // addresses.
        EXPECT_EQ(PressF1(*pDlg), pszKeyword);
        // PressF1 leaves the dialog shown. It is hidden before the next one has to become the
        // active window.
        pDlg->hide();
    }
}

// ---- Solid phases in the logarithmic and fraction dialogs ----

namespace {

// The copper system with Cu(OH)_2 (Cu^{2+}, -2 H^+) and a solid without copper.
struct CopperSolidsFixture : CopperFixture {
    // The base class constructor has already sized the system and named its two components, so the
    // solids can be given rows in the same order, H^+ then Cu^{2+}: {-2, 1} for Cu(OH)_2.
    CopperSolidsFixture() {
        const double aCuOH2[2] = {-2, 1}, aOther[2] = {1, 0};
        sys.m_Solids.Add("Cu(OH)_2", aCuOH2, 2, 0.0);
        sys.m_Solids.Add("HX(s)", aOther, 2, 0.0);
    }
};

// Unlike Button, this does not count a missing list as a failure, because one test expects null.
// Callers that need the list have to check it themselves.
CSpeciesCheckList* SolidList(QWidget* pDlg, const char* pszId) {
    return pDlg->findChild<CSpeciesCheckList*>(QString::fromLatin1(pszId));
}

} // namespace

TEST(PXPropertiesDlg, SolidsAreListedAndCheckedWithTheSpecies) {
    CopperSolidsFixture f;
    SpeciesSet set;
    set.Reset(true);
    SolidSet solids;
    solids.Set(1, true);
    CPXPropertiesDlg dlg(f.sys, set, false, true, solids);
    dlg.show();
    CSpeciesCheckList* pSolids = SolidList(&dlg, "33250");
    ASSERT_NE(pSolids, nullptr);
    EXPECT_EQ(pSolids, dlg.m_pSolidList);
    ASSERT_EQ(pSolids->count(), 2);
    EXPECT_EQ(pSolids->item(0)->text(), QString::fromLatin1("Cu(OH)_2"));
    EXPECT_EQ(Checks(*pSolids), (std::vector<bool>{false, true}));
    // The three selection buttons act on the species and the solids together. After All, Invert
    // must leave both lists empty.
    Click(&dlg, "1053"); // all: the solids too
    EXPECT_EQ(Checks(*pSolids), (std::vector<bool>{true, true}));
    Click(&dlg, "1055"); // invert
    EXPECT_EQ(Checks(*pSolids), (std::vector<bool>{false, false}));
    EXPECT_EQ(Checks(*dlg.m_pList), std::vector<bool>(4, false));
    ClickCheck(*pSolids, 0);
    // The list now has solid 0 checked and solid 1 not, while m_solids still holds the set passed
    // in. OK then exchanges the two.
    EXPECT_TRUE(dlg.m_solids.Has(1)); // nothing handed back before OK
    Click(&dlg, "1");
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(dlg.m_solids.Has(0));
    EXPECT_FALSE(dlg.m_solids.Has(1));
}

TEST(PXPropertiesDlg, WithoutSolidsThereIsNoSolidList) {
    CopperFixture f;
    SpeciesSet set;
    set.Reset(true);
    CPXPropertiesDlg px(f.sys, set, false, true);
    CAlphaPropertiesDlg alpha(f.sys, set, 0, 0, true, false, false);
    // The system has no solids, so neither dialog creates the list and m_pSolidList stays null.
    // The clicks below check that All and OK work without it.
    EXPECT_EQ(SolidList(&px, "33250"), nullptr);
    EXPECT_EQ(SolidList(&alpha, "33251"), nullptr);
    EXPECT_EQ(px.m_pSolidList, nullptr);
    px.show();
    Click(&px, "1053");
    Click(&px, "1");
    EXPECT_EQ(px.result(), QDialog::Accepted);
    EXPECT_FALSE(px.m_solids.AnyOf(2));
}

TEST(AlphaPropertiesDlg, BangChecksTheSolidsThatHoldTheComponent) {
    CopperSolidsFixture f;
    SpeciesSet set;
    set.Reset(true);
    CAlphaPropertiesDlg dlg(f.sys, set, 1, 1, true, false, true, SolidSet());
    dlg.show();
    CSpeciesCheckList* pSolids = SolidList(&dlg, "33251");
    ASSERT_NE(pSolids, nullptr);
    Click(&dlg, "1057"); // Bj = Cu^{2+}
    // Solids are chosen by the same rule as species, a coefficient that is not zero. In the copper
    // column Cu(OH)_2 has 1 and the other solid 0; in the H^+ column they have -2 and 1, so both
    // are checked.
    EXPECT_EQ(Checks(*pSolids), (std::vector<bool>{true, false}));
    EXPECT_EQ(Checks(*dlg.m_pList), (std::vector<bool>{false, true, false, true}));
    dlg.m_pTotalComponent->setCurrentIndex(0); // H^+: both solids hold it
    Click(&dlg, "1057");
    EXPECT_EQ(Checks(*pSolids), (std::vector<bool>{true, true}));
    Click(&dlg, "1054");
    EXPECT_EQ(Checks(*pSolids), (std::vector<bool>{false, false}));
    // None has just cleared both lists, so OK is clicked with one solid and no species chosen. The
    // dialog must accept that and hand back solid 1 alone.
    ClickCheck(*pSolids, 1);
    Click(&dlg, "1");
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.m_solids.Has(0));
    EXPECT_TRUE(dlg.m_solids.Has(1));
}

TEST(EditProperties, ChosenSolidsAreWrittenBackAndDrawn) {
    DocFixture f;
    const double aRow[2] = {0, 1};
    f.sys.m_Solids.Add("B(s)", aRow, 2, 0.0);
    f.sys.m_Solids.ClearResults(f.sys.m_nPoints);
    // Set after ClearResults, which prepares the results for the document's points. The solid is
    // present at one point only, so the value checked at the end has to come from this amount.
    f.sys.m_Solids.m_aAmount[3] = 1e-3; // present at the fourth point
    f.sys.m_Solids.m_aPresent[3] = 1;
    for (uint32_t nKind : {GK_LOG, GK_FRACTION}) {
        SCOPED_TRACE(nKind);
        f.g.SetKind(nKind);
        const char* pszList = nKind == GK_LOG ? "33250" : "33251";
        WhenModal([pszList](QDialog* pDlg) {
            ClickCheck(*SolidList(pDlg, pszList), 0);
            Click(pDlg, "2");
        });
        EXPECT_FALSE(EditProperties(f.g, nullptr));
        // Cancel is tried first in each kind, while the solid is not yet chosen. The same click
        // followed by OK must then select it in the set of that kind.
        EXPECT_FALSE(GetKindView(f.g, nKind).pSolids->Has(0));
        WhenModal([pszList](QDialog* pDlg) {
            ClickCheck(*SolidList(pDlg, pszList), 0);
            Click(pDlg, "1");
        });
        EXPECT_TRUE(EditProperties(f.g, nullptr));
        const GraphKindView v = GetKindView(f.g, nKind);
        EXPECT_TRUE(v.pSolids->Has(0));
        ASSERT_TRUE(v.bYValid);
        // Recomputed with the solid's row: lg 1e-3 (pX on: 3), or its share of C(B).
        const double y = v.pY[static_cast<size_t>(f.sys.m_nSpecies) * f.sys.m_nPoints + 3];
        // The rows of solids follow those of the species, so solid 0 is at row m_nSpecies, and + 3
        // picks the fourth point. In the logarithmic graph -lg 1e-3 = 3; in the fraction graph
        // 1e-3 / 0.005 = 0.2.
        EXPECT_NEAR(y, nKind == GK_LOG ? 3.0 : 1e-3 / 0.005, 1e-12);
    }
}
