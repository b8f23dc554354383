// Writes PNG pictures of the main window, 1280 x 800, in the states the
// tests reach: a new document, a sample opened, during a run and after it
// (with the log window where it stands), the graphs, the title dialog and
// the File menu; then every view of every sample beside the given one,
// calculated.
// Rendered on the offscreen platform: usage shell_screenshots OUTPUT_FOLDER.
#include "LongRunSystem.h"
#include "model/Doc.h"
#include "platform/CodePage.h"
#include "platform/MessageSink.h"
#include "platform/Profile.h"
#include "shell/App.h"
#include "shell/DataPages.h"
#include "shell/GraphsPage.h"
#include "shell/Icons.h"
#include "shell/LeftView.h"
#include "shell/LogWnd.h"
#include "shell/MainFrame.h"
#include "shell/QtTimerHost.h"
#include "shell/ExportResultsDlg.h"
#include "views/ui/R1View.h"
#include "views/ui/SystemTitleDlg.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTemporaryDir>
#include <QTreeWidgetItem>

#include <cstdio>
#include <cstdlib>

namespace {

// Drives the application object through a fixed series of states and saves a picture of each. Save
// is the common exit: it lets pending events run, draws the frame with its floating windows and
// writes a PNG into the folder named by g_strOut, which main sets before the first picture.
// Commands, tree selection and direct changes to the document bring about the states, and they
// build on each other, so their order in main matters. A failed picture does not stop the later
// ones; it only turns the exit code to 1.
QString g_strOut;

// Keeps the event loop turning for at least nMs, so that timers fire and repaints happen, which a
// plain sleep would hold up. One pass may take about 10 ms, so the wait can overrun slightly.
void Pump(int nMs) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < nMs)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The frame with the windows that float over it, as the screen shows them.
bool Save(CMainFrame& frame, const char* pszName, QWidget* pPopup = nullptr) {
    Pump(50);
    QImage image(frame.frameGeometry().size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter dc(&image);
    const QPoint origin = frame.frameGeometry().topLeft();
    dc.drawPixmap(frame.geometry().topLeft() - origin, frame.grab());
    for (QWidget* pFloating : {static_cast<QWidget*>(&frame.GetLogWnd()), pPopup})
        if (pFloating != nullptr && pFloating->isVisible() && pFloating->isWindow())
            dc.drawPixmap(pFloating->geometry().topLeft() - origin, pFloating->grab());
    dc.end();
    const QString strPath =
        QDir(g_strOut).filePath(QString::fromLatin1(pszName) + QStringLiteral(".png"));
    if (!image.save(strPath)) {
        std::fprintf(stderr, "cannot write %s\n", strPath.toLocal8Bit().constData());
        return false;
    }
    std::printf("%s\n", strPath.toLocal8Bit().constData());
    return true;
}

// A 2x picture drawn pixel for pixel, to show its detail.
void DrawDoubled(QPainter& dc, int x, int y, const QPixmap& pixmap) {
    QImage image = pixmap.toImage();
    // A 16 x 16 icon at ratio 2 has 32 x 32 pixels but would be painted at 16 x 16. With the ratio
    // set back to 1, each pixel is painted as one.
    image.setDevicePixelRatio(1.0);
    dc.drawImage(QPoint(x, y), image);
}

// Every picture of the program at 1x and at 2x, on the window colour.
bool SaveIconSheet() {
    const unsigned kCommands[] = {57600, 57601, 57603, 57634, 57637,
                                  57607, 32788, 32771, 32787, 32809};
    // There is room for 14 columns of 40 pixels: ten commands and four status pictures in the
    // upper rows, twelve node pictures below. The doubled pictures end at y = 24 + 32 = 56 and 82
    // + 32 = 114, inside the 120 rows.
    QImage sheet(40 * 14 + 8, 120, QImage::Format_ARGB32);
    sheet.fill(QColor(0xef, 0xef, 0xef));
    QPainter dc(&sheet);
    int x = 4;
    for (unsigned nId : kCommands) {
        const QIcon icon = shell::CommandIcon(nId);
        dc.drawPixmap(x, 4, icon.pixmap(QSize(16, 16), 1.0));
        DrawDoubled(dc, x, 24, icon.pixmap(QSize(16, 16), 2.0));
        x += 40;
    }
    x = 4;
    for (int k = 0; k < 6; ++k)
        for (bool bSelected : {false, true}) {
            const QIcon icon = shell::NodeIcon(k, bSelected);
            dc.drawPixmap(x, 62, icon.pixmap(QSize(16, 16), 1.0));
            DrawDoubled(dc, x, 82, icon.pixmap(QSize(16, 16), 2.0));
            x += 40;
        }
    x = 4 + 40 * 10;
    for (unsigned nIcon : {147u, 148u, 149u, 150u}) {
        dc.drawPixmap(x, 4, shell::StatusIcon(nIcon, 1));
        DrawDoubled(dc, x, 24, shell::StatusIcon(nIcon, 2));
        x += 40;
    }
    dc.end();
    return sheet.save(QDir(g_strOut).filePath(QStringLiteral("00-icons.png")));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: shell_screenshots OUTPUT_FOLDER SAMPLE.tavo\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir places;
    setenv("XDG_CONFIG_HOME", places.path().toLocal8Bit().constData(), 1);
    // Recovery copies of this run only: one the user's program left is never
    // offered here.
    setenv("XDG_STATE_HOME", places.path().toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);
    g_strOut = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_strOut);
    platform::CMessageRecorder messages; // a picture run answers every question with OK
    CQtTimerHost timers;
    shell::RegisterGridPages();
    shell::RegisterGraphsPage();
    CApp theApp;
    theApp.m_bShowWindow = false;
    theApp.m_bRegisterDocumentType = false;
    theApp.SetProfile(
        CreateRegistryProfile(places.filePath(QStringLiteral("registry")).toStdString(), "V", "L"));
    if (!theApp.InitInstance("/opt/tavo/bin/tavo", {}))
        return 1;
    CMainFrame& frame = *theApp.GetMainWnd();
    frame.setMinimumSize(0, 0);
    frame.setGeometry(0, 24, 1280, 776);
    frame.show();
    bool bOk = SaveIconSheet();
    bOk = Save(frame, "01-new-document") && bOk;

    bOk = frame.OpenDocumentFile(QString::fromLocal8Bit(argv[2])) && bOk;
    bOk = Save(frame, "02-sample-opened") && bOk;

    QMenu* pFile = frame.menuBar()->actions()[0]->menu();
    pFile->popup(frame.mapToGlobal(
        frame.menuBar()->actionGeometry(frame.menuBar()->actions()[0]).bottomLeft()));
    bOk = Save(frame, "03-file-menu", pFile) && bOk;
    pFile->hide();

    CSystemTitleDlg dlg(&frame);
    dlg.SetTitle(theApp.m_doc.m_system.m_szTitle);
    dlg.show();
    dlg.move(frame.geometry().center() - QPoint(dlg.width() / 2, dlg.height() / 2));
    bOk = Save(frame, "04-title-dialog", &dlg) && bOk;
    dlg.hide();

    // The sample's run, then a long one caught while it works.
    frame.ExecuteCommand(32771);
    theApp.m_doc.m_system.PollRunDone(60000);
    Pump(1200);
    frame.ExecuteCommand(32788); // the log stays up for the picture
    bOk = Save(frame, "05-after-run") && bOk;
    frame.ExecuteCommand(32788);
    frame.GetLeftView().setCurrentItem(frame.GetLeftView().topLevelItem(0)->child(4));
    bOk = Save(frame, "06-graphs") && bOk;
    frame.GetLeftView().setCurrentItem(frame.GetLeftView().topLevelItem(0)->child(3));
    bOk = Save(frame, "06-concentrations") && bOk;
    {
        CExportResultsDlg exportDlg(&frame);
        exportDlg.SetChoice(EXPORT_XLSX, EXPORT_ALL);
        exportDlg.show();
        exportDlg.move(frame.geometry().center() -
                       QPoint(exportDlg.width() / 2, exportDlg.height() / 2));
        bOk = Save(frame, "06-export-dialog", &exportDlg) && bOk;
    }
    frame.GetLeftView().setCurrentItem(frame.GetLeftView().topLevelItem(0));

    frame.ExecuteCommand(57600);
    shelltest::BuildLongRun(theApp.m_doc.m_system);
    theApp.m_doc.SetModifiedFlag(1);
    frame.GetInfoView().Refill();
    frame.GetLeftView().UpdateRootText();
    frame.ExecuteCommand(32771);
    Pump(1500);
    bOk = Save(frame, "07-during-run") && bOk;
    frame.ExecuteCommand(32787);
    Pump(1200);
    bOk = Save(frame, "08-stopped") && bOk;
    theApp.m_doc.SetModifiedFlag(0);

    // A run with a point that cannot be solved (a negative total the check
    // before a run would have named): the note, the open log, the mark.
    frame.OpenDocumentFile(QString::fromLocal8Bit(argv[2]));
    {
        CSystem& s = theApp.m_doc.m_system;
        s.m_nFlags &= ~SF_TITRATION;
        s.m_pPlan[2 * s.m_nComponents + 1] = -0.001;
        theApp.m_doc.StartCalculation();
        s.PollRunDone(60000);
        Pump(1200);
        frame.GetLeftView().setCurrentItem(frame.GetLeftView().topLevelItem(0)->child(3));
        bOk = Save(frame, "09-failed-point") && bOk;
        frame.GetLeftView().setCurrentItem(frame.GetLeftView().topLevelItem(0));
        frame.GetLogWnd().hide();
        theApp.m_doc.SetModifiedFlag(0);
    }

    // Every view of every sample beside the given one, after its calculation.
    const QFileInfo sample(QString::fromLocal8Bit(argv[2]));
    const QStringList samples =
        sample.dir().entryList({QStringLiteral("*.tavo")}, QDir::Files, QDir::Name);
    for (const QString& strName : samples) {
        if (!frame.OpenDocumentFile(sample.dir().filePath(strName))) {
            bOk = false;
            continue;
        }
        frame.ExecuteCommand(32771);
        theApp.m_doc.m_system.PollRunDone(60000);
        Pump(1200); // the completion timer
        QTreeWidgetItem* pRoot = frame.GetLeftView().topLevelItem(0);
        for (int k = 0; k <= pRoot->childCount(); ++k) {
            frame.GetLeftView().setCurrentItem(k == 0 ? pRoot : pRoot->child(k - 1));
            const QString strShot =
                QStringLiteral("20-%1-%2").arg(QFileInfo(strName).completeBaseName()).arg(k);
            bOk = Save(frame, strShot.toLatin1().constData()) && bOk;
        }
    }
    return bOk ? 0 : 1;
}
