// Print, print preview and printer setup: the visible view on Qt's printer;
// a grid view prints its whole table, page after page.
#include "shell/MainFrame.h"

#include "platform/CodePage.h"
#include "resources/CommandIds.h"
#include "shell/CommandTarget.h"
#include "shell/GridPrint.h"
#include "shell/LeftView.h"
#include "views/ui/FormBaseView.h"

#include <QDate>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

// Tries three ways of printing in turn: a grid view as a table, a view that implements
// IPrintableView by its own Print, and another widget as a scaled picture of itself. A null pView
// prints nothing.
void shell::RenderPrintout(QPrinter& printer, QWidget* pView) {
    if (pView == nullptr)
        return;
    if (const auto* pGridView = qobject_cast<const CFormBaseView*>(pView)) {
        // PrintGrid is given the printer itself, so this branch returns before a painter is opened
        // here; a paint device accepts one active painter at a time.
        const CGridModel& model = pGridView->GetModel();
        PrintGrid(printer, model,
                  QString::fromStdString(platform::Cp1251ToUtf8(model.GetDoc().m_system.m_szTitle)),
                  pView->property("nodeName").toString(),
                  QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        return;
    }
    QPainter dc(&printer);
    // The printable area in device pixels. Only its size is used, because the painter's origin
    // already lies at the corner of that area.
    const QRect rcPage = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRect rcDraw(0, 0, rcPage.width(), rcPage.height());
    if (auto* pPrintable = dynamic_cast<shell::IPrintableView*>(pView)) {
        pPrintable->Print(dc, rcDraw);
        return;
    }
    const QSize size = pView->size();
    // An empty widget would make the divisions below divide by zero.
    if (size.isEmpty())
        return;
    // The smaller ratio keeps the proportions and fits both sides: a 1000 x 500 widget on a 4000 x
    // 6000 area gives min(4, 12) = 4 and prints 4000 x 2000.
    const qreal dScale =
        std::min(rcDraw.width() / qreal(size.width()), rcDraw.height() / qreal(size.height()));
    dc.scale(dScale, dScale);
    // DrawChildren alone leaves out the widget's own window background.
    pView->render(&dc, QPoint(), QRegion(), QWidget::DrawChildren);
}

std::span<const CMainFrame::CFrameCommand> CMainFrame::PrintCommands() {
    static constexpr CFrameCommand kCommands[] = {
        {res::ID_FILE_PRINT, [](CMainFrame& frame) { frame.PrintView(false); }},
        {res::ID_FILE_PRINT_PREVIEW, [](CMainFrame& frame) { frame.PrintView(true); }},
        {res::ID_FILE_PRINT_SETUP, [](CMainFrame& frame) { frame.PrinterSetup(); }},
    };
    return kCommands;
}

// The printer is created at first use and shared with PrinterSetup, so a page setup made there
// holds for later previews and prints.
void CMainFrame::PrintView(bool bPreview) {
    if (!m_pPrinter)
        m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QWidget* pView = m_pLeftView->GetView(m_pLeftView->GetShownView());
    if (bPreview) {
        QPrintPreviewDialog dlg(m_pPrinter.get(), this);
        // The preview asks for its pages again when its settings change, so the rendering sits in
        // the handler rather than being done once beforehand.
        connect(&dlg, &QPrintPreviewDialog::paintRequested, this,
                [pView](QPrinter* pPrinter) { shell::RenderPrintout(*pPrinter, pView); });
        dlg.exec();
        return;
    }
    QPrintDialog dlg(m_pPrinter.get(), this);
    if (dlg.exec() == QDialog::Accepted)
        shell::RenderPrintout(*m_pPrinter, pView);
}

void CMainFrame::PrinterSetup() {
    if (!m_pPrinter)
        m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPageSetupDialog dlg(m_pPrinter.get(), this);
    // The result is not needed: on acceptance the dialog stores the settings in the printer
    // itself.
    dlg.exec();
}

// Prints without dialogs on a printer of its own, so the settings kept in m_pPrinter play no part.
// True means that the printer was valid, even if there was no view to print.
bool CMainFrame::PrintDirect(const QString& strPrinter) {
    QPrinter printer(QPrinter::HighResolution);
    // Qt takes an empty name as a request for PDF output, so the printer chosen at construction is
    // left alone then.
    if (!strPrinter.isEmpty())
        printer.setPrinterName(strPrinter);
    if (!printer.isValid())
        return false;
    shell::RenderPrintout(printer, m_pLeftView->GetView(m_pLeftView->GetShownView()));
    return true;
}
