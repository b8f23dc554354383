/*
 * Joins a grid model to a grid widget, an optional edit field and an operations menu. Selecting a
 * cell copies its text to the field; Enter sends the field through the model's refusal check and
 * CommitCell, and Escape restores the cell's text. Document hints refill a visible view at once
 * and leave a hidden one marked until showEvent. Commands arrive at OnCommand from the menu, and
 * derived views handle their own before passing the rest down. The grid counts headers as row and
 * column 0, while the model's edit methods count data cells from 0.
 */
#include "views/ui/FormBaseView.h"

#include "platform/HelpRequest.h"
#include "platform/MessageSink.h"
#include "platform/ProfileHooks.h"
#include "resources/CommandIds.h"
#include "resources/FixedTexts.h"
#include "resources/MenuTable.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "views/NumberFormat.h"
#include "views/ViewHooks.h"
#include "views/ui/FormatDlg.h"
#include "views/ui/GridWidget.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>

namespace {
constexpr unsigned IDS_HELP_QUESTION = 147;

// The status-bar prompt of a command: its string up to the tooltip part.
QString StatusPrompt(unsigned nId) {
    const QString str = QString::fromStdString(res::LoadStrUtf8(nId));
    return str.section(QLatin1Char('\n'), 0, 0);
}
} // namespace

CFormBaseView::CFormBaseView(CDoc& doc, std::unique_ptr<CGridModel> pModel, unsigned nMenuId,
                             QWidget* pParent)
    : QWidget(pParent), m_doc(doc), m_pModel(std::move(pModel)) {
    // Done before anything else uses the model, so that it knows which view its changes come from;
    // OnDocHint compares that source with this view.
    m_pModel->SetView(this);
    auto* pLayout = new QGridLayout(this);
    // Without an edit box m_pEdit stays null, which is why the handlers below test it before use.
    if (m_pModel->HasEditBox()) {
        m_pLabel = new QLabel(QString::fromUtf8(res::TXT_VALUE_LABEL), this);
        m_pEdit = new QLineEdit(this);
        m_pEdit->setObjectName(QStringLiteral("edit1003"));
        // Lets eventFilter take Enter and Escape before the field handles them.
        m_pEdit->installEventFilter(this);
        m_pLabel->setBuddy(m_pEdit);
        pLayout->addWidget(m_pLabel, 0, 0);
        pLayout->addWidget(m_pEdit, 0, 1);
    }
    m_pGrid = new CGridWidget(*m_pModel, this);
    m_pGrid->setObjectName(QStringLiteral("grid1004"));
    pLayout->addWidget(m_pGrid, 1, 0, 1, 2);
    pLayout->setRowStretch(1, 1);
    pLayout->setColumnStretch(1, 1);

    connect(m_pGrid, &CGridWidget::SelChange, this, [this] {
        if (m_pEdit != nullptr)
            m_pEdit->setText(QString::fromStdString(m_pGrid->GetCurrentText()));
    });
    connect(m_pGrid, &CGridWidget::KeyPressed, this, [this](const QString& strText) {
        if (m_pEdit == nullptr)
            return;
        // Typing in the grid starts a new entry: the typed text replaces the field's content, and
        // the cursor goes behind it so that the next keys append.
        m_pEdit->setText(strText);
        m_pEdit->setFocus();
        m_pEdit->setCursorPosition(static_cast<int>(strText.size()));
    });
    connect(m_pGrid, &CGridWidget::KeyDown, this, [this](int nKey, Qt::KeyboardModifiers) {
        if (nKey == Qt::Key_Menu) {
            // The popup opens slightly inside the current cell; the point is converted from the
            // grid's coordinates to this view's, as ShowPopupMenu expects.
            ShowPopupMenu(m_pGrid->mapTo(this, m_pGrid->GetCurrentCellPos() + QPoint(10, 10)));
        } else if (nKey == Qt::Key_F2 && m_pEdit != nullptr) {
            m_pEdit->setFocus();
            m_pEdit->selectAll();
        }
    });
    connect(m_pGrid, &CGridWidget::MouseDown, this, [this](Qt::MouseButton, const QPoint& pos) {
        ShowPopupMenu(m_pGrid->mapTo(this, pos));
    });
    connect(m_pGrid, &CGridWidget::CopyRequested, this, &CFormBaseView::OnEditCopy);
    connect(m_pGrid, &CGridWidget::PasteRequested, this, &CFormBaseView::OnEditPaste);

    BuildMenu(nMenuId);
    // Registered last, since a hint may call Refill, which needs the grid and the model in place.
    m_doc.AddView(this);
}

CFormBaseView::~CFormBaseView() {
    // Leaves the document first, so that no hint reaches the view while its grid is being deleted.
    m_doc.RemoveView(this);
    // The grid reads the model until it is gone; the model is a member and
    // would otherwise die before the child widgets.
    delete m_pGrid;
}

void CFormBaseView::BuildMenu(unsigned nMenuId) {
    bool bInPopup = false;
    // Flattens the table into one menu: the first popup entry is only a marker, its items are
    // added, and a second popup entry ends the loop.
    for (const res::MenuEntry& e : res::GetMenu(nMenuId)) {
        if (e.kind == res::MK_POPUP) {
            if (bInPopup)
                break; // the first submenu is the popup
            bInPopup = true;
        } else if (e.kind == res::MK_SEPARATOR) {
            m_menuOperations.addSeparator();
        } else if (e.kind == res::MK_ITEM) {
            AddMenuCommand(e.nId, QString::fromUtf8(e.pszUtf8));
        }
    }
    m_menuOperations.setTitle(QString::fromStdString(res::LoadStrUtf8(res::IDS_OPERATIONS_MENU)));
    // The states depend on focus, selection and clipboard, so they are worked out each time the
    // menu opens rather than kept up to date.
    connect(&m_menuOperations, &QMenu::aboutToShow, this, &CFormBaseView::UpdateMenuStates);
}

QAction* CFormBaseView::AddMenuCommand(unsigned nId, const QString& strText, QAction* pBefore) {
    auto* pAction = new QAction(strText, &m_menuOperations);
    // The id travels with the action; FindMenuCommand and UpdateMenuStates read it back from here.
    pAction->setData(nId);
    pAction->setStatusTip(StatusPrompt(nId));
    connect(pAction, &QAction::triggered, this, [this, nId] { OnCommand(nId); });
    // With a null pBefore, Qt appends the action at the end.
    m_menuOperations.insertAction(pBefore, pAction);
    return pAction;
}

QAction* CFormBaseView::FindMenuCommand(unsigned nId) const {
    for (QAction* pAction : m_menuOperations.actions())
        if (!pAction->isSeparator() && pAction->data().toUInt() == nId)
            return pAction;
    return nullptr;
}

void CFormBaseView::UpdateMenuStates() {
    for (QAction* pAction : m_menuOperations.actions()) {
        if (pAction->isSeparator())
            continue;
        CCommandState state;
        GetCommandState(pAction->data().toUInt(), state);
        pAction->setEnabled(state.m_bEnabled);
        // Checkable only while checked, so an unchecked command shows no empty box. This must
        // precede setChecked, which needs a checkable action.
        pAction->setCheckable(state.m_bChecked);
        pAction->setChecked(state.m_bChecked);
    }
}

std::string CFormBaseView::GetHelpKeyword() const {
    return res::LoadStrUtf8(m_pModel->GetHelpId());
}

// The format is stored under the model's class name, so views with different names keep separate
// formats. An empty entry is filled with the first format, which puts the key in the profile from
// the first start.
void CFormBaseView::OnInitialUpdate() {
    platform::CProfileHooks& hooks = platform::GetProfileHooks();
    const std::string strStored = hooks.fnGetProfile(FORMATS_SECTION, m_pModel->GetClassName());
    if (strStored.empty())
        hooks.fnWriteProfile(FORMATS_SECTION, m_pModel->GetClassName(), g_aNumberFormats[0]);
    m_pModel->SetFormat(strStored); // anything but the seven formats reads as "%g"
    Refill();
}

void CFormBaseView::Refill() {
    // Taken before Reload, which may lose the current cell.
    const CGridSel sel = m_pGrid->GetSel();
    // A refill that another view's change brings must not take what the
    // user is typing.
    const bool bTyping = m_pEdit != nullptr && m_pEdit->hasFocus();
    const QString strTyped = bTyping ? m_pEdit->text() : QString();
    const int nCursor = bTyping ? m_pEdit->cursorPosition() : 0;
    m_pGrid->GetTableModel().Reload();
    m_pGrid->FitColumnsToHeaders();
    // Stay near the cell the user was at; the grid may have shrunk.
    const int nRow = std::min(sel.m_nRow, m_pModel->GetRows() - 1);
    // Row 0 is the header: if the current row was 12 and 11 rows remain, row 10 becomes current. A
    // result below 1 means there is no data cell to select, and the edit field is emptied instead.
    const int nCol = std::min(sel.m_nCol, m_pModel->GetCols() - 1);
    if (nRow >= 1 && nCol >= 1)
        m_pGrid->SetCurrentCell(nRow, nCol);
    else if (m_pEdit != nullptr)
        m_pEdit->clear();
    // Restored last, because selecting a cell can run the SelChange handler and clear() above
    // empties the field; either would lose the unfinished entry.
    if (bTyping) {
        m_pEdit->setText(strTyped);
        m_pEdit->setCursorPosition(nCursor);
    }
}

// HINT_UNDO concerns every view, whatever its model's mask. A visible source is skipped because it
// updates its own grid after a change, while a hidden view, even the source, only notes that it is
// out of date.
void CFormBaseView::OnDocHint(uint32_t nHint, IDocView* pSource) {
    if ((nHint & (m_pModel->GetUpdateMask() | HINT_UNDO)) == 0)
        return;
    if (isVisible()) {
        m_bRefreshPending = false;
        if (pSource != this)
            Refill();
    } else {
        m_bRefreshPending = true;
    }
}

void CFormBaseView::showEvent(QShowEvent* pEvent) {
    QWidget::showEvent(pEvent);
    // Makes up for the hints that came while the view was hidden, with one refill however many
    // there were.
    if (m_bRefreshPending)
        Refill();
    m_bRefreshPending = false;
    // The view being shown puts its own menu into the menu bar, replacing the one installed
    // before.
    GetViewHooks().fnSetOperationsMenu(GetOperationsMenu());
}

bool CFormBaseView::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched == m_pEdit && pEvent->type() == QEvent::KeyPress) {
        const int nKey = static_cast<QKeyEvent*>(pEvent)->key();
        if (nKey == Qt::Key_Return || nKey == Qt::Key_Enter || nKey == Qt::Key_Escape) {
            EndEdit(nKey != Qt::Key_Escape);
            // Consumes the key, so that Enter or Escape in the field does not go on to the line
            // edit or a parent.
            return true;
        }
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

// Id 0 means the edit is allowed. Otherwise the reason and the help question form one message with
// No as default; Yes opens the help, but the result is false either way, so the caller must stop.
bool CFormBaseView::CheckRefusal(unsigned nId) {
    if (nId == 0)
        return true;
    if (platform::ShowMessage(res::LoadStr(nId) + res::LoadStr(IDS_HELP_QUESTION),
                              platform::MSG_ICON_EXCLAMATION,
                              platform::MSG_YESNO_DEFNO) == platform::MSG_IDYES)
        GetHelpForEnableEdit();
    return false;
}

void CFormBaseView::EndEdit(bool bCommit) {
    if (m_pEdit == nullptr)
        return;
    if (!bCommit) {
        // Cancelling drops the typed text and shows the cell's value again; the model is not
        // touched.
        m_pEdit->setText(QString::fromStdString(m_pGrid->GetCurrentText()));
        m_pGrid->setFocus();
        return;
    }
    const CGridSel sel = m_pGrid->GetSel();
    // The shift by one turns the grid cell into a data cell. A refusal leaves the typed text in
    // the field, so it can be committed later.
    if (!CheckRefusal(m_pModel->GetEditRefusal(sel.m_nRow - 1, sel.m_nCol - 1))) {
        m_pEdit->setFocus();
        return;
    }
    const std::string strText = CGridModel::TrimSpaces(m_pEdit->text().toStdString());
    if (m_pModel->CommitCell(sel.m_nRow - 1, sel.m_nCol - 1, strText)) {
        // The stored value, in the view's format, at once (headers included).
        m_pGrid->GetTableModel().Repaint();
        // On to the cell below, as in a spreadsheet: a column is typed in
        // with Enter after each value.
        m_pGrid->MoveDown();
        // Set here as well as in the SelChange handler, so the field shows the stored value even
        // if the move changes no selection.
        m_pEdit->setText(QString::fromStdString(m_pGrid->GetCurrentText()));
        m_pGrid->setFocus();
    } else {
        // Selected, so that what is typed next replaces the refused text.
        m_pEdit->setFocus();
        m_pEdit->selectAll();
    }
}

void CFormBaseView::GetHelpForEnableEdit() {
    // The temporary keyword lives until the end of the statement, so the pointer is valid for the
    // duration of the call.
    platform::RequestHelp(GetHelpKeyword().c_str());
}

void CFormBaseView::OnEditCopy() {
    QWidget* pFocus = QApplication::focusWidget();
    // The focus decides what is copied: the field's selected text or the grid's block. With the
    // focus elsewhere the clipboard keeps its content.
    if (m_pEdit != nullptr && pFocus == m_pEdit) {
        m_pEdit->copy();
    } else if (pFocus == m_pGrid) {
        const std::string strBlock = m_pModel->CopyBlock(m_pGrid->GetSel());
        if (const char* pszMime = m_pModel->GetCopyMimeType()) {
            // The same block is offered as plain text for other programs and under the model's own
            // type. The clipboard takes ownership of pData, so it is not deleted here.
            auto* pData = new QMimeData;
            pData->setText(QString::fromStdString(strBlock));
            pData->setData(QString::fromLatin1(pszMime), QByteArray::fromStdString(strBlock));
            QApplication::clipboard()->setMimeData(pData);
        } else {
            QApplication::clipboard()->setText(QString::fromStdString(strBlock));
        }
    }
}

void CFormBaseView::OnEditPaste() {
    QWidget* pFocus = QApplication::focusWidget();
    if (m_pEdit != nullptr && pFocus == m_pEdit)
        m_pEdit->paste();
    else if (pFocus == m_pGrid && CanPasteIntoGrid())
        PasteIntoGrid();
}

bool CFormBaseView::IsBlockPasteEnabled() const {
    CCommandState state;
    // The model must both know the command and enable it for the current selection.
    return m_pModel->GetCommandState(res::ID_PASTE_BLOCK, m_pGrid->GetSel(), state) &&
           state.m_bEnabled;
}

void CFormBaseView::PasteClipboardBlock() {
    const CGridSel sel = m_pGrid->GetSel();
    // The same check as for a typed value, made for the current cell before the clipboard is read.
    if (!CheckRefusal(m_pModel->GetEditRefusal(sel.m_nRow - 1, sel.m_nCol - 1)))
        return;
    if (m_pModel->PasteBlock(sel, QApplication::clipboard()->text().toStdString()))
        Refill();
}

void CFormBaseView::ShowPopupMenu(const QPoint& pos) {
    if (m_menuOperations.isEmpty())
        return;
    // The menu opens through aboutToShow, so its states are fresh here too.
    m_menuOperations.popup(mapToGlobal(pos));
}

void CFormBaseView::OnNumberFormat() {
    CFormatDlg dlg(QString::fromStdString(m_pModel->GetFormat()), this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_pModel->SetFormat(dlg.GetFormat().toStdString());
    // Writes the format the model now holds rather than the dialog's text, so the profile matches
    // what the grid uses.
    platform::GetProfileHooks().fnWriteProfile(FORMATS_SECTION, m_pModel->GetClassName(),
                                               m_pModel->GetFormat());
    Refill();
}

void CFormBaseView::OnCommand(unsigned nId) {
    switch (nId) {
    case res::ID_NUMBER_FORMAT:
        OnNumberFormat();
        break;
    case res::ID_EDIT_COPY:
        OnEditCopy();
        break;
    case res::ID_EDIT_PASTE:
        OnEditPaste();
        break;
    // Ids that neither a derived view nor this one handles are ignored.
    default:
        break;
    }
}

bool CFormBaseView::GetCommandState(unsigned nId, CCommandState& state) const {
    QWidget* pFocus = QApplication::focusWidget();
    const bool bInEdit = m_pEdit != nullptr && pFocus == m_pEdit;
    state = CCommandState();
    switch (nId) {
    case res::ID_EDIT_COPY:
        // The field needs selected text to copy, whereas the grid has its selection to offer as
        // soon as it has the focus.
        state.m_bEnabled = (bInEdit && m_pEdit->hasSelectedText()) || pFocus == m_pGrid;
        return true;
    case res::ID_EDIT_PASTE:
        // Paste needs text on the clipboard in both cases; in the grid CanPasteIntoGrid must agree
        // as well, the same test OnEditPaste makes.
        state.m_bEnabled = (bInEdit || (pFocus == m_pGrid && CanPasteIntoGrid())) &&
                           !QApplication::clipboard()->text().isEmpty();
        return true;
    default:
        // The other ids depend on the document and the selected cell, so the model answers for
        // them.
        return m_pModel->GetCommandState(nId, m_pGrid->GetSel(), state);
    }
}
