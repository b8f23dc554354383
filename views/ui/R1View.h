// CR1View: the information view, the root node's page. It describes the
// system (title, counts, modes) and renames it through CSystemTitleDlg. Every
// hint rebuilds the text (a few lines), so the counts and modes it shows are
// those of the document at all times.
#pragma once

#include "model/Doc.h"

#include <QWidget>

#include <string>

class QPlainTextEdit;
class QPushButton;

class CR1View : public QWidget, public IDocView {
    Q_OBJECT
public:
    explicit CR1View(CDoc& doc, QWidget* pParent = nullptr);
    ~CR1View() override;

    /// The information text of sys, cp1251 with CR LF.
    static std::string BuildInfoText(const CSystem& sys);

    /// Puts the information text into the text box.
    void Refill();

    void OnInitialUpdate() override { Refill(); }
    /// Every hint refills the text; the title coming back through undo or
    /// redo also reaches the tree's root.
    void OnDocHint(uint32_t nHint, IDocView* pSource) override;

    /// Renames the system to strTitle (cp1251, already checked): the title,
    /// the tree's root (TitleChanged), modified at level 3, the text. Refused
    /// with message 144 while a calculation runs.
    bool ApplyTitle(const std::string& strTitle);

    QPushButton* GetTitleButton() const { return m_pButton; }
    QPlainTextEdit* GetTextBox() const { return m_pText; }

signals:
    /// The title changed; the navigation tree shows it on its root.
    void TitleChanged();

protected:
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    void OnChangeTitle();

    CDoc& m_doc;
    QPushButton* m_pButton = nullptr;  // control 1000
    QPlainTextEdit* m_pText = nullptr; // control 1002
};
