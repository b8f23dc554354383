#include "shell/UndoCommands.h"

#include "model/Doc.h"
#include "platform/Profile.h"
#include "resources/CommandIds.h"
#include "resources/FixedTexts.h"
#include "shell/MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace shell {

namespace {

// Qt gives every writable line edit the undo keys, even with nothing to undo
// in it; the document's undo then gets them instead.
class CUndoKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
        if (pEvent->type() != QEvent::ShortcutOverride)
            return false;
        auto* pEdit = qobject_cast<QLineEdit*>(pWatched);
        if (pEdit == nullptr)
            return false;
        auto* pKey = static_cast<QKeyEvent*>(pEvent);
        const bool bUndo = pKey->matches(QKeySequence::Undo);
        const bool bRedo = pKey->matches(QKeySequence::Redo) ||
                           pKey->keyCombination() == QKeyCombination(Qt::CTRL | Qt::Key_Y);
        if ((bUndo && !pEdit->isUndoAvailable()) || (bRedo && !pEdit->isRedoAvailable())) {
            pEvent->ignore(); // not for the edit box: the window's shortcut takes it
            return true;
        }
        return false;
    }
};

// The caption "&Отменить вставку блока\tCtrl+Z" and the tooltip "Отменить
// вставку блока" of the step next in line.
void NameStep(QAction* pAction, const char* pszCommand, const char* pszStep, const char* pszKey) {
    if (pAction == nullptr)
        return;
    QString strText = QString::fromUtf8(pszCommand);
    if (pszStep != nullptr)
        strText += QLatin1Char(' ') + QString::fromUtf8(pszStep);
    pAction->setText(strText + QLatin1Char('\t') + QLatin1String(pszKey));
    QString strTip = strText;
    pAction->setToolTip(strTip.remove(QLatin1Char('&')));
}

} // namespace

void InstallUndoCommands(CMainFrame& frame, CDoc& doc) {
    qApp->installEventFilter(new CUndoKeyFilter(&frame));
    frame.SetCommandHandler(res::ID_EDIT_UNDO, [&doc] { doc.Undo(); });
    frame.SetCommandHandler(res::ID_EDIT_REDO, [&doc] { doc.Redo(); });
    // As an update handler of the framework would, the state also names the step.
    frame.SetCommandUpdate(res::ID_EDIT_UNDO, [&frame, &doc] {
        NameStep(frame.GetAction(res::ID_EDIT_UNDO), res::TXT_UNDO_MENU, doc.GetUndoName(),
                 "Ctrl+Z");
        return CCommandState{doc.CanUndo() && !doc.IsCalculating(), false};
    });
    frame.SetCommandUpdate(res::ID_EDIT_REDO, [&frame, &doc] {
        NameStep(frame.GetAction(res::ID_EDIT_REDO), res::TXT_REDO_MENU, doc.GetRedoName(),
                 "Ctrl+Y");
        return CCommandState{doc.CanRedo() && !doc.IsCalculating(), false};
    });
}

void ApplyUndoMemorySetting(IProfileStore& profile, CDoc& doc) {
    bool bOk = false;
    const qulonglong nMegabytes =
        QString::fromStdString(profile.GetProfileString("Settings", "UndoMemoryMB", ""))
            .toULongLong(&bOk);
    // Up to a terabyte: beyond it the bound means nothing.
    const bool bUsable = bOk && nMegabytes >= 1 && nMegabytes <= (qulonglong(1) << 20);
    doc.GetUndoStack().SetLimit(bUsable ? static_cast<size_t>(nMegabytes) << 20
                                        : CUndoStack::DEFAULT_LIMIT);
}

} // namespace shell
