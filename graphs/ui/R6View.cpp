/*
 * Turns menu commands into changes of the document's graph settings, of the view's style and of
 * the graph window. OnCommand asks GetCommandState whether an id is known and enabled, runs the
 * handler and then refreshes the menu. Dialogs whose result is stored in the document run inside
 * EditGraphSettings, which makes them one document step; the style lives in m_style and is saved
 * to the profile by SetGraphStyle. The graph window exists only after OnInitialUpdate, so handlers
 * that may run earlier test m_pGraph.
 */
#include "graphs/ui/R6View.h"

#include "graphs/ui/ChangeColorDlg.h"
#include "graphs/FirstGraph.h"
#include "graphs/GapSeries.h"
#include "graphs/ui/GraphEdit.h"
#include "graphs/ui/GraphSave.h"
#include "graphs/GraphSeries.h"
#include "graphs/ui/GraphSizeDlg.h"
#include "graphs/ui/GraphStyleProfile.h"
#include "graphs/ui/GraphWnd.h"
#include "platform/CodePage.h"
#include "platform/MessageSink.h"
#include "resources/CommandIds.h"
#include "resources/FixedTexts.h"
#include "resources/MenuTable.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QAction>
#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QResizeEvent>

namespace {

constexpr int kGraphDpi = 96;             // logical resolution of graph layouts

QString Utf8(const std::string& str) {
    return QString::fromStdString(str);
}

} // namespace

CR6View::CR6View(CDoc& doc, QWidget* pParent)
    : QWidget(pParent), m_doc(doc), m_style(LoadGraphStyle()) {
    setWindowTitle(Utf8(res::LoadStrUtf8(res::IDS_GRAPHS_WINDOW)));
    setAutoFillBackground(true);
    BuildMenu();
}

CR6View::~CR6View() {
    // The menu was created without a parent, so Qt's object tree does not free it; its actions go
    // with it.
    delete m_pMenu;
}

// Stores each command id as the action's data, which FindAction and UpdateCommands later read to
// tell the actions apart.
void CR6View::BuildMenu() {
    const std::string& strTitle = res::LoadStrUtf8(res::IDS_OPERATIONS_MENU);
    m_pMenu = new QMenu(strTitle.empty() ? QString::fromUtf8(res::TXT_OPERATIONS_FALLBACK)
                                         : Utf8(strTitle));
    bool bInPopup = false;
    for (const res::MenuEntry& e : res::GetMenu(res::IDR_GRAPH_MENU)) {
        if (e.kind == res::MK_POPUP) {
            if (bInPopup)
                break; // only the first submenu is the view's menu
            bInPopup = true;
        } else if (e.kind == res::MK_SEPARATOR) {
            m_pMenu->addSeparator();
        } else if (e.kind == res::MK_ITEM) {
            QAction* pAction = m_pMenu->addAction(QString::fromUtf8(e.pszUtf8));
            pAction->setData(e.nId);
        }
    }
    // Beyond the copies: a graph for a paper goes to a file or the printer.
    m_pMenu->addSeparator();
    m_pMenu->addAction(QString::fromUtf8(res::TXT_GRAPH_SAVE_MENU))->setData(res::ID_GRAPH_SAVE);
    m_pMenu->addAction(QString::fromUtf8(res::TXT_GRAPH_PRINT_MENU))->setData(res::ID_FILE_PRINT);
    // The look, kept in the profile for every document.
    m_pMenu->addSeparator();
    m_pMenu->addAction(QString::fromUtf8(res::TXT_GRAPH_STYLE_MENU))
        ->setData(res::ID_GRAPH_STYLE_PUB);
    m_pMenu->addAction(QString::fromUtf8(res::TXT_GRAPH_GRID_MENU))->setData(res::ID_GRAPH_GRID);
    m_pMenu->addAction(QString::fromUtf8(res::TXT_GRAPH_MARKERS_MENU))
        ->setData(res::ID_GRAPH_MARKERS);
    m_pMenu->addAction(QString::fromUtf8(res::TXT_GRAPH_PH_MENU))->setData(res::ID_GRAPH_PH);
    m_pMenu->addAction(QString::fromUtf8(res::TXT_GRAPH_TITLE_MENU))->setData(res::ID_GRAPH_TITLE);
    // One pass over the finished menu gives the table's items and the ones added above the same
    // treatment: check mark, prompt and connection.
    for (QAction* pAction : m_pMenu->actions()) {
        const unsigned nId = pAction->data().toUInt();
        // The range test makes checkable whatever is numbered from ID_GRAPH_STYLE_PUB to
        // ID_GRAPH_MARKERS, so renumbering the style commands changes which of them can show a
        // mark.
        if (nId == res::ID_GRAPH_LOG || nId == res::ID_GRAPH_FRACTION || nId == res::ID_GRAPH_SUM ||
            (nId >= res::ID_GRAPH_STYLE_PUB && nId <= res::ID_GRAPH_MARKERS))
            pAction->setCheckable(true);
        if (pAction->isSeparator())
            continue;
        // The status-bar prompt: the first line of the command's string.
        const QString strPrompt = Utf8(res::LoadStrUtf8(nId));
        if (!strPrompt.isEmpty())
            pAction->setStatusTip(strPrompt.section(QLatin1Char('\n'), 0, 0));
        // nId is captured by value because it ends with this pass of the loop, long before a
        // click.
        connect(pAction, &QAction::triggered, this, [this, nId] { OnCommand(nId); });
    }
    connect(m_pMenu, &QMenu::aboutToShow, this, [this] { UpdateCommands(); });
    UpdateCommands();
}

QAction* CR6View::FindAction(unsigned nId) const {
    for (QAction* pAction : m_pMenu->actions())
        if (!pAction->isSeparator() && pAction->data().toUInt() == nId)
            return pAction;
    return nullptr;
}

void CR6View::OnDocHint(uint32_t nHint, IDocView*) {
    // Results that an undo brought back are no new calculation.
    if ((nHint & HINT_RESULTS) != 0 && (nHint & HINT_UNDO) == 0)
        ChooseFirstGraphIfUnchosen();
    // Hints may arrive before OnInitialUpdate has made the window.
    if ((nHint & UPDATE_MASK) != 0 && m_pGraph != nullptr)
        m_pGraph->update();
}

void CR6View::ChooseFirstGraphIfUnchosen() {
    // The classic style keeps its empty frame; the publication style never
    // ends a first run in empty axes.
    CGraphics& g = m_doc.m_graphics;
    // The order matters: m_pSystem is tested before it is used, and ChooseFirstGraph, which acts
    // on g, is called only when the style and the results allow it. When it returns false nothing
    // is recalculated.
    if (m_style.IsClassic() || g.m_pSystem == nullptr || !g.m_pSystem->m_bResultsValid ||
        !ChooseFirstGraph(g))
        return;
    g.RecalcY(GraphMask(GK_FRACTION));
    g.RecalcX(GraphMask(GK_FRACTION));
    // The program's own choice, made again after any first run: the user
    // changed nothing, so closing asks no save question. A later save keeps it.
}

// m_style has to be set first, since the calls below read it. The last one matters when the
// classic style is switched off while valid results exist: a first graph may now be chosen without
// a new calculation.
void CR6View::SetGraphStyle(const GraphStyle& style) {
    m_style = style;
    SaveGraphStyle(m_style);
    ApplyStyle();
    ChooseFirstGraphIfUnchosen();
}

void CR6View::ApplyStyle() {
    if (m_pGraph == nullptr)
        return;
    // The title is cleared in a copy, so m_style keeps the user's choice for SaveGraphAs and
    // OnPrint.
    GraphStyle styleWindow = m_style;
    styleWindow.m_bTitle = false; // the window's caption names the system already
    m_pGraph->SetGraphStyle(styleWindow);
}

// Flips one option in a copy of the style and passes it to SetGraphStyle, so that storing, saving
// and redrawing happen in one place.
void CR6View::OnStyleCommand(unsigned nId) {
    GraphStyle style = m_style;
    switch (nId) {
    case res::ID_GRAPH_STYLE_PUB:
        style.m_nStyle = style.IsClassic() ? GS_PUBLICATION : GS_CLASSIC;
        break;
    case res::ID_GRAPH_GRID:
        style.m_bGrid = !style.m_bGrid;
        break;
    case res::ID_GRAPH_PH:
        style.m_bPH = !style.m_bPH;
        break;
    case res::ID_GRAPH_TITLE:
        style.m_bTitle = !style.m_bTitle;
        break;
    case res::ID_GRAPH_MARKERS:
        style.m_bMarkers = !style.m_bMarkers;
        break;
    }
    SetGraphStyle(style);
}

// Can run again for another document: the window is made once and kept, while the limits and the
// graphics pointer are set on each call.
void CR6View::OnInitialUpdate() {
    if (m_pGraph == nullptr) {
        m_pGraph = new CGraphWnd(this);
        // The position counts, the size does not: LayoutGraph reads the margin back from pos() and
        // replaces the 45 by 45, so this has to come before it.
        m_pGraph->setGeometry(GRAPH_MARGIN, GRAPH_MARGIN, 45, 45);
        m_pGraph->installEventFilter(this);
        m_pGraph->show();
        LayoutGraph();
        ApplyStyle();
    }
    // A new document starts from the default graph font, as from the
    // default graph settings; axis limits were the previous document's.
    if (m_doc.GetPathName().empty())
        m_pGraph->SetGraphFont(DefaultGraphFont());
    for (auto& aKind : m_style.m_aLimits)
        aKind[0] = aKind[1] = GraphAxisLimits();
    // The limits in m_style were just cleared, so the window has to be given the style again, even
    // when it was created a moment ago.
    ApplyStyle();
    m_pGraph->SetGraphics(&m_doc.m_graphics);
    m_pGraph->update();
}

// Keeps the window's top left corner and uses its x as the margin on the right and at the bottom.
// A view of 400 by 300 with the corner at 5, 5 gives 400 - 10 = 390 by 300 - 5 - 5 = 290. A view
// narrower than both margins gives 0 instead of a negative width. Resize events that come before
// the window exists do nothing here.
void CR6View::LayoutGraph() {
    if (m_pGraph == nullptr)
        return;
    const QPoint pt = m_pGraph->pos();
    m_pGraph->resize(std::max(0, width() - 2 * pt.x()), std::max(0, height() - pt.y() - pt.x()));
}

void CR6View::resizeEvent(QResizeEvent* pEvent) {
    QWidget::resizeEvent(pEvent);
    LayoutGraph();
}

// Opens the menu on a right press in the graph window. The event is not consumed, so the graph
// window still gets the press.
bool CR6View::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched == m_pGraph && pEvent->type() == QEvent::MouseButtonPress) {
        auto* pMouse = static_cast<QMouseEvent*>(pEvent);
        // The mouse position is relative to the graph window, while ShowContextMenu expects view
        // coordinates.
        if (pMouse->button() == Qt::RightButton)
            ShowContextMenu(m_pGraph->mapTo(this, pMouse->position().toPoint()));
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

void CR6View::ShowContextMenu(const QPoint& ptView) {
    UpdateCommands();
    // popup returns at once; the chosen command arrives later through the triggered signal.
    m_pMenu->popup(mapToGlobal(ptView));
}

// True when the current kind has complete series: valid results and valid X and Y. The kind is
// checked against GK_SUM before GetKindView is asked about it.
bool CR6View::CanCopy() const {
    const CGraphics& g = m_doc.m_graphics;
    if (g.m_pSystem == nullptr || !g.m_pSystem->m_bResultsValid || g.GetKind() > GK_SUM)
        return false;
    const GraphKindView v = GetKindView(g, g.GetKind());
    return v.bXValid && v.bYValid;
}

// Accepts whatever CanCopy accepts. Beyond that, the publication style needs only a valid X,
// provided the Y series can be computed with gaps.
bool CR6View::CanDraw() const {
    if (CanCopy())
        return true;
    const CGraphics& g = m_doc.m_graphics;
    if (m_style.IsClassic() || g.m_pSystem == nullptr || !g.m_pSystem->m_bResultsValid ||
        g.GetKind() > GK_SUM || !GetKindView(g, g.GetKind()).bXValid)
        return false;
    // Only the return value matters here; the computed series is thrown away.
    std::vector<double> aGaps;
    return ComputeSeriesWithGaps(g, g.GetKind(), aGaps);
}

// Sets both outputs on every path, also when it returns false, so callers may use them without
// looking at the result.
bool CR6View::GetCommandState(unsigned nId, bool& bEnabled, bool& bChecked) const {
    const uint32_t nKind = m_doc.m_graphics.GetKind();
    bEnabled = true;
    bChecked = false;
    switch (nId) {
    case res::ID_GRAPH_LOG:
    case res::ID_GRAPH_FRACTION:
    case res::ID_GRAPH_SUM:
        // The graph kind is the id's distance from ID_GRAPH_LOG, so these ids must stay
        // consecutive and in the order of the kinds: ID_GRAPH_LOG + 2 is checked when the kind is
        // 2. OnCommand relies on the same rule.
        bChecked = nKind == nId - res::ID_GRAPH_LOG;
        return true;
    case res::ID_GRAPH_AXIS_X:
    case res::ID_GRAPH_COLORS:
    case res::ID_GRAPH_FONT:
        return true;
    case res::ID_GRAPH_STYLE_PUB:
        bChecked = !m_style.IsClassic();
        return true;
    case res::ID_GRAPH_GRID:
    case res::ID_GRAPH_MARKERS:
    case res::ID_GRAPH_PH:
    case res::ID_GRAPH_TITLE:
        // Options of the publication style only.
        bEnabled = !m_style.IsClassic();
        // The mark shows the stored option even while the classic style has it greyed out, so the
        // choice is still visible and returns with the publication style.
        bChecked = nId == res::ID_GRAPH_GRID      ? m_style.m_bGrid
                   : nId == res::ID_GRAPH_MARKERS ? m_style.m_bMarkers
                   : nId == res::ID_GRAPH_PH      ? m_style.m_bPH
                                                  : m_style.m_bTitle;
        return true;
    case res::ID_COPY_TEXT:
        bEnabled = CanCopy(); // the text is the series themselves
        return true;
    case res::ID_EDIT_COPY:
    case res::ID_COPY_BITMAP:
    case res::ID_GRAPH_SAVE:
    case res::ID_FILE_PRINT:
        bEnabled = CanDraw();
        return true;
    default:
        // UpdateCommands ignores the return value, so this is what greys out menu items the view
        // does not handle.
        bEnabled = false;
        return false;
    }
}

void CR6View::UpdateCommands() {
    for (QAction* pAction : m_pMenu->actions()) {
        if (pAction->isSeparator())
            continue;
        bool bEnabled = false, bChecked = false;
        GetCommandState(pAction->data().toUInt(), bEnabled, bChecked);
        pAction->setEnabled(bEnabled);
        // setChecked emits toggled but not triggered, so refreshing the marks cannot run a
        // command.
        if (pAction->isCheckable())
            pAction->setChecked(bChecked);
    }
}

// Checks the state again instead of relying on the menu, because the host can route commands here
// directly.
bool CR6View::OnCommand(unsigned nId) {
    bool bEnabled = false, bChecked = false;
    if (!GetCommandState(nId, bEnabled, bChecked))
        return false;
    // A known but disabled command counts as handled: nothing runs, yet the caller gets true.
    if (!bEnabled)
        return true;
    switch (nId) {
    case res::ID_GRAPH_LOG:
    case res::ID_GRAPH_FRACTION:
    case res::ID_GRAPH_SUM:
        OnGraphKind(nId - res::ID_GRAPH_LOG);
        break;
    case res::ID_GRAPH_AXIS_X:
        OnAxisX();
        break;
    case res::ID_GRAPH_COLORS:
        OnColors();
        break;
    case res::ID_GRAPH_FONT:
        OnFont();
        break;
    case res::ID_EDIT_COPY:
    case res::ID_COPY_BITMAP:
    case res::ID_COPY_TEXT:
        if (m_pGraph != nullptr)
            m_pGraph->CopyToClipboard(nId == res::ID_EDIT_COPY     ? 0
                                      : nId == res::ID_COPY_BITMAP ? 1
                                                                   : 2);
        break;
    case res::ID_GRAPH_SAVE:
        OnSaveGraph();
        break;
    case res::ID_FILE_PRINT:
        OnPrint();
        break;
    case res::ID_GRAPH_STYLE_PUB:
    case res::ID_GRAPH_GRID:
    case res::ID_GRAPH_MARKERS:
    case res::ID_GRAPH_PH:
    case res::ID_GRAPH_TITLE:
        OnStyleCommand(nId);
        break;
    }
    // Qt flips a checkable action's mark on the click, before the command runs. This puts back the
    // real state, for instance when the dialog of another graph kind was cancelled.
    UpdateCommands();
    return true;
}

// The modified flag is set inside the callback, so it belongs to the same document step as the
// change. When fnDialog returns false the flag is not touched. The window is repainted only if the
// document reports a change.
bool CR6View::EditGraphSettings(const char* pszStep, const std::function<bool()>& fnDialog) {
    // The settings are stored in the document, so it has to be saved again.
    const bool bChanged = m_doc.ChangeGraphSettings(pszStep, [&] {
        if (!fnDialog())
            return false;
        m_doc.SetModifiedFlag(MODIFIED_GRAPHS);
        return true;
    });
    if (bChanged && m_pGraph != nullptr)
        m_pGraph->update();
    return bChanged;
}

// The kind is switched before the dialog opens, because EditProperties takes it from g, and is put
// back when the dialog is cancelled. Choosing the current kind simply opens its dialog again.
void CR6View::OnGraphKind(uint32_t nKind) {
    CGraphics& g = m_doc.m_graphics;
    const uint32_t nPrevious = g.GetKind();
    EditGraphSettings(res::TXT_STEP_GRAPH, [&] {
        g.SetKind(nKind);
        if (EditProperties(g, this))
            return true;
        g.SetKind(nPrevious);
        return false;
    });
}

void CR6View::OnAxisX() {
    // The limits belong to the publication style; the classic one scales itself.
    const uint32_t nKind = m_doc.m_graphics.GetKind();
    // Besides the style, this checks that the kind is a usable index into m_aLimits.
    const bool bLimits = !m_style.IsClassic() && nKind <= GK_SUM;
    const bool bChanged = EditGraphSettings(res::TXT_STEP_GRAPH_AXIS, [&] {
        // The dialog gets pointers into m_style and so edits the limits of the current kind in
        // place; the two entries are that kind's pair.
        return bLimits ? EditAxisX(m_doc.m_graphics, this, &m_style.m_aLimits[nKind][0],
                                   &m_style.m_aLimits[nKind][1])
                       : EditAxisX(m_doc.m_graphics, this);
    });
    // The window needs the new limits. SetGraphStyle is not used, so nothing is written to the
    // profile here.
    if (bChanged)
        ApplyStyle();
}

void CR6View::OnColors() {
    EditGraphSettings(res::TXT_STEP_GRAPH_COLORS, [&] {
        CChangeColorDlg dlg(m_doc.m_graphics, this);
        return dlg.exec() == QDialog::Accepted;
    });
}

// The font is a property of the graph window, not of the document settings, so this does not go
// through EditGraphSettings and does not mark the document as modified.
void CR6View::OnFont() {
    if (m_pGraph == nullptr)
        return;
    // The graph lays out in pixels of its 96-dpi logical screen on every
    // device; the dialog speaks points.
    QFont fontStart = m_pGraph->m_fontNormal;
    // The dialog lists installed faces: it starts on the face the graph is
    // really drawn in ("Times New Roman" is matched by its metric twin).
    fontStart.setFamily(QFontInfo(fontStart).family());
    // Pixels to points at 96 dpi: 16 pixels become 16 * 72 / 96 = 12 points. pixelSize is -1 for a
    // font that was set in points, which then needs no conversion.
    if (fontStart.pixelSize() > 0)
        fontStart.setPointSizeF(fontStart.pixelSize() * 72.0 / kGraphDpi);
    bool bOk = false;
    QFont font =
        QFontDialog::getFont(&bOk, fontStart, this, QString(), QFontDialog::DontUseNativeDialog);
    if (!bOk)
        return;
    // The way back: 12 points give 12 * 96 / 72 = 16 pixels, and 10 points give 13.33, rounded to
    // 13. The lower bound of 1 is there because QFont does not accept a pixel size of 0.
    if (font.pixelSize() <= 0)
        font.setPixelSize(std::max(1, qRound(font.pointSizeF() * kGraphDpi / 72.0)));
    m_pGraph->SetGraphFont(font);
    m_pGraph->repaint();
}

bool CR6View::SaveGraphAs(const QString& strPath, QSize size) {
    if (m_pGraph == nullptr)
        return false;
    // isEmpty is also true when just one side is zero or negative; the whole size is then replaced
    // by the window's.
    if (size.isEmpty())
        size = m_pGraph->size();
    if (SaveGraphFile(strPath, GraphFileFormatOf(strPath), size, m_doc.m_graphics,
                      m_pGraph->m_fontNormal, m_pGraph->m_fontSmall, m_style))
        return true;
    platform::ShowMessage(platform::Utf8ToCp1251(res::TXT_GRAPH_SAVE_FAILED) +
                              platform::Utf8ToCp1251(strPath.toStdString()),
                          platform::MSG_ICON_EXCLAMATION);
    return false;
}

void CR6View::OnSaveGraph() {
    if (m_pGraph == nullptr)
        return;
    const QString strSvg = QStringLiteral("SVG (*.svg)"), strPng = QStringLiteral("PNG (*.png)"),
                  strPdf = QStringLiteral("PDF (*.pdf)");
    QString strStart;
    if (!m_doc.GetPathName().empty()) {
        // Proposes the document's folder and name with the last extension replaced: run.a.dat
        // gives run.a.svg. A document without a path leaves the proposal empty.
        const QFileInfo info(QString::fromStdString(m_doc.GetPathName()));
        strStart = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() +
                   QStringLiteral(".svg");
    }
    QString strFilter = strSvg;
    QString strPath = QFileDialog::getSaveFileName(
        this, QString::fromUtf8(res::TXT_GRAPH_SAVE_CAPTION), strStart,
        strSvg + QStringLiteral(";;") + strPng + QStringLiteral(";;") + strPdf, &strFilter);
    if (strPath.isEmpty())
        return;
    // An extension the program knows decides the format, whatever filter is chosen. Otherwise the
    // filter supplies one: plot with the PNG filter becomes plot.png.
    if (GraphFileFormatOf(strPath) == GFF_NONE)
        strPath += strFilter == strPng   ? QStringLiteral(".png")
                   : strFilter == strPdf ? QStringLiteral(".pdf")
                                         : QStringLiteral(".svg");
    QSize size = m_pGraph->size();
    // Only PNG asks for a size, starting from the window's; cancelling that dialog saves nothing.
    // The other formats are laid out at the window's size.
    if (GraphFileFormatOf(strPath) == GFF_PNG) {
        CGraphSizeDlg dlg(size, this);
        if (dlg.exec() != QDialog::Accepted)
            return;
        size = dlg.GetSize();
    }
    SaveGraphAs(strPath, size);
}

void CR6View::OnPrint() {
    if (m_pGraph == nullptr)
        return;
    QPrinter printer(QPrinter::HighResolution);
    // A graph is wider than high: landscape unless the user turns the page.
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dlg(&printer, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The layout size is worked out after the dialog, so that the printer and page the user chose
    // there are taken into account.
    PrintGraph(printer, PrintLayoutSize(printer, m_pGraph->size(), m_style), m_doc.m_graphics,
               m_pGraph->m_fontNormal, m_pGraph->m_fontSmall, PrintStyle(m_style));
}
