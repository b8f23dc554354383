// The calculation parameters sheet: what OK, Cancel and the pages' controls
// write into the document, the checks of the fields, the page memory, Help.
#include "DialogFixtures.h"

#include "calc/ui/CalcDialogs.h"
#include "calc/ui/CalcHelp.h"
#include "calc/ui/ChargePP.h"
#include "calc/ui/DaviesPicture.h"
#include "calc/ui/DevisPP.h"
#include "calc/ui/RunPXSettings.h"
#include "calc/ui/RunSettingsPS.h"
#include "platform/HelpRequest.h"
#include "platform/MessageSink.h"
#include "resources/CommandIds.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <memory>

using namespace calctest;
using calcui::CRunSettingsPS;

namespace {

// Drives the sheet with simulated clicks and keys, then compares the system in the document, its
// modified flag, its hints and the recorded messages with what was expected. A fixture test opens
// the sheet on m_doc or on a document of its own, finds controls by numeric id, and presses button
// 1 to accept. Sheets are locals of the tests, so they are destroyed before the document they
// edit. The last page index is shared by all sheets of the process and must be set before a sheet
// is opened. The tests outside the fixture run the modal entry points, where the clicks have to be
// arranged before the call.
class RunSettings : public testing::Test {
protected:
    void SetUp() override {
        // The index outlives a sheet, so without this the previous test would decide the first
        // page. A test that wants another page assigns it after this and before Open.
        calcui::RunSettingsLastPage() = 0;
        BuildSystem(m_doc);
    }

    // {H^+, L^2-; OH^-, HL^-}: charges of the species still to be set.
    static void BuildSystem(CDialogDoc& doc) {
        // The third value of a row is the charge, the braces its composition in components. OH^-
        // with {-1, 0} works out as -1*1 + 0*(-2) = -1 and HL^- with {1, 1} as 1 - 2 = -1; both
        // start at 0, so deriving the charges has a visible effect.
        Build(doc.Sys(), 2,
              {{"H^+", 0, 1, {1, 0}},
               {"L^2-", 0, -2, {0, 1}},
               {"OH^-", -14, 0, {-1, 0}},
               {"HL^-", 5, 0, {1, 1}}},
              {{0.01, 0.01}, {0.02, 0.01}});
        // The tests compare with these three numbers exactly, both as field text and as stored
        // values; change them together with the expectations.
        doc.Sys().m_dExtraIonicStrength = 0.1;
        doc.Sys().m_dIonicStrengthEps = 0.001;
        doc.Sys().m_nMaxIonicCycles = 20;
        // Set by hand, with no calculation run. An accepted change clears the flag, so finding it
        // still true proves that nothing was applied.
        doc.Sys().m_bResultsValid = true;
    }

    // Works on the fixture's document; the static overload serves the table tests, which need a
    // new document for each row.
    std::unique_ptr<CRunSettingsPS> Open() { return Open(m_doc); }
    static std::unique_ptr<CRunSettingsPS> Open(CDialogDoc& doc) {
        auto pSheet = std::make_unique<CRunSettingsPS>(doc.Doc());
        pSheet->show();
        // Focus and mouse checks need a window that is really on screen. This is EXPECT because
        // ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(pSheet.get()));
        return pSheet;
    }

    // Clicks the middle of the tab as a user would. The page need not change afterwards: the sheet
    // refuses to leave a page with a bad entry, so callers check currentIndex where it matters.
    static void ClickTab(CRunSettingsPS& sheet, int nIndex) {
        QTabBar* pBar = sheet.Tabs()->tabBar();
        QTest::mouseClick(pBar, Qt::LeftButton, {}, pBar->tabRect(nIndex).center());
    }

    // Looks for the hint anywhere in the list, whatever other hints were sent before or after it.
    bool HasDataHint() const {
        const auto& a = m_doc.Hints();
        return std::find(a.begin(), a.end(), HINT_DATA) != a.end();
    }

    CDialogDoc m_doc;
    // Messages are read from m_entries and questions are answered with m_nReply, so no test has to
    // close a message box.
    platform::CMessageRecorder m_messages;
};

TEST_F(RunSettings, OkWithoutAChangeKeepsTheResultsAndTheDocumentUnmodified) {
    auto pSheet = Open();
    EXPECT_EQ(pSheet->Tabs()->currentIndex(), 0);
    // A page is initialised when it is first shown. Visiting the other two gives all three
    // something to write back on OK, and equal values must not count as a change.
    ClickTab(*pSheet, 1);
    ClickTab(*pSheet, 2);
    Click(Control<QPushButton>(pSheet.get(), 1));

    EXPECT_FALSE(pSheet->isVisible());
    EXPECT_EQ(pSheet->result(), QDialog::Accepted);
    const CSystem& s = m_doc.Sys();
    EXPECT_TRUE(s.m_bResultsValid);
    EXPECT_FALSE(m_doc.Doc().IsModified());
    EXPECT_TRUE(m_doc.Hints().empty());
    EXPECT_EQ(s.m_dExtraIonicStrength, 0.1);
    EXPECT_EQ(s.m_dIonicStrengthEps, 0.001);
    EXPECT_EQ(s.m_nMaxIonicCycles, 20);
    EXPECT_EQ(s.m_nFlags & (SF_ACTIVITY | SF_PX_ACTIVITY), 0u);
    EXPECT_TRUE(m_messages.m_entries.empty());
}

TEST_F(RunSettings, CancelChangesNothing) {
    auto pSheet = Open();
    // One change by a check box and one by typing, so that both kinds of control are seen to be
    // dropped.
    Click(Control<QCheckBox>(pSheet.get(), 1047));
    Retype(Control<QLineEdit>(pSheet.get(), 1018), QStringLiteral("2"));
    QTest::keyClick(pSheet.get(), Qt::Key_Escape);

    EXPECT_EQ(pSheet->result(), QDialog::Rejected);
    EXPECT_TRUE(m_doc.Sys().m_bResultsValid);
    EXPECT_FALSE(m_doc.Doc().IsModified());
    EXPECT_EQ(m_doc.Sys().m_nFlags & SF_ACTIVITY, 0u);
    EXPECT_EQ(m_doc.Sys().m_dExtraIonicStrength, 0.1);
    EXPECT_TRUE(m_doc.Hints().empty());
}

TEST_F(RunSettings, ActivityPageShowsAndWritesItsSettings) {
    auto pSheet = Open();
    EXPECT_EQ(Control<QLineEdit>(pSheet.get(), 1018)->text(), QStringLiteral("0.1"));
    EXPECT_EQ(Control<QLineEdit>(pSheet.get(), 1019)->text(), QStringLiteral("0.001"));
    EXPECT_EQ(Control<QLineEdit>(pSheet.get(), 1020)->text(), QStringLiteral("20"));
    EXPECT_FALSE(Control<QCheckBox>(pSheet.get(), 1047)->isChecked());

    Click(Control<QCheckBox>(pSheet.get(), 1047));
    Retype(Control<QLineEdit>(pSheet.get(), 1018), QStringLiteral("0.5"));
    Retype(Control<QLineEdit>(pSheet.get(), 1019), QStringLiteral("1e-6"));
    // Covers two things at once: blanks around the number are ignored, and 1 is the smallest count
    // allowed.
    Retype(Control<QLineEdit>(pSheet.get(), 1020), QStringLiteral(" 1 "));
    QTest::keyClick(Control<QLineEdit>(pSheet.get(), 1020), Qt::Key_Return); // the default button

    EXPECT_EQ(pSheet->result(), QDialog::Accepted);
    const CSystem& s = m_doc.Sys();
    EXPECT_NE(s.m_nFlags & SF_ACTIVITY, 0u);
    EXPECT_EQ(s.m_dExtraIonicStrength, 0.5);
    // Exact comparison holds because the typed text and the literal denote the same decimal
    // number.
    EXPECT_EQ(s.m_dIonicStrengthEps, 1e-6);
    EXPECT_EQ(s.m_nMaxIonicCycles, 1);
    EXPECT_FALSE(s.m_bResultsValid);
    EXPECT_TRUE(m_doc.Doc().IsModified());
}

// One row of the field table: the control's id, what is typed there and the message expected on
// OK.
struct FieldCase {
    unsigned nField;
    const char* pszText;
    const char* pszMessage; ///< null when the entry is accepted
};

TEST_F(RunSettings, FieldChecksRefuseWithAMessageAndKeepTheFocus) {
    // Both ends belong to the range: "0" and "10" are accepted, "-0.1" and "10.5" are not. Fields
    // 1018 and 1019 share this message.
    const char* const pszRange = "Введите число от 0 до 10.";
    // The upper limit is the largest 32-bit signed integer. The row with 2147483648, one more,
    // shows that such an entry is refused and not wrapped to a negative count.
    const char* const pszCount = "Введите целое число от 1 до 2147483647.";
    // The row "1,5" shows that a comma is accepted in a number; it checks acceptance, not the
    // value stored.
    const FieldCase aCases[] = {
        {1018, "10.5", pszRange},      {1018, "10", nullptr},   {1018, "0", nullptr},
        {1018, "-0.1", pszRange},      {1018, "abc", pszRange}, {1018, "1,5", nullptr},
        {1019, "10.5", pszRange},      {1019, "1e-4", nullptr}, {1020, "-1", pszCount},
        {1020, "2.5", pszCount},       {1020, "", pszCount},    {1020, "2147483648", pszCount},
        {1020, "2147483647", nullptr}, {1020, "0", pszCount},   {1020, "1", nullptr},
    };
    for (const FieldCase& c : aCases) {
        SCOPED_TRACE(std::to_string(c.nField) + " \"" + c.pszText + "\"");
        // An accepted row changes its document and closes its sheet, so rows can't share them. The
        // message recorder is shared and has to be emptied instead.
        CDialogDoc doc;
        BuildSystem(doc);
        m_messages.m_entries.clear();
        auto pSheet = Open(doc);
        QLineEdit* pField = Control<QLineEdit>(pSheet.get(), c.nField);
        Retype(pField, QString::fromUtf8(c.pszText));
        Click(Control<QPushButton>(pSheet.get(), 1));
        if (c.pszMessage == nullptr) {
            EXPECT_EQ(pSheet->result(), QDialog::Accepted);
            EXPECT_TRUE(m_messages.m_entries.empty());
            continue;
        }
        EXPECT_TRUE(pSheet->isVisible());
        // Fatal, because the next lines index the first entry.
        ASSERT_EQ(m_messages.m_entries.size(), 1u);
        EXPECT_EQ(m_messages.m_entries[0].strText, W(c.pszMessage));
        EXPECT_EQ(m_messages.m_entries[0].nIcon, platform::MSG_ICON_EXCLAMATION);
        EXPECT_EQ(QApplication::focusWidget(), pField);
        // The whole text is selected, so the user's next key replaces the bad entry.
        EXPECT_EQ(pField->selectedText(), pField->text());
        EXPECT_TRUE(doc.Sys().m_bResultsValid);
        EXPECT_TRUE(doc.Hints().empty());
    }
}

TEST_F(RunSettings, ARefusedEntryKeepsItsPageWhenAnotherTabIsClicked) {
    auto pSheet = Open();
    QLineEdit* pField = Control<QLineEdit>(pSheet.get(), 1018);
    Retype(pField, QStringLiteral("10.5"));
    // Leaving a page checks its fields just as OK does, so the click itself brings up the message.
    ClickTab(*pSheet, 1);

    EXPECT_EQ(pSheet->Tabs()->currentIndex(), 0);
    EXPECT_EQ(m_messages.m_entries.size(), 1u);
    // The refusal comes before the next page is set up, not after a switch there and back.
    EXPECT_FALSE(pSheet->ChargePage()->IsInitialised());
    EXPECT_EQ(QApplication::focusWidget(), pField);

    // The corrected entry lets the same click through. OK is then pressed from page 1, with the
    // field's own page no longer in view.
    Retype(pField, QStringLiteral("10"));
    ClickTab(*pSheet, 1);
    EXPECT_EQ(pSheet->Tabs()->currentIndex(), 1);
    Click(Control<QPushButton>(pSheet.get(), 1));
    EXPECT_EQ(m_doc.Sys().m_dExtraIonicStrength, 10.0); // read when its page was left
}

TEST_F(RunSettings, DeriveSetsSpeciesChargesFromTheComponents) {
    calcui::RunSettingsLastPage() = 1;
    auto pSheet = Open();
    auto* pList = Control<QListWidget>(pSheet.get(), 1028);
    ASSERT_EQ(pList->count(), 4);
    // A row shows the name and the charge with its sign; zero appears as "+0".
    EXPECT_EQ(Utf8(pList->item(0)->text()), "H^+: +1");
    EXPECT_EQ(Utf8(pList->item(2)->text()), "OH^-: +0");
    // The click goes to the viewport because a list view takes its mouse events there, and
    // visualItemRect is given in the viewport's coordinates.
    QTest::mouseClick(pList->viewport(), Qt::LeftButton, {},
                      pList->visualItemRect(pList->item(2)).center());
    EXPECT_EQ(pList->currentRow(), 2);

    // Recomputes the charges from those of the components: OH^- and HL^- go from 0 to -1, while
    // the component L^2- keeps its -2.
    Click(Control<QPushButton>(pSheet.get(), 1030));
    EXPECT_EQ(Utf8(pList->item(2)->text()), "OH^-: -1");
    EXPECT_EQ(Utf8(pList->item(3)->text()), "HL^-: -1");
    EXPECT_EQ(Utf8(pList->item(1)->text()), "L^2-: -2");
    EXPECT_EQ(pList->currentRow(), 2); // the selection stays
    // The edit field follows the new charge of the selected species, not just the list.
    EXPECT_EQ(Control<QLineEdit>(pSheet.get(), 1029)->text(), QStringLiteral("-1"));
    EXPECT_TRUE(m_doc.Sys().m_bResultsValid); // nothing written before OK

    Click(Control<QPushButton>(pSheet.get(), 1));
    const double* z = m_doc.Sys().m_pCharges;
    // The array carries no length of its own; 4 is the number of species that BuildSystem sets up.
    EXPECT_EQ(std::vector<double>(z, z + 4), (std::vector<double>{1, -2, -1, -1}));
    EXPECT_FALSE(m_doc.Sys().m_bResultsValid);
    EXPECT_TRUE(HasDataHint());
}

TEST_F(RunSettings, SetChangesTheSelectedSpeciesOnly) {
    calcui::RunSettingsLastPage() = 1;
    auto pSheet = Open();
    auto* pList = Control<QListWidget>(pSheet.get(), 1028);
    auto* pCharge = Control<QLineEdit>(pSheet.get(), 1029);
    EXPECT_EQ(pCharge->text(), QStringLiteral("1")); // species 0 at first
    QTest::mouseClick(pList->viewport(), Qt::LeftButton, {},
                      pList->visualItemRect(pList->item(1)).center());
    EXPECT_EQ(pCharge->text(), QStringLiteral("-2"));

    // Text that is no number gets a plain message, not a question, and the list keeps the old
    // charge.
    Retype(pCharge, QStringLiteral("abc"));
    Click(Control<QPushButton>(pSheet.get(), 1027));
    ASSERT_EQ(m_messages.m_entries.size(), 1u);
    EXPECT_EQ(m_messages.m_entries[0].strText, W("Введите число."));
    EXPECT_EQ(Utf8(pList->item(1)->text()), "L^2-: -2");

    Retype(pCharge, QStringLiteral("-3"));
    Click(Control<QPushButton>(pSheet.get(), 1027));
    EXPECT_EQ(Utf8(pList->item(1)->text()), "L^2-: -3");
    EXPECT_EQ(m_messages.m_entries.size(), 1u); // a whole charge needs no question

    // An unusual charge is kept only when the user says so.
    m_messages.m_nReply = platform::MSG_IDYES;
    // Not a whole number, so Set asks first; the reply prepared above is yes and the charge is
    // taken.
    Retype(pCharge, QStringLiteral("-2.5"));
    Click(Control<QPushButton>(pSheet.get(), 1027));
    ASSERT_EQ(m_messages.m_entries.size(), 2u);
    EXPECT_EQ(m_messages.m_entries[1].nIcon, platform::MSG_ICON_QUESTION);
    // The question names the species it is about.
    EXPECT_NE(m_messages.m_entries[1].strText.find("L^2-"), std::string::npos);
    EXPECT_EQ(Utf8(pList->item(1)->text()), "L^2-: -2.5");
    EXPECT_EQ(pList->currentRow(), 1);
    Click(Control<QPushButton>(pSheet.get(), 1));
    EXPECT_EQ(m_doc.Sys().m_pCharges[1], -2.5);
    // The neighbouring species keeps its charge through all the edits of row 1.
    EXPECT_EQ(m_doc.Sys().m_pCharges[0], 1.0);
}

TEST_F(RunSettings, ChargesTypedWithoutSetAreReadOnOkAndUnusualOnesNeedAYes) {
    // One row of the charge table: the text typed for L^2-, the prepared answer and the outcome.
    struct ChargeCase {
        const char* pszText;
        int nReply;     ///< the answer to a question about the charge
        bool bQuestion; ///< whether the charge is questioned at all
        bool bAccepted;
    };
    // Whole charges from -10 to 10 pass unasked, both ends included. 2.5 is not whole, and 99 and
    // -11 lie outside, so these bring a question. Where none is expected the prepared answer is
    // no, so an unexpected question would also make OK fail.
    const ChargeCase aCases[] = {
        {"-3", platform::MSG_IDNO, false, true},  {"10", platform::MSG_IDNO, false, true},
        {"-10", platform::MSG_IDNO, false, true}, {"2.5", platform::MSG_IDNO, true, false},
        {"99", platform::MSG_IDNO, true, false},  {"-11", platform::MSG_IDYES, true, true},
    };
    for (const ChargeCase& c : aCases) {
        SCOPED_TRACE(c.pszText);
        calcui::RunSettingsLastPage() = 1;
        CDialogDoc doc;
        BuildSystem(doc);
        m_messages.m_entries.clear();
        m_messages.m_nReply = c.nReply;
        auto pSheet = Open(doc);
        auto* pList = Control<QListWidget>(pSheet.get(), 1028);
        auto* pCharge = Control<QLineEdit>(pSheet.get(), 1029);
        // The selection goes 1, 3, 1, 0. Row 3 shows its own 0, row 1 gets its typed text back,
        // and OK is pressed with row 0 selected, so the sheet must find the pending text of a
        // species that is not on show.
        QTest::mouseClick(pList->viewport(), Qt::LeftButton, {},
                          pList->visualItemRect(pList->item(1)).center());
        Retype(pCharge, QString::fromUtf8(c.pszText));
        // Another species picked: what was typed for L^2- stays in its field.
        QTest::mouseClick(pList->viewport(), Qt::LeftButton, {},
                          pList->visualItemRect(pList->item(3)).center());
        EXPECT_EQ(pCharge->text(), QStringLiteral("0"));
        QTest::mouseClick(pList->viewport(), Qt::LeftButton, {},
                          pList->visualItemRect(pList->item(1)).center());
        EXPECT_EQ(pCharge->text(), QString::fromUtf8(c.pszText));
        QTest::mouseClick(pList->viewport(), Qt::LeftButton, {},
                          pList->visualItemRect(pList->item(0)).center());
        Click(Control<QPushButton>(pSheet.get(), 1));

        EXPECT_EQ(m_messages.m_entries.size(), c.bQuestion ? 1u : 0u);
        if (c.bAccepted) {
            EXPECT_EQ(pSheet->result(), QDialog::Accepted);
            EXPECT_EQ(doc.Sys().m_pCharges[1], std::stod(c.pszText));
            EXPECT_FALSE(doc.Sys().m_bResultsValid);
            continue;
        }
        // Refused: the species is shown with its field selected, nothing written.
        EXPECT_TRUE(pSheet->isVisible());
        // The selection was on row 0 when OK was pressed; the refusal moves it to the species in
        // question.
        EXPECT_EQ(pList->currentRow(), 1);
        EXPECT_EQ(QApplication::focusWidget(), pCharge);
        EXPECT_EQ(pCharge->selectedText(), QString::fromUtf8(c.pszText));
        EXPECT_EQ(doc.Sys().m_pCharges[1], -2.0);
        EXPECT_TRUE(doc.Sys().m_bResultsValid);
    }
}

TEST_F(RunSettings, ChargesPageWithoutItsButtonsTouchesNothing) {
    calcui::RunSettingsLastPage() = 1;
    auto pSheet = Open();
    EXPECT_EQ(pSheet->Tabs()->currentIndex(), 1);
    // The sheet opened directly on page 1, so page 0 has never been shown or set up.
    EXPECT_FALSE(pSheet->DevisPage()->IsInitialised());
    Click(Control<QPushButton>(pSheet.get(), 1));

    EXPECT_EQ(pSheet->result(), QDialog::Accepted);
    EXPECT_TRUE(m_doc.Sys().m_bResultsValid);
    EXPECT_FALSE(m_doc.Doc().IsModified());
    // OH^- would be -1 if derived; OK alone leaves the 0 it found.
    EXPECT_EQ(m_doc.Sys().m_pCharges[2], 0.0);
}

TEST_F(RunSettings, BufferPageWritesThePXActivityBit) {
    calcui::RunSettingsLastPage() = 2;
    auto pSheet = Open();
    Click(Control<QCheckBox>(pSheet.get(), 1042));
    Click(Control<QPushButton>(pSheet.get(), 1));
    EXPECT_NE(m_doc.Sys().m_nFlags & SF_PX_ACTIVITY, 0u);
    // The two activity bits are independent: this page's box must not switch on the other one.
    EXPECT_EQ(m_doc.Sys().m_nFlags & SF_ACTIVITY, 0u);
    EXPECT_FALSE(m_doc.Sys().m_bResultsValid);
}

TEST_F(RunSettings, SecondOpeningStartsOnTheLastPage) {
    {
        auto pSheet = Open();
        ClickTab(*pSheet, 2);
        // The index is stored when the tab changes, not on OK, so the Escape that follows doesn't
        // undo it.
        EXPECT_EQ(calcui::RunSettingsLastPage(), 2);
        QTest::keyClick(pSheet.get(), Qt::Key_Escape);
    }
    auto pSheet = Open();
    EXPECT_EQ(pSheet->Tabs()->currentIndex(), 2);
    EXPECT_TRUE(pSheet->BufferPage()->IsInitialised());
    // The first sheet is gone by now, so this one starts with no page set up except the one it
    // opens on.
    EXPECT_FALSE(pSheet->DevisPage()->IsInitialised());
    Click(Control<QPushButton>(pSheet.get(), 1));
    EXPECT_EQ(m_doc.Sys().m_dExtraIonicStrength, 0.1); // the unseen page wrote nothing
}

TEST_F(RunSettings, HelpOpensTheKeywordOfTheActivePage) {
    std::vector<std::string> aKeywords;
    // The handler is shared by the process and the new one refers to a local vector, so the old
    // one is kept to be put back. A fatal assertion between the two calls would return early and
    // leave a handler that refers to a destroyed vector.
    const platform::HelpHandler previous =
        platform::SetHelpHandler([&aKeywords](const char* psz) { aKeywords.emplace_back(psz); });
    auto pSheet = Open();
    for (int i = 0; i < 3; ++i) {
        ClickTab(*pSheet, i);
        Click(Control<QPushButton>(pSheet.get(), 9));
    }
    // Page 2 is still active after the loop, so F1 adds its keyword a second time, which makes
    // four entries from three pages.
    QTest::keyClick(pSheet.get(), Qt::Key_F1);
    platform::SetHelpHandler(previous);
    EXPECT_EQ(aKeywords,
              (std::vector<std::string>{"Коэффициенты активности и реальные константы",
                                        "Заряды частиц", "Параметры буфера", "Параметры буфера"}));
    EXPECT_TRUE(pSheet->isVisible());
}

TEST_F(RunSettings, PictureOfTheEquationIsSharpAtTwiceTheResolution) {
    auto pSheet = Open();
    auto* pPicture = Control<QLabel>(pSheet.get(), 159);
    ASSERT_NE(pPicture, nullptr);
    const QPixmap one = pPicture->pixmap();
    ASSERT_FALSE(one.isNull());
    // The pixel size doubles while the size on screen stays: a picture of 100 pixels at ratio 1
    // becomes 200 pixels at ratio 2, and 200 / 2 = 100. The comparison counts on the sheet's own
    // picture having ratio 1.
    const QPixmap two = calcui::DaviesPicture(2.0);
    EXPECT_EQ(two.devicePixelRatio(), 2.0);
    EXPECT_EQ(two.size(), one.size() * 2);
    EXPECT_EQ(two.deviceIndependentSize(), one.deviceIndependentSize());
}

TEST(RunSettingsDialog, OkOnTheModalSheetReturnsTrueAndApplies) {
    calcui::RunSettingsLastPage() = 0;
    CDialogDoc doc;
    BuildHL(doc.Sys(), {{0.01, 0.01}});
    // Arranged before the call because RunSettingsDialog doesn't return until the sheet is closed.
    WhenModalOpens([](QWidget* pSheet) {
        Click(Control<QCheckBox>(pSheet, 1047));
        Click(Control<QPushButton>(pSheet, 1));
    });
    EXPECT_TRUE(calcui::RunSettingsDialog(nullptr, doc.Doc()));
    EXPECT_NE(doc.Sys().m_nFlags & SF_ACTIVITY, 0u);

    // A new action is arranged for the second sheet; button 2 cancels it, which the function
    // reports as false.
    WhenModalOpens([](QWidget* pSheet) { Click(Control<QPushButton>(pSheet, 2)); });
    EXPECT_FALSE(calcui::RunSettingsDialog(nullptr, doc.Doc()));
}

TEST(RunSettingsDialog, RefusedWhileACalculationRuns) {
    CDialogDoc doc;
    BuildHL(doc.Sys(), {{0.01, 0.01}});
    bool bOpened = false;
    WhenModalOpens([&bOpened](QWidget*) { bOpened = true; });
    // The reset event marks a calculation in progress, and this alone must keep the sheet from
    // opening.
    doc.Sys().m_hDoneEvent->Reset(); // as the worker does when it starts
    EXPECT_FALSE(calcui::RunSettingsDialog(nullptr, doc.Doc()));
    doc.Sys().m_hDoneEvent->Set();
    // Pending events are handled before bOpened is read, so that a window opened late would not be
    // missed.
    QApplication::processEvents();
    EXPECT_FALSE(bOpened);
    EXPECT_FALSE(doc.Doc().IsModified());
}

TEST(CalcDialogCommand, RoutesTheTwoCommandsWhenTheyAreEnabled) {
    calcui::RunSettingsLastPage() = 0;
    CDialogDoc doc;
    BuildHL(doc.Sys(), {{0.01, 0.01}});
    QString strTitle;
    WhenModalOpens([&strTitle](QWidget* pDlg) {
        strTitle = pDlg->windowTitle();
        Click(Control<QPushButton>(pDlg, 2));
    });
    // True means that the command was recognised, not that the sheet was accepted: here it is
    // cancelled.
    EXPECT_TRUE(calcui::OnCalcDialogCommand(nullptr, doc.Doc(), res::ID_CALC_PARAMETERS));
    EXPECT_EQ(Utf8(strTitle), "Параметры расчета");

    // No results yet: the thermodynamic parameters are disabled, yet routed here.
    strTitle.clear();
    WhenModalOpens([&strTitle](QWidget* pDlg) { strTitle = pDlg->windowTitle(); });
    EXPECT_TRUE(calcui::OnCalcDialogCommand(nullptr, doc.Doc(), res::ID_CALC_THERMO_PARAMETERS));
    QApplication::processEvents();
    EXPECT_TRUE(strTitle.isEmpty());

    // The activity flag has to be set before the calculation, so that the results are made with
    // it. The same command then opens its dialog.
    doc.Sys().m_nFlags |= SF_ACTIVITY;
    ASSERT_TRUE(doc.Calculate());
    WhenModalOpens([&strTitle](QWidget* pDlg) {
        strTitle = pDlg->windowTitle();
        Click(Control<QPushButton>(pDlg, 1));
    });
    EXPECT_TRUE(calcui::OnCalcDialogCommand(nullptr, doc.Doc(), res::ID_CALC_THERMO_PARAMETERS));
    EXPECT_EQ(Utf8(strTitle), "\"Реальные\" константы, активности и др.");

    // An id that is neither of the two is reported as not handled.
    EXPECT_FALSE(calcui::OnCalcDialogCommand(nullptr, doc.Doc(), res::ID_CALC_START));
}

} // namespace
