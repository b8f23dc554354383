// The message boxes the core's questions appear in: their buttons, which one
// Enter presses, and what Escape answers.
#include "shell/MessageBoxSink.h"

#include "resources/FixedTexts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Brings up real Qt message boxes through platform::ShowMessage and answers them with a key press.
// ShowMessage does not return while its box is open, so each case first queues a zero timer. The
// timer fires inside the box's own event loop, notes what the box shows and presses the key that
// closes it, after which the answer can be compared. A local CMessageBoxSink carries the questions
// to the screen; the final test removes the sink and gets its answers with no box at all.
struct CBoxCase {
    platform::MsgButtons nButtons;
    const char* pszDefault; ///< the default button's text
    Qt::Key nKey;
    int nExpected;
};

TEST(MessageBox, DefaultButtonAndEscapeAnswerAsTheQuestionAsks) {
    const CBoxCase cases[] = {
        {platform::MSG_OK, res::TXT_BTN_OK, Qt::Key_Return, platform::MSG_IDOK},
        {platform::MSG_OKCANCEL, res::TXT_BTN_OK, Qt::Key_Escape, platform::MSG_IDCANCEL},
        {platform::MSG_YESNO, res::TXT_BTN_YES, Qt::Key_Return, platform::MSG_IDYES},
        {platform::MSG_YESNO, res::TXT_BTN_YES, Qt::Key_Escape, platform::MSG_IDNO},
        {platform::MSG_YESNOCANCEL, res::TXT_BTN_YES, Qt::Key_Escape, platform::MSG_IDCANCEL},
        // A refusal's help question: a careless Enter opens no help.
        {platform::MSG_YESNO_DEFNO, res::TXT_BTN_NO, Qt::Key_Return, platform::MSG_IDNO},
        {platform::MSG_YESNO_DEFNO, res::TXT_BTN_NO, Qt::Key_Escape, platform::MSG_IDNO},
    };
    // Not passed to anything: it only has to exist while ShowMessage is called.
    CMessageBoxSink sink;
    for (const CBoxCase& c : cases) {
        QString strDefault;
        int nButtonsShown = 0;
        // Must be queued before ShowMessage, which blocks. The captured locals are still alive
        // when the timer fires, because the call has not returned by then.
        QTimer::singleShot(0, [&] {
            auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(pBox, nullptr);
            nButtonsShown = static_cast<int>(pBox->buttons().size());
            // Without a default button the text stays empty and the comparison below fails,
            // instead of a null pointer being used.
            if (pBox->defaultButton() != nullptr)
                strDefault = pBox->defaultButton()->text();
            // Comes last, because the key closes the box and nothing may be read from it
            // afterwards.
            QTest::keyClick(pBox, c.nKey);
        });
        const int nAnswer = platform::ShowMessage("?", platform::MSG_ICON_EXCLAMATION, c.nButtons);
        SCOPED_TRACE(testing::Message() << "buttons " << c.nButtons << ", key " << c.nKey);
        EXPECT_EQ(strDefault, QString::fromUtf8(c.pszDefault));
        // One button for a plain OK, three for yes, no and cancel, and two for each other kind in
        // the table.
        EXPECT_EQ(nButtonsShown, c.nButtons == platform::MSG_OK            ? 1
                                 : c.nButtons == platform::MSG_YESNOCANCEL ? 3
                                                                           : 2);
        EXPECT_EQ(nAnswer, c.nExpected);
    }
}

TEST(MessageBox, EveryBoxHasAnIconAndTheMainWindowsProductName) {
    // The first three rows ask for no icon and still expect one, chosen by the buttons:
    // information for a lone OK, a question mark where there is a choice.
    struct CIconCase {
        platform::MsgIcon nIcon;
        platform::MsgButtons nButtons;
        QMessageBox::Icon nShown;
    };
    const CIconCase cases[] = {
        {platform::MSG_ICON_NONE, platform::MSG_OK, QMessageBox::Information},
        {platform::MSG_ICON_NONE, platform::MSG_YESNO, QMessageBox::Question},
        {platform::MSG_ICON_NONE, platform::MSG_OKCANCEL, QMessageBox::Question},
        {platform::MSG_ICON_STOP, platform::MSG_OK, QMessageBox::Critical},
        {platform::MSG_ICON_EXCLAMATION, platform::MSG_YESNOCANCEL, QMessageBox::Warning},
    };
    CMessageBoxSink sink;
    for (const CIconCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "icon " << c.nIcon << ", buttons " << c.nButtons);
        // No row expects this value, so a box that was never seen fails the check.
        QMessageBox::Icon nShown = QMessageBox::NoIcon;
        QString strTitle;
        QTimer::singleShot(0, [&] {
            auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(pBox, nullptr);
            nShown = pBox->icon();
            strTitle = pBox->windowTitle();
            // Escape closes the lone OK box too, since QMessageBox takes a single button as its
            // escape button.
            QTest::keyClick(pBox, Qt::Key_Escape);
        });
        platform::ShowMessage("?", c.nIcon, c.nButtons);
        EXPECT_EQ(nShown, c.nShown);
        EXPECT_EQ(strTitle, QStringLiteral("Lorin"));
    }
}

// The answer equals the default button of each kind, so code that asks a question with no window
// gets yes, no and OK in turn and does not wait. The earlier sink is put back at the end.
TEST(MessageBox, WithoutASinkTheDefaultAnswerIsTaken) {
    platform::IMessageSink* pPrevious = platform::SetMessageSink(nullptr);
    EXPECT_EQ(platform::ShowMessage("?", platform::MSG_ICON_NONE, platform::MSG_YESNO),
              platform::MSG_IDYES);
    EXPECT_EQ(platform::ShowMessage("?", platform::MSG_ICON_NONE, platform::MSG_YESNO_DEFNO),
              platform::MSG_IDNO);
    EXPECT_EQ(platform::ShowMessage("?", platform::MSG_ICON_NONE, platform::MSG_OKCANCEL),
              platform::MSG_IDOK);
    platform::SetMessageSink(pPrevious);
}

} // namespace
