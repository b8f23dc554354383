#include "shell/RecoveryKeeper.h"

#include "model/Doc.h"
#include "model/RecoveryCopy.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "shell/MainFrame.h"

#include <QFileInfo>
#include <QTimer>

std::string RecoveryDocumentName(const CDoc& doc) {
    if (doc.GetPathName().empty())
        return res::LoadStrUtf8(res::IDS_UNTITLED);
    return QFileInfo(QString::fromStdString(doc.GetPathName())).fileName().toStdString();
}

CRecoveryKeeper::CRecoveryKeeper(CMainFrame& frame, CRecoveryCopy& copy, int nIntervalMs)
    : QObject(&frame), m_doc(frame.GetDocument()), m_copy(copy), m_pTimer(new QTimer(this)) {
    m_pTimer->setInterval(nIntervalMs);
    connect(m_pTimer, &QTimer::timeout, this, &CRecoveryKeeper::Update);
    // Saved, opened or new: the copy of what was there is no longer wanted.
    connect(&frame, &CMainFrame::DocumentChanged, this, [this] {
        if (!m_doc.IsModified())
            m_copy.Remove();
    });
    m_pTimer->start();
}

bool CRecoveryKeeper::Update() {
    if (!m_doc.IsModified()) {
        m_copy.Remove();
        return false;
    }
    // In buffer mode a run holds the system with a component taken out.
    if (m_doc.IsCalculating())
        return m_copy.Exists();
    return m_copy.Write(m_doc, RecoveryDocumentName(m_doc));
}
