// The About box: sized to its picture, the address drawn over the picture,
// hover colour and cursor, a click on the text opens the page, Escape and
// Enter close the box.
#include "platform/CodePage.h"
#include "platform/MessageSink.h"
#include "platform/Registry.h"
#include "resources/FixedTexts.h"
#include "shell/help/AboutDlg.h"
#include "shell/help/InternetLink.h"
#include "shell/help/PictureView.h"
#include "shell/help/WebAddress.h"

#include <QImage>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives live About boxes with synthetic mouse and key events and reads the outcome from their
// accessors, from the pixels of a grabbed image and from g_opened. The fixture puts RecordUrl in
// place of the URL opener before each test and restores the old one afterwards, so a click on the
// link lands in g_opened. Points to click come from TextRect(), which is valid only after a
// repaint of the link. The two plain TESTs build their own boxes, one around a changed registry
// value and one around a missing picture.
std::vector<QUrl> g_opened;

// Keeps the addresses in click order and returns true for each, so no test here covers an opener
// that fails.
bool RecordUrl(const QUrl& url) {
    g_opened.push_back(url);
    return true;
}

class AboutDlgTest : public testing::Test {
protected:
    void SetUp() override {
        g_opened.clear();
        // SetUrlOpener returns the opener it replaces. The setting outlives the fixture, so
        // without the kept pointer later tests would go on filling g_opened.
        m_pfnOld = SetUrlOpener(&RecordUrl);
        m_dlg.show();
        // A fatal failure here skips the test body, but TearDown still runs and restores the
        // opener.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dlg));
        m_dlg.Link()->repaint(); // lays the text out
    }
    void TearDown() override { SetUrlOpener(m_pfnOld); }

    // Dark pixels of the box inside a rectangle of the link window.
    int CountPixels(const QRect& rcLink, QRgb rgb) {
        // The whole box is grabbed rather than the link alone, so the count sees the text as it
        // lies over the picture.
        const QImage image = m_dlg.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // TextRect() counts from the link's corner, the image from the box's. With the link at (0,
        // 200), text row 0 is image row 200.
        const QRect rc = rcLink.translated(m_dlg.Link()->pos());
        // Counts exact matches of rgb, whatever colour is asked for. The top byte is masked off on
        // both sides, so qRgb(0, 0, 255) is compared as 0x0000FF, and blended pixels at the edges
        // of letters do not count.
        int n = 0;
        // bottom() and right() are the last row and column inside a QRect, hence <=. A rectangle
        // with top 0 and height 20 covers rows 0 to 19.
        for (int y = rc.top(); y <= rc.bottom(); ++y)
            for (int x = rc.left(); x <= rc.right(); ++x)
                n += (image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF) ? 1 : 0;
        return n;
    }

    CAboutDlg m_dlg;
    PFN_OPENURL m_pfnOld = nullptr;
};

} // namespace

TEST_F(AboutDlgTest, BoxHasExactlyThePictureSize) {
    const QImage picture(CPictureView::ResourcePath(CAboutDlg::IDR_ABOUT_PICTURE));
    ASSERT_FALSE(picture.isNull());
    ASSERT_TRUE(m_dlg.IsPictureShown());
    EXPECT_EQ(m_dlg.size(), picture.size());
    EXPECT_EQ(m_dlg.Picture()->geometry(), QRect(QPoint(0, 0), picture.size()));
    // The link begins two thirds down but is as tall as the whole picture, so it reaches past the
    // lower edge of the box. For a height of 300 it starts at 200 and only its first 100 rows
    // show.
    EXPECT_EQ(m_dlg.Link()->geometry(),
              QRect(0, 2 * picture.height() / 3, picture.width(), picture.height()));
    EXPECT_FALSE(m_dlg.AddressLabel()->isVisible());
    EXPECT_EQ(m_dlg.Link()->Text(), m_dlg.AddressLabel()->text());
    EXPECT_EQ(m_dlg.Link()->Target(), ProgramWebPage());
}

TEST_F(AboutDlgTest, TextIsCentredOnTheLinksTopLineAndDrawnOverThePicture) {
    CInternetLink* pLink = m_dlg.Link();
    const QRect rc = pLink->TextRect();
    ASSERT_TRUE(rc.isValid());
    EXPECT_EQ(rc.top(), 0);
    // Compares the left and right margins and allows one pixel for an odd remainder. In a link 300
    // wide, text 101 wide leaves 99 on one side and 100 on the other.
    EXPECT_LE(std::abs(rc.left() - (pLink->width() - 1 - rc.right())), 1);
    // Black text and underline on the picture; no blue while not hovered.
    EXPECT_GT(CountPixels(rc, qRgb(0, 0, 0)), rc.width()); // at least the underline
    EXPECT_EQ(CountPixels(rc, qRgb(0, 0, 255)), 0);
}

TEST_F(AboutDlgTest, HoverTurnsTheTextBlueWithTheHandCursor) {
    CInternetLink* pLink = m_dlg.Link();
    const QRect rc = pLink->TextRect();
    EXPECT_FALSE(pLink->IsHover());
    EXPECT_EQ(pLink->cursor().shape(), Qt::ArrowCursor);

    QTest::mouseMove(pLink, rc.center());
    EXPECT_TRUE(pLink->IsHover());
    EXPECT_EQ(pLink->LinkColor(), QColor(0, 0, 255));
    EXPECT_EQ(pLink->cursor().shape(), Qt::PointingHandCursor);
    // More blue pixels than one full row of the text, so an underline one pixel thick is not
    // enough and letters must be blue too.
    EXPECT_GT(CountPixels(rc, qRgb(0, 0, 255)), rc.width());

    // The move is still sent to the link, so leaving the text, not only leaving the widget, has to
    // end the hover.
    QTest::mouseMove(pLink, QPoint(rc.center().x(), rc.bottom() + 30));
    EXPECT_FALSE(pLink->IsHover());
    EXPECT_EQ(pLink->LinkColor(), QColor(0, 0, 0));
    EXPECT_EQ(pLink->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(CountPixels(rc, qRgb(0, 0, 255)), 0);
}

TEST_F(AboutDlgTest, OnlyAClickOnTheTextOpensThePage) {
    CInternetLink* pLink = m_dlg.Link();
    // Gives the link a target of the test's own, so the result does not depend on what
    // ProgramWebPage() finds. The repaint then lays out the text again before TextRect() is read.
    pLink->SetLink(pLink->Text(), QUrl(QStringLiteral("https://tavo.example.org/")));
    pLink->repaint();
    const QRect rc = pLink->TextRect();
    // Three misses: below the text, three pixels to its left, and on the text but with the right
    // button.
    QTest::mouseClick(pLink, Qt::LeftButton, {}, QPoint(rc.center().x(), rc.bottom() + 30));
    QTest::mouseClick(pLink, Qt::LeftButton, {}, QPoint(rc.left() - 3, rc.center().y()));
    QTest::mouseClick(pLink, Qt::RightButton, {}, rc.center());
    EXPECT_TRUE(g_opened.empty());

    QTest::mouseClick(pLink, Qt::LeftButton, {}, rc.center());
    ASSERT_EQ(g_opened.size(), 1u);
    EXPECT_EQ(g_opened[0], pLink->Target());
    EXPECT_TRUE(m_dlg.isVisible()); // the box stays open
}

TEST_F(AboutDlgTest, EscapeAndEnterCloseTheBox) {
    QTest::keyClick(&m_dlg, Qt::Key_Escape);
    EXPECT_FALSE(m_dlg.isVisible());
    EXPECT_EQ(m_dlg.result(), QDialog::Rejected);

    // Escape has hidden the box, so it is shown again for Enter.
    m_dlg.show();
    QTest::keyClick(&m_dlg, Qt::Key_Return);
    EXPECT_FALSE(m_dlg.isVisible());
    EXPECT_EQ(m_dlg.result(), QDialog::Accepted);
}

TEST(AboutDlgAddress, AddressOfTheProfileIsShownAndOpened) {
    // The value has to be stored before the box is built, because the text and target are checked
    // right after construction.
    platform::CRegistry registry; // the tests' own profile folder
    ASSERT_TRUE(registry.CreateKey(platform::HIVE_CURRENT_USER, kWebAddressKey));
    ASSERT_TRUE(registry.SetString(platform::HIVE_CURRENT_USER, kWebAddressKey, kWebAddressValue,
                                   "https://tavo.example.org/"));
    {
        CAboutDlg dlg;
        EXPECT_EQ(dlg.Link()->Text(), QStringLiteral("https://tavo.example.org/"));
        EXPECT_EQ(dlg.Link()->Target(), QUrl(QStringLiteral("https://tavo.example.org/")));
        EXPECT_EQ(ProgramWebPage(), QUrl(QStringLiteral("https://tavo.example.org/")));
    }
    // Without the value the next box falls back to the local text. The deletion also keeps this
    // address from reaching tests that run later.
    ASSERT_TRUE(
        registry.DeleteValue(platform::HIVE_CURRENT_USER, kWebAddressKey, kWebAddressValue));
    CAboutDlg dlg;
    EXPECT_EQ(dlg.Link()->Text(), QString::fromUtf8(res::TXT_ABOUT_LINK_LOCAL));
    // No WWW.html beside the tests: the link has nothing to open and says so.
    EXPECT_TRUE(dlg.Link()->Target().isEmpty());
    // Has to exist before the click, so that the message the click causes is recorded. Entries
    // hold code page 1251 text, hence the conversion in the comparison.
    platform::CMessageRecorder messages;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    dlg.Link()->repaint();
    QTest::mouseClick(dlg.Link(), Qt::LeftButton, {}, dlg.Link()->TextRect().center());
    ASSERT_EQ(messages.m_entries.size(), 1u);
    EXPECT_EQ(messages.m_entries[0].strText, platform::Utf8ToCp1251(res::TXT_WEB_NO_PAGE));
}

TEST_F(AboutDlgTest, TheVersionIsShownInsideTheBoxClearOfTheLink) {
    QLabel* pVersion = m_dlg.VersionLabel();
    ASSERT_NE(pVersion, nullptr);
    EXPECT_TRUE(pVersion->isVisible());
    EXPECT_EQ(pVersion->text(), QString::fromUtf8("Версия ") + QStringLiteral(TAVO_VERSION));
    EXPECT_TRUE(m_dlg.rect().contains(pVersion->geometry()));
    // The label's geometry is already in box coordinates, the text rectangle has to be shifted.
    // Only the drawn text is compared, as the link widget itself covers the full width of the
    // lower third.
    const QRect rcLinkText = m_dlg.Link()->TextRect().translated(m_dlg.Link()->pos());
    EXPECT_FALSE(pVersion->geometry().intersects(rcLinkText));
}

TEST(AboutDlgPlain, WithoutItsPictureTheBoxShowsTheAddressAsText) {
    CPictureView view;
    // Id 999 has no picture: loading reports false and the width stays 0. The box below gets the
    // same id.
    EXPECT_FALSE(view.LoadJpegResource(999));
    EXPECT_EQ(view.GetPictureWidth(), 0);

    CAboutDlg dlg(nullptr, 999);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_FALSE(dlg.IsPictureShown());
    // Without a picture neither the picture view nor the link exists, so code using these
    // accessors has to be ready for null.
    EXPECT_EQ(dlg.Picture(), nullptr);
    EXPECT_EQ(dlg.Link(), nullptr);
    EXPECT_TRUE(dlg.AddressLabel()->isVisible());
    EXPECT_FALSE(dlg.AddressLabel()->text().isEmpty());
    EXPECT_TRUE(dlg.rect().contains(dlg.AddressLabel()->geometry()));
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
}
