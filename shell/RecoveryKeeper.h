// Keeps the recovery copy of the main window's document current: written
// every few minutes while there are unsaved changes (never while a
// calculation holds the system), and before a plug-in command; removed once
// the document is saved, replaced or discarded.
#pragma once

#include <QObject>

class CDoc;
class CMainFrame;
class CRecoveryCopy;
class QTimer;

class CRecoveryKeeper : public QObject {
    Q_OBJECT
public:
    /// A child of frame; copy must outlive it.
    CRecoveryKeeper(CMainFrame& frame, CRecoveryCopy& copy, int nIntervalMs = kDefaultIntervalMs);

    static constexpr int kDefaultIntervalMs = 2 * 60 * 1000;

    /// Writes the copy now when the document has unsaved changes and no
    /// calculation runs; removes it when there are none. True when a copy
    /// of the present document is there afterwards.
    bool Update();
    QTimer& GetTimer() const { return *m_pTimer; }

private:
    CDoc& m_doc;
    CRecoveryCopy& m_copy;
    QTimer* m_pTimer;
};

/// The name the window title gives doc (UTF-8): its file name, or the
/// untitled name of a new document.
std::string RecoveryDocumentName(const CDoc& doc);
