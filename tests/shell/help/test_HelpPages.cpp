// The page set: every keyword the program asks for has its page, every link
// between pages lands, and the built-in and installable copies agree.
#include "HelpTestUtil.h"

#include "shell/help/HelpPages.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using helptest::Str;

namespace {

// Checks CHelpPages against the real page set and against small folders written on the spot.
// BuiltIn() loads the resource pages afresh for each test that uses them, FilesIn() lists the html
// files really present, and the tests follow keywords, links, anchors and titles from one to the
// other. The .qrc test compares two lists of names without loading a page, and the last two tests
// load from temporary folders. BuiltIn() uses EXPECT because ASSERT works only in functions that
// return void.
CHelpPages BuiltIn() {
    CHelpPages pages;
    EXPECT_TRUE(pages.Load(CHelpPages::BuiltInRoot()));
    return pages;
}

// QDir reads resource roots and disk folders alike, so this serves both. The names come back
// without a path, sorted, and subfolders are not entered.
QStringList FilesIn(const QString& strRoot) {
    return QDir(strRoot).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
}

// Keywords the program passes to the help, with the page that must answer.
struct KeywordCase {
    unsigned nId;
    const char* pszFile;
};
// The ids are string resources and the keyword is their text, so a reworded string is tested in
// its new form. A new help keyword in the program needs a row here, as nothing collects them
// automatically.
const KeywordCase kProgramKeywords[] = {
    {173, "index.html"},   // Помощь > Содержание
    {166, "manager.html"}, // F1 in the navigation tree
    {167, "info.html"},    // the data views
    {168, "components.html"}, {169, "plan.html"},
    {170, "volumes.html"},    {171, "concentrations.html"},
    {172, "graphs.html"},     {183, "activity.html"}, // pages of the calculation parameters
    {184, "charges.html"},    {185, "buffer.html"},
    {186, "thermo.html"}, // the thermodynamic parameters dialog
    {3142, "solids.html"}, // the solid phases' view
};

} // namespace

TEST(HelpPages, EveryKeywordOfTheProgramLeadsToItsPage) {
    const CHelpPages pages = BuiltIn();
    for (const KeywordCase& c : kProgramKeywords) {
        const QString strKeyword = Str(c.nId);
        // Looking up an empty keyword finds no page, so a missing string stops the test here, with
        // its id, instead of looking like a missing page.
        ASSERT_FALSE(strKeyword.isEmpty()) << c.nId;
        EXPECT_EQ(pages.FindPage(strKeyword).toStdString(), c.pszFile) << strKeyword.toStdString();
        EXPECT_FALSE(pages.ReadPage(c.pszFile).isEmpty()) << c.pszFile;
    }
}

TEST(HelpPages, LookupIgnoresCaseAndBlanks) {
    const CHelpPages pages = BuiltIn();
    // Two blanks in front, three in the middle, one behind and mixed case still match.
    EXPECT_EQ(pages.FindPage(QStringLiteral("  окно   ГРАФИКОВ ")), QStringLiteral("graphs.html"));
    // The whole keyword has to match: this text starts with the one found above, yet finds
    // nothing.
    EXPECT_TRUE(pages.FindPage(QStringLiteral("Окно графиков и таблиц")).isEmpty());
    EXPECT_TRUE(pages.FindPage(QString()).isEmpty());
}

TEST(HelpPages, EveryLinkBetweenPagesLands) {
    const CHelpPages pages = BuiltIn();
    const QStringList files = FilesIn(pages.Root());
    // With an empty or short listing the loops below would pass while checking little or nothing.
    ASSERT_GE(files.size(), 12);
    for (const QString& strFile : files) {
        const QString strHtml = pages.ReadPage(strFile);
        for (const QString& strLink : CHelpPages::LocalLinks(strHtml)) {
            // "graphs.html#axis" splits into "graphs.html" and "axis". "#axis" leaves the target
            // empty and means the page the link stands on, and a link without # leaves the anchor
            // empty.
            const QString strTarget = strLink.section('#', 0, 0);
            const QString strAnchor = strLink.section('#', 1);
            const QString strTargetFile = strTarget.isEmpty() ? strFile : strTarget;
            EXPECT_TRUE(files.contains(strTargetFile))
                << strFile.toStdString() << " -> " << strLink.toStdString();
            // The file is tested again because EXPECT does not stop the loop, and a missing page
            // would otherwise fail a second time for its anchor.
            if (!strAnchor.isEmpty() && files.contains(strTargetFile)) {
                EXPECT_TRUE(CHelpPages::HasAnchor(pages.ReadPage(strTargetFile), strAnchor))
                    << strFile.toStdString() << " -> " << strLink.toStdString();
            }
        }
    }
}

TEST(HelpPages, ContentsListsEveryPageWithItsTitle) {
    const CHelpPages pages = BuiltIn();
    QStringList listed;
    for (const CHelpPages::Page& page : pages.Pages()) {
        listed.append(page.strFile);
        EXPECT_FALSE(page.strTitle.isEmpty()) << page.strFile.toStdString();
    }
    // The order matters only for this check, so it has to come before the sort.
    EXPECT_EQ(listed.first(), CHelpPages::ContentsFile());
    QStringList files = FilesIn(pages.Root());
    // Once sorted, the lists are equal only if each file is listed exactly once and no listed page
    // lacks its file.
    listed.sort();
    files.sort();
    EXPECT_EQ(listed, files);
}

TEST(HelpPages, NoKeywordBelongsToTwoPages) {
    const CHelpPages pages = BuiltIn();
    // Maps each case-folded keyword to the file it was last seen in.
    QHash<QString, QString> owner;
    for (const QString& strFile : FilesIn(pages.Root())) {
        const QString strHtml = pages.ReadPage(strFile);
        EXPECT_TRUE(strHtml.contains(QStringLiteral("charset=\"utf-8\""), Qt::CaseInsensitive))
            << strFile.toStdString();
        EXPECT_FALSE(CHelpPages::MetaKeywords(strHtml).isEmpty()) << strFile.toStdString();
        for (const QString& strKeyword : CHelpPages::MetaKeywords(strHtml)) {
            const QString strKey = strKeyword.toCaseFolded();
            // A keyword repeated within one page is allowed; it fails only when another file
            // already holds it.
            EXPECT_FALSE(owner.contains(strKey) && owner.value(strKey) != strFile)
                << strKeyword.toStdString() << " in " << strFile.toStdString() << " and "
                << owner.value(strKey).toStdString();
            owner.insert(strKey, strFile);
        }
    }
    // The owner map has one entry for spellings that differ only in case, so Keywords() may not
    // list such spellings separately either.
    EXPECT_EQ(pages.Keywords().size(), owner.size());
}

// The installer copies the folder; the program shows the resources. Both
// must hold the same pages.
TEST(HelpPages, ResourcesHoldEveryPageOfTheFolder) {
    // The list is read as text from the source tree, not from the resources built into the test.
    QFile qrc(QStringLiteral(TAVO_SOURCE_DIR "/resources/help/tavo_help.qrc"));
    ASSERT_TRUE(qrc.open(QIODevice::ReadOnly));
    const QString strQrc = QString::fromUtf8(qrc.readAll());
    QStringList listed;
    static const QRegularExpression re(QStringLiteral("<file>ru/([^<]+)</file>"));
    for (auto it = re.globalMatch(strQrc); it.hasNext();)
        listed.append(it.next().captured(1));
    listed.sort();
    // Files of every kind are taken, not just html, so a picture left out of the resource list
    // fails too.
    QStringList files = QDir(QStringLiteral(TAVO_SOURCE_DIR "/resources/help/ru"))
                            .entryList(QDir::Files, QDir::Name);
    files.sort();
    EXPECT_EQ(listed, files);
}

TEST(HelpPages, FolderWithoutContentsDoesNotLoad) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile page(dir.filePath(QStringLiteral("plan.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><head><title>x</title></head></html>");
    page.close();

    CHelpPages pages;
    EXPECT_FALSE(pages.Load(dir.path()));
    // The path of the contents page stays available after a failed load and names the file that
    // was looked for.
    EXPECT_EQ(pages.ContentsPath(), dir.path() + QStringLiteral("/index.html"));
    EXPECT_TRUE(pages.Pages().isEmpty());
    EXPECT_TRUE(pages.Keywords().isEmpty());
}

TEST(HelpPages, PagesOnDiskLoadLikeResources) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The file is closed when the lambda returns, so its bytes are on disk before Load reads them.
    // A failed ASSERT leaves only the lambda, not the test.
    const auto write = [&](const char* pszName, const char* pszHtml) {
        QFile file(dir.filePath(QString::fromUtf8(pszName)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pszHtml);
    };
    // Links twice to the same page, once to a file that does not exist and once to the web.
    write("index.html", "<html><head><title>Начало</title>"
                        "<meta name=\"keywords\" content=\"Содержание\"></head>"
                        "<body><a href=\"a.html\">A</a> <a href=\"a.html#x\">A x</a>"
                        " <a href=\"gone.html\">lost</a> <a href=\"https://example.org/\">web</a>"
                        "</body></html>");
    // Has empty pieces between the semicolons of its keywords, an entity and a tag inside a
    // heading, and one heading without an id.
    write("a.html", "<html><head><title>Страница А</title>"
                    "<meta name=\"keywords\" content=\"Альфа; бета ;; \"></head>"
                    "<body><h2 id=\"x\">Раздел &laquo;<i>X</i>&raquo;</h2><h2>no id</h2>"
                    "<h2 id=\"y\">Y</h2></body></html>");
    CHelpPages pages;
    ASSERT_TRUE(pages.Load(dir.path()));
    ASSERT_EQ(pages.Pages().size(), 2); // the broken link adds no page
    EXPECT_EQ(pages.Pages()[1].strTitle, QStringLiteral("Страница А"));
    // Three headings give two sections, since the one without an id offers no anchor to jump to.
    ASSERT_EQ(pages.Pages()[1].sections.size(), 2);
    EXPECT_EQ(pages.Pages()[1].sections[0].strAnchor, QStringLiteral("x"));
    EXPECT_EQ(pages.Pages()[1].sections[0].strTitle, QStringLiteral("Раздел «X»"));
    EXPECT_EQ(pages.Pages()[1].sections[1].strAnchor, QStringLiteral("y"));
    EXPECT_EQ(pages.UrlOf(QStringLiteral("a.html#y")).fragment(), QStringLiteral("y"));
    EXPECT_EQ(pages.UrlOf(QStringLiteral("a.html#y")).fileName(), QStringLiteral("a.html"));
    EXPECT_EQ(pages.FindPage(QStringLiteral("БЕТА")), QStringLiteral("a.html"));
    // The empty pieces are gone and the order ignores case. By character code "Содержание" would
    // come before "бета", because the capitals precede the small letters.
    EXPECT_EQ(pages.Keywords(), (QStringList{QStringLiteral("Альфа"), QStringLiteral("бета"),
                                             QStringLiteral("Содержание")}));
    // Links keep their page order and anchors, and the web address is left out. The missing file
    // is still listed, because links are taken from the text without looking for their targets.
    EXPECT_EQ(CHelpPages::LocalLinks(pages.ReadPage(QStringLiteral("index.html"))),
              (QStringList{QStringLiteral("a.html"), QStringLiteral("a.html#x"),
                           QStringLiteral("gone.html")}));
    EXPECT_TRUE(pages.UrlOf(QStringLiteral("a.html")).isLocalFile());
    EXPECT_TRUE(pages.ReadPage(QStringLiteral("../index.html")).isEmpty());
}
