/*
 * Shows a message, two document icons and three lock-key indicators. The icon panes hold no state:
 * at each paint they ask the bar, which asks the document supplied by m_fnDoc, so Redraw has to be
 * called after the document's state changes. The lock keys are instead polled by a timer. The
 * message label carries either the idle text or a note about the last run.
 */
#include "shell/StatusBar.h"

#include "model/Doc.h"
#include "resources/CommandIds.h"
#include "resources/FixedTexts.h"
#include "shell/Icons.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace {

constexpr int kIconPaneWidth = 18; // the 16 x 16 icon and its border

// An owner-drawn pane: button face, then the icon its bar chooses.
class CIconPane : public QWidget {
public:
    // nPane is the number GetPaneIcon expects, counted from 1. The pane is a child of bar, so the
    // reference stays valid.
    CIconPane(const CMyStatusBar& bar, int nPane, QWidget* pParent)
        : QWidget(pParent), m_bar(bar), m_nPane(nPane) {
        setFixedSize(kIconPaneWidth, 18);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter dc(this);
        dc.fillRect(rect(), palette().button());
        const unsigned nIcon = m_bar.GetPaneIcon(m_nPane);
        if (nIcon == 0)
            return;
        // The offset of 1 centres a 16-pixel icon in the 18-pixel pane. The display scale is
        // rounded to a whole number, so 1.5 asks for the icon at scale 2.
        dc.drawPixmap(QPoint(1, 1), shell::StatusIcon(nIcon, qRound(devicePixelRatioF())));
    }

private:
    const CMyStatusBar& m_bar;
    int m_nPane;
};

// Lock-key state from the keyboard LEDs the kernel exposes; false when it
// has none (a remote or virtual display).
bool IsLockOn(const char* pszLed) {
    // Each keyboard can have its own entry, such as "input3::capslock", so the pattern matches
    // them all and one lit LED is enough.
    const QDir leds(QStringLiteral("/sys/class/leds"));
    for (const QString& strName :
         leds.entryList({QStringLiteral("*::") + QLatin1String(pszLed)}, QDir::AllEntries)) {
        QFile file(leds.filePath(strName) + QStringLiteral("/brightness"));
        // The file holds a number and a line break, hence the trimming. One that cannot be opened
        // counts as off.
        if (file.open(QIODevice::ReadOnly) && file.readAll().trimmed() != "0")
            return true;
    }
    return false;
}

} // namespace

CMyStatusBar::CMyStatusBar(QWidget* pParent) : QStatusBar(pParent) {
    m_pMessage = new QLabel(QString::fromUtf8(res::TXT_IDLE_MESSAGE), this);
    addWidget(m_pMessage, 1);
    // Index 0 holds pane 1 and index 1 holds pane 2; Redraw relies on this shift.
    for (int i = 0; i < 2; ++i) {
        m_pPanes[i] = new CIconPane(*this, i + 1, this);
        addPermanentWidget(m_pPanes[i]);
    }
    const char* const kKeys[] = {res::TXT_INDICATOR_CAPS, res::TXT_INDICATOR_NUM,
                                 res::TXT_INDICATOR_SCRL};
    for (int i = 0; i < 3; ++i) {
        m_pKeyPanes[i] = new QLabel(QString::fromUtf8(kKeys[i]), this);
        m_pKeyPanes[i]->setAlignment(Qt::AlignCenter);
        m_pKeyPanes[i]->setMinimumWidth(
            m_pKeyPanes[i]->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 8);
        addPermanentWidget(m_pKeyPanes[i]);
    }
    auto* pTimer = new QTimer(this);
    connect(pTimer, &QTimer::timeout, this, &CMyStatusBar::UpdateKeyboardPanes);
    // The state is polled twice a second; the direct call below fills the panes without waiting
    // for the first tick.
    pTimer->start(500);
    UpdateKeyboardPanes();
}

// Returns 0, which paints as a bare pane, when there is no document or the pane number is unknown.
// For pane 2 IsCalculating must be tested first, so that the results flag is not read during a
// run.
unsigned CMyStatusBar::GetPaneIcon(int nPane) const {
    const CDoc* pDoc = m_fnDoc ? m_fnDoc() : nullptr;
    if (pDoc == nullptr)
        return 0;
    if (nPane == 1)
        return pDoc->IsModified() ? res::IDI_MODIFIED : res::IDI_SAVED;
    if (nPane == 2)
        // The worker owns the results flag while it runs.
        return !pDoc->IsCalculating() && pDoc->m_system.m_bResultsValid ? res::IDI_RESULTS_VALID
                                                                        : res::IDI_RESULTS_INVALID;
    return 0;
}

void CMyStatusBar::Redraw() {
    const bool bValid = GetPaneIcon(2) == res::IDI_RESULTS_VALID;
    m_pPanes[0]->setToolTip(QString::fromUtf8(GetPaneIcon(1) == res::IDI_MODIFIED
                                                  ? res::TXT_STATUS_MODIFIED_TIP
                                                  : res::TXT_STATUS_SAVED_TIP));
    m_pPanes[1]->setToolTip(
        QString::fromUtf8(bValid ? res::TXT_STATUS_VALID_TIP : res::TXT_STATUS_INVALID_TIP));
    const CDoc* pDoc = m_fnDoc ? m_fnDoc() : nullptr;
    // A run's note goes when its results are no longer valid. Pane 2 also shows invalid during a
    // run, so that case is excluded here.
    if (!bValid && pDoc != nullptr && !pDoc->IsCalculating())
        SetRunNote(QString());
    for (QWidget* pPane : m_pPanes)
        pPane->repaint();
}

// An empty note brings back the idle text, which is how callers clear it.
void CMyStatusBar::SetRunNote(const QString& strNote) {
    m_pMessage->setText(strNote.isEmpty() ? QString::fromUtf8(res::TXT_IDLE_MESSAGE) : strNote);
}

void CMyStatusBar::UpdateKeyboardPanes() {
    // The order must match the captions in the constructor: caps, num, scroll. A lock that is off
    // shows as a greyed label.
    const char* const kLeds[] = {"capslock", "numlock", "scrolllock"};
    for (int i = 0; i < 3; ++i)
        m_pKeyPanes[i]->setEnabled(IsLockOn(kLeds[i]));
}
