/*
 * Shows help pages in a text browser beside a contents tree and a filtered keyword index. The
 * tree, the index and LookUp all end in ShowFile, which loads the target and marks it in the tree.
 * Links inside a page and the back and forward buttons act on the browser directly, so they leave
 * the mark where it was. The status label reports a failed lookup or search and is cleared
 * whenever the browser's source changes.
 */
#include "shell/help/HelpWindow.h"

#include "resources/FixedTexts.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString Text(const char* pszUtf8) {
    return QString::fromUtf8(pszUtf8);
}

QToolButton* MakeButton(const QString& strText, QWidget* pParent) {
    auto* pButton = new QToolButton(pParent);
    pButton->setText(strText);
    pButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return pButton;
}

} // namespace

// Keeps its own copy of the page set, so the caller's object may go once the window exists.
CHelpWindow::CHelpWindow(const CHelpPages& pages) : m_pages(pages) {
    setWindowTitle(Text(res::TXT_HELP_WINDOW_TITLE));
    // Closing destroys the window, so a pointer kept elsewhere has to notice that, as a QPointer
    // does.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("CHelpWindow"));

    const QString strContents = QString::fromUtf8(res::LoadStrUtf8(res::IDS_HELP_CONTENTS));

    // Tool row: navigation, then the search in the page.
    m_pBack = MakeButton(Text(res::TXT_HELP_BACK), this);
    m_pForward = MakeButton(Text(res::TXT_HELP_FORWARD), this);
    QToolButton* pHome = MakeButton(strContents, this);
    m_pFindEdit = new QLineEdit(this);
    m_pFindEdit->setClearButtonEnabled(true);
    QToolButton* pFindNext = MakeButton(Text(res::TXT_HELP_FIND_NEXT), this);
    QToolButton* pFindPrevious = MakeButton(Text(res::TXT_HELP_FIND_PREVIOUS), this);
    m_pStatus = new QLabel(this);

    auto* pTools = new QHBoxLayout;
    pTools->addWidget(m_pBack);
    pTools->addWidget(m_pForward);
    pTools->addWidget(pHome);
    pTools->addSpacing(24);
    pTools->addWidget(new QLabel(Text(res::TXT_HELP_FIND_LABEL), this));
    pTools->addWidget(m_pFindEdit, 1);
    pTools->addWidget(pFindNext);
    pTools->addWidget(pFindPrevious);
    pTools->addWidget(m_pStatus);

    // Left: contents and index.
    m_pContents = new QTreeWidget(this);
    m_pContents->setHeaderHidden(true);
    m_pContents->setRootIsDecorated(true);
    auto* pIndexPage = new QWidget(this);
    m_pIndexFilter = new QLineEdit(pIndexPage);
    m_pIndexList = new QListWidget(pIndexPage);
    auto* pIndexLayout = new QVBoxLayout(pIndexPage);
    pIndexLayout->setContentsMargins(4, 4, 4, 4);
    pIndexLayout->addWidget(new QLabel(Text(res::TXT_HELP_INDEX_LABEL), pIndexPage));
    pIndexLayout->addWidget(m_pIndexFilter);
    pIndexLayout->addWidget(m_pIndexList, 1);
    m_pTabs = new QTabWidget(this);
    m_pTabs->addTab(m_pContents, strContents);
    m_pTabs->addTab(pIndexPage, Text(res::TXT_HELP_INDEX_TAB));

    m_pBrowser = new QTextBrowser(this);
    // Links between pages open in the browser itself; external addresses go to the system's web
    // browser.
    m_pBrowser->setOpenLinks(true);
    m_pBrowser->setOpenExternalLinks(true);

    auto* pSplitter = new QSplitter(this);
    pSplitter->addWidget(m_pTabs);
    pSplitter->addWidget(m_pBrowser);
    // Extra width goes to the page, not to the tabs.
    pSplitter->setStretchFactor(1, 1);
    pSplitter->setSizes({320, 680});

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pTools);
    pLayout->addWidget(pSplitter, 1);
    resize(1000, 700);

    BuildContents();
    FilterIndex(QString());

    // The browser signals only later changes of its history, so the starting state is set by hand.
    m_pBack->setEnabled(false);
    m_pForward->setEnabled(false);
    connect(m_pBack, &QToolButton::clicked, m_pBrowser, &QTextBrowser::backward);
    connect(m_pForward, &QToolButton::clicked, m_pBrowser, &QTextBrowser::forward);
    connect(pHome, &QToolButton::clicked, this, &CHelpWindow::ShowContents);
    connect(m_pBrowser, &QTextBrowser::backwardAvailable, m_pBack, &QToolButton::setEnabled);
    connect(m_pBrowser, &QTextBrowser::forwardAvailable, m_pForward, &QToolButton::setEnabled);
    // Because of this, a message meant to stay has to be set after the page is loaded, as LookUp
    // does.
    connect(m_pBrowser, &QTextBrowser::sourceChanged, this, [this] { m_pStatus->clear(); });

    connect(m_pContents, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* pItem) { ShowFile(pItem->data(0, Qt::UserRole).toString()); });
    // A plain click opens the page too. Where the platform also activates items on a single click,
    // ShowFile runs twice with the same target, which changes nothing more.
    connect(m_pContents, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* pItem) { ShowFile(pItem->data(0, Qt::UserRole).toString()); });
    // textEdited comes only from typing, not from setText, so code that fills the filter itself
    // must call FilterIndex.
    connect(m_pIndexFilter, &QLineEdit::textEdited, this, &CHelpWindow::FilterIndex);
    connect(m_pIndexFilter, &QLineEdit::returnPressed, this, &CHelpWindow::OpenIndexItem);
    connect(m_pIndexList, &QListWidget::itemActivated, this, &CHelpWindow::OpenIndexItem);
    connect(m_pIndexList, &QListWidget::itemClicked, this, &CHelpWindow::OpenIndexItem);

    connect(m_pFindEdit, &QLineEdit::returnPressed, this, [this] { FindInPage(false); });
    connect(pFindNext, &QToolButton::clicked, this, [this] { FindInPage(false); });
    connect(pFindPrevious, &QToolButton::clicked, this, [this] { FindInPage(true); });
    auto* pFindShortcut = new QShortcut(QKeySequence::Find, this);
    connect(pFindShortcut, &QShortcut::activated, this, [this] {
        m_pFindEdit->setFocus();
        m_pFindEdit->selectAll();
    });
    // Alt+Left and Alt+Right, as in a web browser.
    auto* pBackShortcut = new QShortcut(QKeySequence::Back, this);
    connect(pBackShortcut, &QShortcut::activated, m_pBrowser, &QTextBrowser::backward);
    auto* pForwardShortcut = new QShortcut(QKeySequence::Forward, this);
    connect(pForwardShortcut, &QShortcut::activated, m_pBrowser, &QTextBrowser::forward);
}

void CHelpWindow::BuildContents() {
    m_pContents->clear();
    for (const CHelpPages::Page& page : m_pages.Pages()) {
        auto* pItem = new QTreeWidgetItem(m_pContents, {page.strTitle});
        pItem->setData(0, Qt::UserRole, page.strFile);
        for (const CHelpPages::Section& section : page.sections) {
            auto* pChild = new QTreeWidgetItem(pItem, {section.strTitle});
            // The same "file.html#anchor" form that ShowFile receives, since it compares the two
            // as strings.
            pChild->setData(0, Qt::UserRole, page.strFile + '#' + section.strAnchor);
        }
    }
}

// Lists the keywords that contain the text anywhere, ignoring case and surplus blanks; an empty
// filter lists them all.
void CHelpWindow::FilterIndex(const QString& strText) {
    m_pIndexList->clear();
    const QString strFilter = strText.simplified();
    for (const QString& strKeyword : m_pages.Keywords()) {
        if (strFilter.isEmpty() || strKeyword.contains(strFilter, Qt::CaseInsensitive))
            m_pIndexList->addItem(strKeyword);
    }
    // With a current row set, Enter in the filter box opens the first match without touching the
    // list.
    if (m_pIndexList->count() > 0)
        m_pIndexList->setCurrentRow(0);
}

void CHelpWindow::OpenIndexItem() {
    // There is no current item when the filter matched nothing; Enter then does nothing.
    if (QListWidgetItem* pItem = m_pIndexList->currentItem())
        ShowFile(m_pages.FindPage(pItem->text()));
}

void CHelpWindow::ShowFile(const QString& strTarget) {
    if (strTarget.isEmpty())
        return;
    m_pBrowser->setSource(m_pages.UrlOf(strTarget));
    // Mark the page in the contents, or its section when one is shown.
    const QString strFile = strTarget.section('#', 0, 0);
    // For "plan.html#walls" strFile is "plan.html": the page's item is found first, then the child
    // whose data equals the whole target. Without such a child the page's item is marked, and a
    // file missing from the tree leaves the mark unchanged. setCurrentItem emits neither
    // itemClicked nor itemActivated, so this does not call ShowFile again.
    for (int i = 0; i < m_pContents->topLevelItemCount(); ++i) {
        QTreeWidgetItem* pItem = m_pContents->topLevelItem(i);
        if (pItem->data(0, Qt::UserRole).toString() != strFile)
            continue;
        QTreeWidgetItem* pCurrent = pItem;
        for (int k = 0; k < pItem->childCount(); ++k)
            if (pItem->child(k)->data(0, Qt::UserRole).toString() == strTarget)
                pCurrent = pItem->child(k);
        m_pContents->setCurrentItem(pCurrent);
        break;
    }
}

void CHelpWindow::ShowContents() {
    // Tab 0 is the contents tree and tab 1 the index, by the order of the addTab calls in the
    // constructor.
    m_pTabs->setCurrentIndex(0);
    ShowFile(CHelpPages::ContentsFile());
}

bool CHelpWindow::LookUp(const QString& strKeyword) {
    const QString strFile = m_pages.FindPage(strKeyword);
    if (!strFile.isEmpty()) {
        ShowFile(strFile);
        return true;
    }
    // As a help index does: offer the index with the keyword typed in.
    m_pTabs->setCurrentIndex(1);
    m_pIndexFilter->setText(strKeyword.simplified());
    FilterIndex(m_pIndexFilter->text());
    m_pIndexFilter->setFocus();
    // A page already open stays in view; only an empty browser gets the contents page.
    if (m_pBrowser->source().isEmpty())
        ShowFile(CHelpPages::ContentsFile());
    // Comes after ShowFile, whose change of source would wipe the message.
    m_pStatus->setText(Text(res::TXT_HELP_KEYWORD_NOT_FOUND));
    return false;
}

QString CHelpWindow::CurrentFile() const {
    return m_pBrowser->source().fileName();
}

bool CHelpWindow::FindInPage(bool bBackward) {
    const QString strText = m_pFindEdit->text();
    if (strText.isEmpty())
        return false;
    const QTextDocument::FindFlags flags =
        bBackward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    // The search starts at the text cursor, and a hit is left selected, so repeated calls step
    // from match to match.
    bool bFound = m_pBrowser->find(strText, flags);
    if (!bFound) {
        // Wrap around once from the other end of the page.
        QTextCursor cursor = m_pBrowser->textCursor();
        // With the cursor behind the only match, a forward search fails, restarts at the top and
        // finds it again. If the second search fails too, the cursor stays at that end of the
        // page.
        cursor.movePosition(bBackward ? QTextCursor::End : QTextCursor::Start);
        m_pBrowser->setTextCursor(cursor);
        bFound = m_pBrowser->find(strText, flags);
    }
    m_pStatus->setText(bFound ? QString() : Text(res::TXT_HELP_FIND_NOT_FOUND));
    return bFound;
}
