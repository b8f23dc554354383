// Driving modal dialogs from a test: the action runs once the dialog that
// exec() opened is the active modal widget, as a user would act on it.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

/// Arms fnAct to run on the next modal dialog that opens (within 5 s); the
/// dialog is rejected if fnAct leaves it open, so a test never hangs. The
/// flag returned turns true once fnAct has run.
inline std::shared_ptr<bool> WhenModal(std::function<void(QDialog*)> fnAct) {
    auto pTimer = std::make_shared<QElapsedTimer>();
    pTimer->start();
    auto pRan = std::make_shared<bool>(false);
    auto pPoll = std::make_shared<std::function<void()>>();
    *pPoll = [fnAct, pTimer, pPoll, pRan] {
        auto* pDlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (pDlg == nullptr || !pDlg->isVisible()) {
            if (pTimer->elapsed() < 5000)
                QTimer::singleShot(10, *pPoll);
            return;
        }
        *pRan = true;
        fnAct(pDlg);
        if (pDlg->isVisible())
            pDlg->reject();
        *pPoll = nullptr; // ends the self-reference
    };
    QTimer::singleShot(0, *pPoll);
    return pRan;
}

/// Clicks a check box on its box, where a user clicks it.
inline void ClickCheckBox(QWidget* pCheck) {
    QTest::mouseClick(pCheck, Qt::LeftButton, {}, QPoint(8, pCheck->height() / 2));
}
