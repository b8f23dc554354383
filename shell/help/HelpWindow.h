// The help window: contents and keyword index on the left, the page on the
// right, back and forward, and a search in the shown page.
#pragma once

#include "shell/help/HelpPages.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;
class QToolButton;
class QTreeWidget;

class CHelpWindow : public QWidget {
    Q_OBJECT

public:
    /// Takes the loaded page set; a top-level window with no parent, so that
    /// it stays open beside the program and closes on its own.
    explicit CHelpWindow(const CHelpPages& pages);

    void ShowContents();
    /// Shows the page of the keyword. When no page has it the index opens with
    /// the keyword typed into its filter, and the result is false.
    bool LookUp(const QString& strKeyword);

    const CHelpPages& Pages() const { return m_pages; }
    QTextBrowser* Browser() const { return m_pBrowser; }
    QTabWidget* Tabs() const { return m_pTabs; }
    QLineEdit* IndexFilter() const { return m_pIndexFilter; }
    QListWidget* IndexList() const { return m_pIndexList; }
    QTreeWidget* ContentsTree() const { return m_pContents; }
    QLineEdit* FindEdit() const { return m_pFindEdit; }
    QLabel* StatusLabel() const { return m_pStatus; }
    /// File name of the page shown (without its anchor).
    QString CurrentFile() const;

    /// Finds the search text in the page, forward or backward, wrapping once.
    bool FindInPage(bool bBackward);

private:
    void BuildContents();
    void FilterIndex(const QString& strText);
    void OpenIndexItem();
    /// Shows a page, "file.html" or "file.html#anchor".
    void ShowFile(const QString& strTarget);

    CHelpPages m_pages;
    QTabWidget* m_pTabs = nullptr;
    QTreeWidget* m_pContents = nullptr;
    QLineEdit* m_pIndexFilter = nullptr;
    QListWidget* m_pIndexList = nullptr;
    QTextBrowser* m_pBrowser = nullptr;
    QToolButton* m_pBack = nullptr;
    QToolButton* m_pForward = nullptr;
    QLineEdit* m_pFindEdit = nullptr;
    QLabel* m_pStatus = nullptr;
};
