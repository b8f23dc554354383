// The colours dialog and its palette, driven by keys and clicks.
#include "DialogDriver.h"

#include "graphs/ui/ChangeColorDlg.h"
#include "graphs/ui/ColorView.h"

#include <QColorDialog>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class Palette : public testing::Test {
protected:
    Palette() : m_dlg(m_graphics) {
        m_dlg.show();
        // Key and focus tests need an active window, because a widget in an inactive one does not
        // get the focus.
        QApplication::setActiveWindow(&m_dlg);
        m_pView = m_dlg.m_pView;
    }
    QPoint CellCentre(int nIndex) const { return m_pView->CellRect(nIndex).center(); }
    // Arms the answer to the colour dialog, so it has to be called before the key or click that
    // opens it: that input does not return until the dialog closes. The flag tells whether the
    // dialog came up at all.
    std::shared_ptr<bool> Choose(const QColor& clr, bool bOk) {
        return WhenModal([clr, bOk](QDialog* pDlg) {
            auto* pColors = qobject_cast<QColorDialog*>(pDlg);
            // A failed ASSERT leaves just this lambda; WhenModal then rejects the dialog that is
            // still open, so the test goes on to its end.
            ASSERT_NE(pColors, nullptr);
            pColors->setCurrentColor(clr);
            bOk ? pColors->accept() : pColors->reject();
        });
    }

    // Declared before m_dlg, whose constructor takes it.
    CGraphics m_graphics;
    CChangeColorDlg m_dlg;
    CColorView* m_pView;
};

TEST_F(Palette, IsEightByEightOfTheGraphColours) {
    EXPECT_EQ(m_pView->Columns(), 8);
    EXPECT_EQ(m_pView->Rows(), 8);
    const QImage shot = m_pView->grab().toImage();
    for (int i : {1, 9, 62}) // away from the selected cell 0
        EXPECT_EQ(RefFromColor(shot.pixelColor(CellCentre(i))), m_graphics.m_aColors[i]) << i;
}

TEST_F(Palette, ArrowsWrapAtTheEnds) {
    struct Case {
        int nFrom;
        Qt::Key key;
        int nTo;
    };
    // Moves run through one line of 64 cells and do not keep the column at the ends: down from 60
    // would be 68 and gives 0, up from 3 would be -5 and gives 63. Left and right cross from row
    // to row, as 7 to 8 shows.
    const Case cases[] = {
        {3, Qt::Key_Up, 63},   {60, Qt::Key_Down, 0}, {0, Qt::Key_Left, 63}, {63, Qt::Key_Right, 0},
        {5, Qt::Key_Down, 13}, {13, Qt::Key_Up, 5},   {7, Qt::Key_Right, 8}, {8, Qt::Key_Left, 7},
        {56, Qt::Key_Down, 0}, {8, Qt::Key_Up, 0},
    };
    m_pView->setFocus();
    for (const Case& c : cases) {
        m_pView->SetSelected(c.nFrom);
        ASSERT_EQ(m_pView->GetSelected(), c.nFrom);
        QTest::keyClick(m_pView, c.key);
        EXPECT_EQ(m_pView->GetSelected(), c.nTo) << c.nFrom << " key " << c.key;
    }
}

TEST_F(Palette, TheFirstClickOnlyFocusesTheSecondSelects) {
    // The palette must lose the focus first, or the click below would already select.
    m_dlg.findChild<QPushButton*>("1083")->setFocus();
    ASSERT_FALSE(m_pView->hasFocus());
    QTest::mouseClick(m_pView, Qt::LeftButton, {}, CellCentre(20));
    EXPECT_TRUE(m_pView->hasFocus());
    EXPECT_EQ(m_pView->GetSelected(), 0);
    // Focused, the palette paints white around its cells.
    EXPECT_EQ(m_pView->grab().toImage().pixelColor(m_pView->width() - 1, m_pView->height() - 1),
              QColor(Qt::white));
    QTest::mouseClick(m_pView, Qt::LeftButton, {}, CellCentre(20));
    EXPECT_EQ(m_pView->GetSelected(), 20);
}

TEST_F(Palette, SpaceEditsTheSelectedColourAndOkKeepsIt) {
    m_pView->setFocus();
    m_pView->SetSelected(10);
    auto pRan = Choose(QColor(0x12, 0x34, 0x56), true);
    QTest::keyClick(m_pView, Qt::Key_Space);
    EXPECT_TRUE(*pRan);
    // A COLORREF holds red in its lowest byte, so red 0x12, green 0x34, blue 0x56 reads 0x563412.
    EXPECT_EQ(m_dlg.m_aColors[10], 0x563412u);
    EXPECT_EQ(m_graphics.m_aColors[10], CGraphics::s_aDefaultColors[10]); // not before OK
    // The modal dialog took the activation. Without the focus back, the first press would merely
    // focus the palette.
    QApplication::setActiveWindow(&m_dlg);
    m_pView->setFocus();
    pRan = Choose(QColor(Qt::red), false);
    QTest::mouseDClick(m_pView, Qt::LeftButton, {}, CellCentre(10));
    EXPECT_TRUE(*pRan);
    // Rejecting the colour dialog must keep the colour chosen before it, not the red set in it.
    EXPECT_EQ(m_dlg.m_aColors[10], 0x563412u);
    // Accepting copies the dialog's colours into the graph; until then they live in
    // m_dlg.m_aColors.
    QTest::mouseClick(m_dlg.findChild<QPushButton*>("1"), Qt::LeftButton);
    EXPECT_EQ(m_graphics.m_aColors[10], 0x563412u);
}

TEST_F(Palette, OneForAllThenCancelLeavesTheGraphColours) {
    m_pView->setFocus();
    auto pRan = Choose(QColor(0, 0, 0xFF), true);
    QTest::mouseClick(m_dlg.findChild<QPushButton*>("1024"), Qt::LeftButton);
    EXPECT_TRUE(*pRan);
    EXPECT_TRUE(std::all_of(m_dlg.m_aColors, m_dlg.m_aColors + GRAPH_COLORS,
                            [](COLORREF c) { return c == 0xFF0000u; }));
    QTest::mouseClick(m_dlg.findChild<QPushButton*>("2"), Qt::LeftButton);
    EXPECT_TRUE(std::equal(m_graphics.m_aColors, m_graphics.m_aColors + GRAPH_COLORS,
                           CGraphics::s_aDefaultColors));
}

TEST_F(Palette, DefaultsRestoreTheTable) {
    std::fill_n(m_graphics.m_aColors, GRAPH_COLORS, 0x123456u);
    // The fixture's dialog was built before the fill and holds the old colours, so a new one is
    // needed.
    CChangeColorDlg dlg(m_graphics);
    dlg.show();
    EXPECT_EQ(dlg.m_aColors[5], 0x123456u);
    QTest::mouseClick(dlg.findChild<QPushButton*>("1083"), Qt::LeftButton);
    QTest::mouseClick(dlg.findChild<QPushButton*>("1"), Qt::LeftButton);
    EXPECT_TRUE(std::equal(m_graphics.m_aColors, m_graphics.m_aColors + GRAPH_COLORS,
                           CGraphics::s_aDefaultColors));
}

} // namespace
