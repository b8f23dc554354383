// Helpers of the view tests: a shown view with the focus, real key and
// mouse events, and answers to modal dialogs.
#pragma once

#include "../GridTestUtil.h"

#include "views/ui/FormBaseView.h"
#include "views/ui/GridWidget.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace viewtest {

/// Shows w as a window of its own and waits until it can take the focus.
inline void ShowActive(QWidget& w) {
    w.resize(700, 400);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

/// Makes grid cell (nRow, nCol) current with a click, as the user does.
inline void ClickCell(CFormBaseView& view, int nRow, int nCol) {
    CGridWidget* pGrid = view.GetGrid();
    const QModelIndex index = pGrid->model()->index(nRow - 1, nCol - 1);
    pGrid->scrollTo(index);
    QTest::mouseClick(pGrid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      pGrid->visualRect(index).center());
}

/// Types strText into the grid at its current cell and presses Enter.
inline void TypeIntoCell(CFormBaseView& view, const QString& strText) {
    QTest::keyClicks(view.GetGrid(), strText.left(1));
    QTest::keyClicks(view.GetEdit(), strText.mid(1));
    QTest::keyClick(view.GetEdit(), Qt::Key_Return);
}

/// Runs fnAnswer on the next modal dialog of type D once it is shown; a
/// dialog still open afterwards is cancelled so that no test can hang.
template <class D> void WhenModal(std::function<void(D&)> fnAnswer) {
    // The pending timer holds the attempt; the attempt itself only a weak
    // reference, so that it is freed once the last timer has run.
    auto pTry = std::make_shared<std::function<void(int)>>();
    std::weak_ptr<std::function<void(int)>> pWeak = pTry;
    *pTry = [fnAnswer, pWeak](int nLeft) {
        auto* pDlg = qobject_cast<D*>(QApplication::activeModalWidget());
        if (pDlg == nullptr) {
            if (nLeft > 0)
                QTimer::singleShot(10, [pTry = pWeak.lock(), nLeft] { (*pTry)(nLeft - 1); });
            else
                ADD_FAILURE() << "no modal dialog of the expected type";
            return;
        }
        fnAnswer(*pDlg);
        if (pDlg->isVisible())
            pDlg->reject();
    };
    QTimer::singleShot(0, [pTry] { (*pTry)(200); });
}

/// Triggers view command nId through its "Операции" menu, as a click would.
inline void RunMenuCommand(CFormBaseView& view, unsigned nId) {
    QMenu* pMenu = view.GetOperationsMenu();
    ASSERT_NE(pMenu, nullptr);
    emit pMenu->aboutToShow();
    for (QAction* pAction : pMenu->actions())
        if (!pAction->isSeparator() && pAction->data().toUInt() == nId) {
            ASSERT_TRUE(pAction->isEnabled()) << nId;
            pAction->trigger();
            return;
        }
    FAIL() << "no command " << nId;
}

inline QString CellText(CFormBaseView& view, int nRow, int nCol) {
    return view.GetGrid()->model()->index(nRow - 1, nCol - 1).data().toString();
}

} // namespace viewtest
