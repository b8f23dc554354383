// CMyStatusBar: the message pane ("Готово" when idle), the two icon panes
// (111: unsaved changes, 112: results calculated) and the keyboard-state
// panes Caps Lock, Num Lock and Scroll Lock.
#pragma once

#include <QStatusBar>

#include <functional>

class CDoc;
class QLabel;

class CMyStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit CMyStatusBar(QWidget* pParent = nullptr);

    /// Where the panes read the document from; a null result draws no icon.
    void SetDocSource(std::function<const CDoc*()> fnDoc) { m_fnDoc = std::move(fnDoc); }

    /// Icon resource shown in pane nPane now: IDI_SAVED or IDI_MODIFIED for
    /// pane 1, IDI_RESULTS_VALID or IDI_RESULTS_INVALID for pane 2, 0 when
    /// there is no document or for any other pane.
    unsigned GetPaneIcon(int nPane) const;

    /// Repaints the icon panes at once and sets their tooltips; a run note
    /// goes once the results it spoke of are gone.
    void Redraw();

    /// Shows strNote in the message pane instead of the idle text until the
    /// results are dropped or another note (empty: the idle text) comes.
    void SetRunNote(const QString& strNote);

    /// The idle text of the message pane.
    QLabel* GetMessagePane() const { return m_pMessage; }

private:
    void UpdateKeyboardPanes();

    std::function<const CDoc*()> m_fnDoc;
    QLabel* m_pMessage = nullptr;
    QWidget* m_pPanes[2] = {};
    QLabel* m_pKeyPanes[3] = {};
};
