// The graphs view: its layout, its menu and command states, the kind
// commands around their dialogs, the right click, and the graph on the
// clipboard, in files and on the printer.
#include "DialogDriver.h"
#include "DocFixture.h"

#include "graphs/ui/GraphFont.h"
#include "graphs/ui/GraphSave.h"
#include "graphs/GraphText.h"
#include "graphs/ui/GraphWnd.h"
#include "graphs/ui/R6View.h"
#include "platform/CodePage.h"
#include "platform/MessageSink.h"
#include "platform/ProfileHooks.h"
#include "resources/CommandIds.h"
#include "samples/SampleGraphs.h"
#include "samples/SampleSystems.h"

#include <QAction>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// Members are built in the order of declaration and destroyed in reverse: the in-memory profile
// has to be in place before the view exists, which the body of the constructor would be too late
// for, and the document in f has to outlive the view that refers to it.
class GraphView : public testing::Test {
protected:
    // The view in the classic style, whose pixels these tests know; the
    // publication style has tests of its own.
    GraphView() : m_profile(), m_view(f.doc) {
        // The style is set before OnInitialUpdate(), and AddView() comes last, so the document
        // only sees a view that is ready.
        m_view.SetGraphStyle(ClassicGraphStyle());
        m_view.resize(640, 420);
        m_view.OnInitialUpdate();
        m_view.show();
        f.doc.AddView(&m_view);
    }
    // The body runs while both members still exist. Without it the document would keep the address
    // of a view that is destroyed before it.
    ~GraphView() override { f.doc.RemoveView(&m_view); }
    QAction* Action(unsigned nId) {
        QAction* p = m_view.FindAction(nId);
        EXPECT_NE(p, nullptr) << nId;
        return p;
    }
    // UpdateCommands() comes first because an action only holds the state of the last update, and
    // a test may have changed the document or the graphs since then.
    bool Enabled(unsigned nId) {
        m_view.UpdateCommands();
        QAction* p = Action(nId);
        return p != nullptr && p->isEnabled();
    }
    bool Checked(unsigned nId) {
        m_view.UpdateCommands();
        QAction* p = Action(nId);
        return p != nullptr && p->isChecked();
    }

    // The style goes to a profile of the test's own, never the user's.
    struct MemoryProfile {
        MemoryProfile() { platform::UseMemoryProfile(); }
    } m_profile;
    DocFixture f;
    CR6View m_view;
};

TEST_F(GraphView, TheGraphFillsTheViewFivePixelsIn) {
    m_view.resize(300, 200);
    const QRect rc = m_view.GetGraphWnd()->geometry();
    // Five pixels go on each side: 300 - 10 = 290 and 200 - 10 = 190; for the second size 1000 -
    // 10 = 990 and 30 - 10 = 20.
    EXPECT_EQ(rc, QRect(5, 5, 290, 190));
    m_view.resize(1000, 30);
    EXPECT_EQ(m_view.GetGraphWnd()->geometry(), QRect(5, 5, 990, 20));
    EXPECT_EQ(m_view.windowTitle(), QString::fromUtf8("Окно графиков"));
}

TEST_F(GraphView, MenuHoldsTheGraphCommandsInOrder) {
    QMenu* pMenu = m_view.GetOperationsMenu();
    EXPECT_EQ(pMenu->title(), QString::fromUtf8("Операции"));
    QStringList rows;
    for (QAction* p : pMenu->actions())
        rows << (p->isSeparator() ? QStringLiteral("-") : p->text());
    const QStringList expected = {"Y = log[X] (pX)",
                                  "Долевые распределения",
                                  "Y = SUM( k*[Xi] )",
                                  "-",
                                  "Свойства оси X...",
                                  "-",
                                  "Цвета...",
                                  "Шрифт...",
                                  "-",
                                  "Копировать метафайл",
                                  "Копировать растр",
                                  "Копировать текст",
                                  "-",
                                  "Сохранить график...",
                                  "Печать графика...",
                                  "-",
                                  "Стиль для публикации",
                                  "Линии сетки",
                                  "Маркеры точек плана",
                                  "Ось X: pH вместо lg[H+]",
                                  "Заголовок системы в файлах и при печати"};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(Action(res::ID_EDIT_COPY)->text(), QString::fromUtf8("Копировать метафайл"));
    EXPECT_EQ(Action(res::ID_GRAPH_SAVE)->statusTip(),
              QString::fromUtf8("Сохранить график в файл SVG, PNG или PDF"));
}

TEST_F(GraphView, CopyIsEnabledOnlyWhileTheCurrentKindIsValid) {
    for (unsigned nId :
         {res::ID_EDIT_COPY, res::ID_COPY_BITMAP, res::ID_COPY_TEXT, res::ID_GRAPH_SAVE})
        EXPECT_TRUE(Enabled(nId)) << nId;
    f.g.m_Log.m_bYValid = false;
    EXPECT_FALSE(Enabled(res::ID_COPY_TEXT));
    f.g.m_Log.m_bYValid = true;
    f.g.SetKind(GK_SUM);
    EXPECT_TRUE(Enabled(res::ID_COPY_BITMAP));
    // A data edit drops the results; the series stay but cannot be copied.
    f.doc.SetModifiedFlag(MODIFIED_DATA);
    for (unsigned nId : {res::ID_EDIT_COPY, res::ID_COPY_BITMAP, res::ID_COPY_TEXT,
                         res::ID_GRAPH_SAVE, res::ID_FILE_PRINT})
        EXPECT_FALSE(Enabled(nId)) << nId;
    // Choosing a kind, the axis, colours and font needs no results, so these commands stay
    // available.
    for (unsigned nId : {res::ID_GRAPH_LOG, res::ID_GRAPH_FRACTION, res::ID_GRAPH_SUM,
                         res::ID_GRAPH_AXIS_X, res::ID_GRAPH_COLORS, res::ID_GRAPH_FONT})
        EXPECT_TRUE(Enabled(nId)) << nId;
    EXPECT_NE(f.g.m_Sum.m_pY, nullptr);
    // A disabled command does nothing even when routed from the main menu.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // The return value tells whether the command belongs to the view, not whether it did
    // something: true for the disabled copy, false for a command the view does not handle.
    EXPECT_TRUE(m_view.OnCommand(res::ID_COPY_TEXT));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_FALSE(m_view.OnCommand(res::ID_CALC_START)); // not the view's
}

TEST_F(GraphView, CancelAfterChoosingAnotherKindKeepsTheKindShown) {
    EXPECT_TRUE(Checked(res::ID_GRAPH_LOG));
    bool bFractionDialog = false;
    // WhenModal() has to be set up before the command, because trigger() does not return until the
    // dialog is closed, and the handler is what closes it. The flag starts as false, so a dialog
    // that never opens fails the test as well.
    WhenModal([&](QDialog* pDlg) {
        bFractionDialog =
            pDlg->windowTitle() == QString::fromUtf8("Свойства (Распределение частиц)");
        QTest::mouseClick(pDlg->findChild<QPushButton*>("1053"), Qt::LeftButton);
        QTest::mouseClick(pDlg->findChild<QPushButton*>("2"), Qt::LeftButton);
    });
    Action(res::ID_GRAPH_FRACTION)->trigger();
    EXPECT_TRUE(bFractionDialog);
    EXPECT_EQ(f.g.GetKind(), GK_LOG);
    EXPECT_TRUE(Checked(res::ID_GRAPH_LOG));
    EXPECT_FALSE(Checked(res::ID_GRAPH_FRACTION));
    EXPECT_FALSE(f.g.m_Frac.m_Selected.Has(0));
    EXPECT_FALSE(f.doc.IsModified());
}

TEST_F(GraphView, OkOnAKindShowsItAndKeepsTheResults) {
    f.g.m_nKind = 0x10; // bits above the kind are kept
    WhenModal([](QDialog* pDlg) {
        QTest::mouseClick(pDlg->findChild<QPushButton*>("1"), Qt::LeftButton);
    });
    Action(res::ID_GRAPH_SUM)->trigger();
    // Only the kind bits change: 0x10 with kind 2, the sum, gives 0x12.
    EXPECT_EQ(f.g.m_nKind, 0x12u);
    EXPECT_TRUE(Checked(res::ID_GRAPH_SUM));
    EXPECT_FALSE(Checked(res::ID_GRAPH_LOG));
    EXPECT_TRUE(f.doc.IsModified());
    // Choosing a graph changes the document but not its data, so the results stay valid and can be
    // copied at once.
    EXPECT_TRUE(f.sys.m_bResultsValid);
    EXPECT_TRUE(Enabled(res::ID_COPY_TEXT));
}

TEST_F(GraphView, AxisAndColoursMarkTheDocumentOnlyOnOk) {
    WhenModal([](QDialog* pDlg) {
        QTest::mouseClick(pDlg->findChild<QPushButton*>("2"), Qt::LeftButton);
    });
    m_view.OnCommand(res::ID_GRAPH_AXIS_X);
    WhenModal([](QDialog* pDlg) {
        QTest::mouseClick(pDlg->findChild<QPushButton*>("2"), Qt::LeftButton);
    });
    m_view.OnCommand(res::ID_GRAPH_COLORS);
    EXPECT_FALSE(f.doc.IsModified());
    // This time the dialog is accepted. The document is marked, but colours do not touch the
    // calculation, so the results remain.
    WhenModal([](QDialog* pDlg) {
        QTest::mouseClick(pDlg->findChild<QPushButton*>("1083"), Qt::LeftButton);
        QTest::mouseClick(pDlg->findChild<QPushButton*>("1"), Qt::LeftButton);
    });
    m_view.OnCommand(res::ID_GRAPH_COLORS);
    EXPECT_TRUE(f.doc.IsModified());
    EXPECT_TRUE(f.sys.m_bResultsValid);
}

TEST_F(GraphView, RightClickShowsTheMenuThere) {
    CGraphWnd* pGraph = m_view.GetGraphWnd();
    const QPoint pt(120, 80);
    // The click is given in coordinates of the graph window, while a menu's position is on the
    // screen, hence mapToGlobal() below.
    QTest::mouseClick(pGraph, Qt::RightButton, {}, pt);
    QMenu* pMenu = m_view.GetOperationsMenu();
    EXPECT_TRUE(pMenu->isVisible());
    EXPECT_EQ(pMenu->pos(), pGraph->mapToGlobal(pt));
    // Read straight from the action: Checked() would refresh the states itself and hide a menu
    // that opens with old ones.
    EXPECT_TRUE(Action(res::ID_GRAPH_LOG)->isChecked());
    pMenu->hide();
}

TEST_F(GraphView, FontCommandRebuildsBothFontsButNotTheMenuItem) {
    // *pRan tells afterwards whether the handler was called; without it a dialog that never opens
    // would skip the checks inside unnoticed.
    auto pRan = WhenModal([this](QDialog* pDlg) {
        auto* pFonts = qobject_cast<QFontDialog*>(pDlg);
        ASSERT_NE(pFonts, nullptr);
        // The dialog opens on the graph font in points: 16 px at 96 dpi.
        EXPECT_EQ(pFonts->currentFont().pointSizeF(), 12.0);
        // ... and on the face the graph is really drawn in.
        EXPECT_EQ(pFonts->currentFont().family(),
                  QFontInfo(m_view.GetGraphWnd()->m_fontNormal).family());
        QFont font(QStringLiteral("Liberation Sans"));
        // 15 pt have to come back as 15 * 96 / 72 = 20 px.
        font.setPointSize(15);
        pFonts->setCurrentFont(font);
        pFonts->accept();
    });
    m_view.OnCommand(res::ID_GRAPH_FONT);
    EXPECT_TRUE(*pRan);
    CGraphWnd* pGraph = m_view.GetGraphWnd();
    // Kept in pixels of the graph's logical screen, so that files and the
    // printer lay the graph out as the window does.
    EXPECT_EQ(pGraph->m_fontNormal.pixelSize(), 20);
    EXPECT_EQ(pGraph->m_fontSmall.pixelSize(), 10); // (20 / 8) * 5
    // The menu item stays in the menu's font, like its neighbours.
    EXPECT_EQ(Action(res::ID_GRAPH_FONT)->font(), Action(res::ID_GRAPH_COLORS)->font());
    EXPECT_FALSE(f.doc.IsModified()); // the font is not part of the document
}

TEST_F(GraphView, CopyTextIsTheSeriesByteForByte) {
    for (uint32_t nKind : {GK_LOG, GK_FRACTION, GK_SUM}) {
        f.g.SetKind(nKind);
        m_view.OnCommand(res::ID_COPY_TEXT);
        std::string strCp1251;
        // The clipboard holds Unicode but the series text is CP1251, so it is converted back
        // before the comparison; a failed conversion ends the test here.
        ASSERT_TRUE(
            platform::Utf8ToCp1251(QGuiApplication::clipboard()->text().toStdString(), strCp1251));
        EXPECT_EQ(strCp1251, GraphSeriesText(f.g, nKind)) << nKind;
    }
    f.g.SetKind(GK_LOG);
    m_view.OnCommand(res::ID_COPY_TEXT);
    const QString strText = QGuiApplication::clipboard()->text();
    // A header, then one row a point, with a tab after the last column too. In the first row pH is
    // -lg 0.01 = 2 and pOH is 14 - 2 = 12.
    EXPECT_TRUE(strText.startsWith(QStringLiteral("C(H^+)\tpH^+\tpOH^-\t\n0.01\t2\t12\t\n")))
        << strText.toStdString();
}

TEST_F(GraphView, CopyMetafileIsAnSvgWithTheCurvesAndAPng) {
    m_view.OnCommand(res::ID_EDIT_COPY);
    const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(pData, nullptr);
    // One copy puts two forms of the graph on the clipboard, SVG and PNG, so that the receiving
    // program can take the one it understands.
    const QByteArray svg = pData->data(QStringLiteral("image/svg+xml"));
    ASSERT_FALSE(svg.isEmpty());
    EXPECT_TRUE(QSvgRenderer(svg).isValid());
    QXmlStreamReader xml(svg);
    int nPolylines = 0;
    // atEnd() also becomes true on an error, so the loop ends on broken XML too and hasError() has
    // to be asked afterwards.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QLatin1String("polyline"))
            ++nPolylines;
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_GE(nPolylines, 2); // the curves of H^+ and OH^-
    QImage png;
    ASSERT_TRUE(png.loadFromData(pData->data(QStringLiteral("image/png")), "PNG"));
    EXPECT_EQ(png.size(), m_view.GetGraphWnd()->size());
}

TEST_F(GraphView, CopyBitmapIsTheWindowSizeOnWhite) {
    m_view.resize(400, 300);
    m_view.OnCommand(res::ID_COPY_BITMAP);
    const QImage image = QGuiApplication::clipboard()->image();
    ASSERT_EQ(image.size(), QSize(390, 290));
    EXPECT_EQ(image.pixelColor(image.width() - 1, 0), QColor(Qt::white));
    // The curve of H^+ in colour 0 (blue), not only black on white.
    int nBlue = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            nBlue += image.pixelColor(x, y) == QColor(0, 0, 255);
    EXPECT_GT(nBlue, 100);
}

// Counts page objects in the raw bytes of a PDF without parsing it. The character after "/Page" is
// part of each pattern, so the "/Type /Pages" node of the page tree is not counted. -1 means that
// the file cannot be opened or does not start as a PDF, which no real page count can equal.
int PdfPages(const QString& strPath) {
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("%PDF"))
        return -1;
    return bytes.count("/Type /Page\n") + bytes.count("/Type /Page ") +
           bytes.count("/Type /Page/") + bytes.count("/Type/Page\n");
}

TEST_F(GraphView, SavedFilesHoldTheGraph) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The format follows the extension whatever its case, which the upper-case PNG name covers.
    const QString strSvg = dir.filePath(QStringLiteral("g.svg")),
                  strPng = dir.filePath(QStringLiteral("g.PNG")),
                  strPdf = dir.filePath(QStringLiteral("g.pdf"));
    EXPECT_TRUE(m_view.SaveGraphAs(strSvg));
    // An explicit size takes the place of the window's, which the SVG uses, as its view box shows
    // below.
    EXPECT_TRUE(m_view.SaveGraphAs(strPng, QSize(1200, 800)));
    EXPECT_TRUE(m_view.SaveGraphAs(strPdf));
    QFile svg(strSvg);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    QSvgRenderer renderer(svg.readAll());
    EXPECT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.viewBox(), QRect(QPoint(0, 0), m_view.GetGraphWnd()->size()));
    EXPECT_EQ(QImage(strPng).size(), QSize(1200, 800));
    EXPECT_EQ(PdfPages(strPdf), 1);
}

TEST_F(GraphView, SavingWhereNoFileCanBeWrittenTellsTheUser) {
    // The recorder has to exist before the first save: it keeps the messages so that they can be
    // examined.
    platform::CMessageRecorder recorder;
    QTemporaryDir dir;
    const QString strPath = dir.filePath(QStringLiteral("missing/g.svg"));
    EXPECT_FALSE(m_view.SaveGraphAs(strPath));
    ASSERT_EQ(recorder.m_entries.size(), 1u);
    // Message texts are in CP1251, so the path is converted before it is looked for.
    EXPECT_NE(recorder.m_entries[0].strText.find(platform::Utf8ToCp1251(strPath.toStdString())),
              std::string::npos);
    EXPECT_FALSE(m_view.SaveGraphAs(dir.filePath(QStringLiteral("g.bmp"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("g.bmp"))));
}

TEST_F(GraphView, FittedDrawingFillsTheAreaKeepingTheAspect) {
    // A graph laid out at 400 x 200 on a page of 800 x 800: twice as large,
    // 800 x 400, centred from y = 200.
    QImage page(800, 800, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // The block ends the painter before the pixels of the page are read.
        QPainter dc(&page);
        CGraphWnd* pGraph = m_view.GetGraphWnd();
        // The smaller of 800 / 400 = 2 and 800 / 200 = 4 is the scale, so the whole graph fits
        // with its aspect kept; (800 - 400) / 2 = 200 rows stay free above and below.
        DrawGraphFitted(dc, page.rect(), QSize(400, 200), f.g, pGraph->m_fontNormal,
                        pGraph->m_fontSmall);
    }
    // Counts non-white pixels in rows y0 up to but not including y1, so that the three bands below
    // meet without overlapping.
    auto inkRows = [&](int y0, int y1) {
        int nInk = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < page.width(); ++x)
                nInk += page.pixel(x, y) != qRgb(255, 255, 255);
        return nInk;
    };
    EXPECT_EQ(inkRows(0, 200), 0);
    EXPECT_EQ(inkRows(600, 800), 0);
    EXPECT_GT(inkRows(200, 600), 1000);
    // The X axis lies just above the bottom of the scaled graph, and spans
    // most of the page width.
    int nAxisRow = -1;
    // Searches upwards from the last row of the drawing and stops at the first one with more than
    // 600 of 800 pixels dark, too many for a line of text. If none is found, nAxisRow stays -1 and
    // the check below fails.
    for (int y = 599; y > 500 && nAxisRow < 0; --y) {
        int nDark = 0;
        for (int x = 0; x < page.width(); ++x)
            nDark += qGray(page.pixel(x, y)) < 64;
        if (nDark > 600)
            nAxisRow = y;
    }
    EXPECT_GT(nAxisRow, 500);
}

TEST_F(GraphView, PrintingGivesOnePage) {
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("print.pdf")));
    CGraphWnd* pGraph = m_view.GetGraphWnd();
    ASSERT_TRUE(
        PrintGraph(printer, pGraph->size(), f.g, pGraph->m_fontNormal, pGraph->m_fontSmall));
    EXPECT_EQ(PdfPages(dir.filePath(QStringLiteral("print.pdf"))), 1);
    // A default QSize is -1 x -1; with no area to lay out, printing is refused and returns false.
    EXPECT_FALSE(PrintGraph(printer, QSize(), f.g, pGraph->m_fontNormal, pGraph->m_fontSmall));
}

} // namespace

namespace {

// Every kind of every sample, calculated, chosen through its dialog, copied
// and saved as a user would.
TEST(GraphViewSamples, EveryKindOfEverySampleIsChosenCopiedAndSaved) {
    platform::UseMemoryProfile();
    QTemporaryDir dir;
    for (const SampleDef& sample : g_aSamples) {
        SCOPED_TRACE(sample.pszFile);
        CDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        // The system is built first since the graph settings take it as an argument; the series
        // are allocated only when the graphs point to it.
        sample.pfnBuild(doc.m_system);
        SetSampleGraphs(doc.m_system, doc.m_graphics);
        doc.m_graphics.m_pSystem = &doc.m_system;
        doc.m_graphics.AllocSeries();
        CR6View view(doc);
        doc.AddView(&view);
        view.resize(800, 520);
        view.OnInitialUpdate();
        view.show();
        ASSERT_TRUE(doc.m_system.StartRun(nullptr));
        // StartRun() only sets the calculation going. The loop polls until it is done, and
        // results, series and view are dealt with after that.
        while (!doc.m_system.PollRunDone(50)) {
        }
        ASSERT_TRUE(doc.m_system.m_bResultsValid);
        // The new results have to be turned into series before the view hears of them, or it would
        // draw the old ones.
        doc.m_graphics.RecalcY(7);
        doc.m_graphics.RecalcX(7);
        doc.Broadcast(HINT_RESULTS);
        for (unsigned nId : {res::ID_GRAPH_FRACTION, res::ID_GRAPH_SUM, res::ID_GRAPH_LOG}) {
            SCOPED_TRACE(nId);
            auto pRan = WhenModal([](QDialog* pDlg) {
                QTest::mouseClick(pDlg->findChild<QPushButton*>("1"), Qt::LeftButton);
            });
            view.FindAction(nId)->trigger();
            EXPECT_TRUE(*pRan);
            // The kind commands are numbered in the order of the kinds, so the distance from
            // ID_GRAPH_LOG is the kind: 0 for the log graph, 2 for the sum.
            const uint32_t nKind = nId - res::ID_GRAPH_LOG;
            ASSERT_EQ(doc.m_graphics.GetKind(), nKind);
            view.UpdateCommands();
            ASSERT_TRUE(view.FindAction(res::ID_COPY_TEXT)->isEnabled());
            view.OnCommand(res::ID_COPY_TEXT);
            std::string strText;
            ASSERT_TRUE(platform::Utf8ToCp1251(QGuiApplication::clipboard()->text().toStdString(),
                                               strText));
            EXPECT_EQ(strText, GraphSeriesText(doc.m_graphics, nKind));
            const QString strSvg =
                dir.filePath(QStringLiteral("%1-%2.svg").arg(sample.pszFile).arg(nKind));
            ASSERT_TRUE(view.SaveGraphAs(strSvg));
            QFile svg(strSvg);
            ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
            const QByteArray bytes = svg.readAll();
            EXPECT_TRUE(QSvgRenderer(bytes).isValid());
            EXPECT_GE(bytes.count("<polyline"), 1);
        }
        EXPECT_TRUE(doc.IsModified());
        EXPECT_TRUE(doc.m_system.m_bResultsValid);
        // Detached by hand, since view is destroyed before doc at the end of each pass.
        doc.RemoveView(&view);
    }
}

} // namespace

namespace {

// Watches another object as an event filter and counts its paint events. It returns false so that
// each event still reaches the widget and is painted.
class CPaintCounter : public QObject {
public:
    int m_nPaints = 0;

protected:
    bool eventFilter(QObject*, QEvent* pEvent) override {
        m_nPaints += pEvent->type() == QEvent::Paint;
        return false;
    }
};

TEST_F(GraphView, RepaintsOnTheHintsOfItsMaskOnly) {
    CPaintCounter counter;
    m_view.GetGraphWnd()->installEventFilter(&counter);
    // Lets the paints caused by showing the view go by before counting starts.
    QTest::qWait(20);
    struct Case {
        uint32_t nHint;
        bool bRepaint;
    };
    const Case cases[] = {{HINT_DATA, true},          {HINT_TITRATION, true},
                          {HINT_RESULTS, true},       {HINT_COMPONENTS, false},
                          {HINT_SPECIES_NAME, false}, {HINT_POINTS, false}};
    for (const Case& c : cases) {
        counter.m_nPaints = 0;
        f.doc.Broadcast(c.nHint);
        // Repaints are queued and carried out by the event loop, which has to run before the count
        // is read. Several requests may merge into one paint, so only more than zero is tested.
        QTest::qWait(20);
        EXPECT_EQ(counter.m_nPaints > 0, c.bRepaint) << c.nHint;
    }
}

// The look of the graphs: the publication style unless chosen otherwise in
// the menu, kept in the profile and never in the document.
TEST(GraphViewStyle, TheStyleIsChosenInTheMenuAndKeptInTheProfile) {
    platform::UseMemoryProfile();
    DocFixture f;
    // Returns {enabled, checked} as the view reports them through GetCommandState(), without
    // reading the menu's actions.
    auto state = [](CR6View& view, unsigned nId) {
        bool bEnabled = false, bChecked = false;
        EXPECT_TRUE(view.GetCommandState(nId, bEnabled, bChecked)) << nId;
        return std::pair{bEnabled, bChecked};
    };
    {
        // The first view lives only in this block; what the view made after it knows of these
        // choices has to come from the profile.
        CR6View view(f.doc);
        view.OnInitialUpdate();
        EXPECT_FALSE(view.GetGraphStyle().IsClassic());
        EXPECT_FALSE(view.GetGraphWnd()->GetGraphStyle().IsClassic());
        EXPECT_TRUE(view.GetGraphStyle().m_bTitle) << "files and the printer carry the title";
        EXPECT_FALSE(view.GetGraphWnd()->GetGraphStyle().m_bTitle) << "the window does not";
        EXPECT_EQ(state(view, res::ID_GRAPH_STYLE_PUB), std::pair(true, true));
        EXPECT_EQ(state(view, res::ID_GRAPH_GRID), std::pair(true, false));
        view.OnCommand(res::ID_GRAPH_GRID);
        EXPECT_TRUE(view.GetGraphWnd()->GetGraphStyle().m_bGrid);
        EXPECT_EQ(state(view, res::ID_GRAPH_MARKERS), std::pair(true, true));
        view.OnCommand(res::ID_GRAPH_MARKERS);
        EXPECT_FALSE(view.GetGraphWnd()->GetGraphStyle().m_bMarkers);
        view.OnCommand(res::ID_GRAPH_STYLE_PUB);
        EXPECT_TRUE(view.GetGraphWnd()->GetGraphStyle().IsClassic());
        // The options of the publication style wait while the classic one is shown.
        EXPECT_EQ(state(view, res::ID_GRAPH_GRID), std::pair(false, true));
        EXPECT_EQ(state(view, res::ID_GRAPH_STYLE_PUB), std::pair(true, false));
    }
    EXPECT_FALSE(f.doc.IsModified());
    // Starts with the choices left behind above: classic, grid on, markers off.
    CR6View again(f.doc);
    EXPECT_TRUE(again.GetGraphStyle().IsClassic());
    EXPECT_TRUE(again.GetGraphStyle().m_bGrid);
    EXPECT_FALSE(again.GetGraphStyle().m_bMarkers);
}

TEST(GraphViewStyle, AFirstRunShowsAGraphOnlyInThePublicationStyle) {
    for (bool bClassic : {false, true}) {
        SCOPED_TRACE(bClassic);
        // Each pass relies on an empty profile: the publication pass expects the default style,
        // not one kept by an earlier view.
        platform::UseMemoryProfile();
        DocFixture f;
        {
            const CGraphics fresh; // a document whose graph was never chosen
            // The settings of a new CGraphics replace those the fixture chose, while the
            // calculated system stays.
            f.g.CopySettings(fresh);
        }
        f.g.RecalcY(7);
        CR6View view(f.doc);
        // Set before the first update and the broadcast, so that the view already knows the
        // classic style when a first graph could be chosen.
        if (bClassic)
            view.SetGraphStyle(ClassicGraphStyle());
        view.OnInitialUpdate();
        f.doc.AddView(&view);
        f.doc.Broadcast(HINT_RESULTS, nullptr);
        if (bClassic) {
            EXPECT_EQ(f.g.GetKind(), GK_LOG);
            EXPECT_FALSE(f.doc.IsModified());
        } else {
            // The view picks a graph itself: the fractions, with component 1 selected, as
            // component 0 is H^+.
            EXPECT_EQ(f.g.GetKind(), GK_FRACTION);
            EXPECT_TRUE(f.g.m_Frac.m_bXValid && f.g.m_Frac.m_bYValid);
            EXPECT_TRUE(f.g.m_Frac.m_Selected.Has(1)); // B^2-, the first component past H^+
            EXPECT_FALSE(f.doc.IsModified()) << "the user changed nothing";
        }
        f.doc.RemoveView(&view);
    }
}

TEST(GraphViewStyle, FilesInThePublicationStyleCarryTheTitle) {
    platform::UseMemoryProfile();
    DocFixture f;
    f.sys.SetTitle("Diprotic acid H2B");
    CR6View view(f.doc);
    view.resize(640, 420);
    view.OnInitialUpdate();
    QTemporaryDir dir;
    const QString strSvg = dir.filePath(QStringLiteral("g.svg"));
    ASSERT_TRUE(view.SaveGraphAs(strSvg));
    QFile svg(strSvg);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray bytes = svg.readAll();
    QSvgRenderer renderer(bytes);
    EXPECT_TRUE(renderer.isValid());
    EXPECT_TRUE(bytes.contains("Diprotic acid H2B"));
    // Drawn, the file keeps a white margin on every side.
    QImage image(renderer.viewBox().size(), QImage::Format_RGB32);
    // Pixels of a new QImage are undefined, and whatever the drawing does not cover has to be
    // white for the ink check to work.
    image.fill(Qt::white);
    {
        QPainter dc(&image);
        renderer.render(&dc);
    }
    int nInk = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool bInk = image.pixel(x, y) != qRgb(255, 255, 255);
            nInk += bInk;
            if (bInk) {
                // The outer four pixels must stay white: at a width of 630, ink is allowed from x
                // 4 to 625.
                ASSERT_TRUE(x >= 4 && y >= 4 && x < image.width() - 4 && y < image.height() - 4)
                    << x << "," << y;
            }
        }
    // A blank picture would pass the margin check, so a minimum of ink is asked for.
    EXPECT_GT(nInk, 2000);
    // Printed: landscape-shaped layout with the date after the title.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("print.pdf")));
    printer.setPageOrientation(QPageLayout::Landscape);
    // In this style the layout size comes from the page, whereas the classic style keeps the size
    // given, as the last line of the test shows.
    const QSize size = PrintLayoutSize(printer, view.GetGraphWnd()->size(), view.GetGraphStyle());
    EXPECT_GT(size.width(), size.height());
    // Letter is 11 inches wide in landscape, 11 * 96 = 1056, and A4 is about 1122; the margins
    // take some of that.
    EXPECT_GT(size.width(), 900); // an A4 or Letter page at 96 dpi, not the window
    const GraphStyle style = PrintStyle(view.GetGraphStyle());
    EXPECT_EQ(style.m_strDate,
              QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString());
    EXPECT_TRUE(PrintGraph(printer, size, f.g, view.GetGraphWnd()->m_fontNormal,
                           view.GetGraphWnd()->m_fontSmall, style));
    EXPECT_EQ(PdfPages(dir.filePath(QStringLiteral("print.pdf"))), 1);
    EXPECT_EQ(PrintLayoutSize(printer, QSize(300, 200), ClassicGraphStyle()), QSize(300, 200));
}

} // namespace
