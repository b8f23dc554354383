// A document for the dialog tests, the hints it sends, and helpers that find
// a dialog's controls by their ids and drive them with real input events.
#pragma once

#include "../RunFixtures.h"

#include "model/Doc.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace calctest {

class CHintRecorder : public IDocView {
public:
    void OnDocHint(uint32_t nHint, IDocView*) override { m_aHints.push_back(nHint); }
    std::vector<uint32_t> m_aHints;
};

/// A new document whose hints are recorded.
class CDialogDoc {
public:
    CDialogDoc() {
        m_doc.OnNewDocument();
        m_doc.AddView(&m_hints);
    }
    ~CDialogDoc() {
        m_doc.StopRunningCalculation();
        m_doc.RemoveView(&m_hints);
    }
    CDialogDoc(const CDialogDoc&) = delete;
    CDialogDoc& operator=(const CDialogDoc&) = delete;

    CDoc& Doc() { return m_doc; }
    CSystem& Sys() { return m_doc.m_system; }
    const std::vector<uint32_t>& Hints() const { return m_hints.m_aHints; }

    /// Calculates the document and waits for the end of the run.
    bool Calculate() {
        if (!Sys().StartRun(nullptr))
            return false;
        while (!Sys().PollRunDone(1000)) {
        }
        return Sys().m_bResultsValid;
    }

private:
    CDoc m_doc;
    CHintRecorder m_hints;
};

/// The control of id nId (its object name) in pDialog, of type T.
template <class T> T* Control(QWidget* pDialog, unsigned nId) {
    return pDialog->findChild<T*>(QString::number(nId));
}

/// Replaces the text of a field as a user does: select all, type.
inline void Retype(QWidget* pField, const QString& strText) {
    pField->setFocus();
    QTest::keyClick(pField, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(pField, Qt::Key_Delete);
    QTest::keyClicks(pField, strText);
}

/// Types any text, letters outside ASCII included, as key presses.
inline void Type(QWidget* pField, const QString& strText) {
    for (QChar ch : strText)
        QTest::sendKeyEvent(QTest::Click, pField, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

inline void Click(QWidget* pWidget) {
    ASSERT_NE(pWidget, nullptr);
    QTest::mouseClick(pWidget, Qt::LeftButton, {}, pWidget->rect().center());
}

/// Runs fnDrive on the modal dialog that the code after this call opens,
/// once its event loop runs. A dialog that fnDrive left open is rejected, so
/// a failed test does not hang.
inline void WhenModalOpens(std::function<void(QWidget*)> fnDrive) {
    QTimer::singleShot(0, [fnDrive] {
        auto* pModal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (pModal == nullptr)
            return;
        fnDrive(pModal);
        if (pModal->isVisible())
            pModal->reject();
    });
}

inline std::string Utf8(const QString& str) {
    return str.toStdString();
}

} // namespace calctest
