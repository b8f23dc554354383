/*
 * Keeps the tree, the stack of pages and the document in step. Each tree item carries its node
 * number, and selecting an item leads through OnSelectionChanged to ShowView, which switches the
 * stack and announces the change. The tree registers itself with the document; the first
 * OnInitialUpdate creates the data views, and later ones rebuild only the items. Views that do not
 * join the document themselves get its updates through the tree, while those that do are skipped
 * in the relay.
 */
#include "shell/LeftView.h"

#include "platform/CodePage.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "shell/Icons.h"

#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QStackedWidget>

#include <iterator>

namespace {

// Indexed by node number. Entry 0 is a placeholder, since the root shows the system title instead.
constexpr unsigned kNodeText[] = {0,
                                  res::IDS_NODE_COMPONENTS,
                                  res::IDS_NODE_PLAN,
                                  res::IDS_NODE_VOLUMES,
                                  res::IDS_NODE_CONC,
                                  res::IDS_NODE_GRAPHS,
                                  res::IDS_NODE_SOLIDS};
// Name of each data view (its help keyword too): what a plain page shows
// until the view exists.
constexpr unsigned kViewName[] = {res::IDS_INFO_WINDOW,  res::IDS_COMPONENTS_WINDOW,
                                  res::IDS_PLAN_WINDOW,  res::IDS_VOLUMES_WINDOW,
                                  res::IDS_CONC_WINDOW,  res::IDS_GRAPHS_WINDOW,
                                  res::IDS_SOLIDS_WINDOW};
// A new node needs an entry in both tables, or the build stops here.
static_assert(std::size(kNodeText) == shell::NODE_COUNT &&
              std::size(kViewName) == shell::NODE_COUNT);

QString Utf8(unsigned nId) {
    return QString::fromStdString(res::LoadStrUtf8(nId));
}

// The page of a node whose view is not part of this build.
QWidget* CreatePlainPage(int k, QWidget* pParent) {
    auto* pPage = new QLabel(Utf8(kViewName[k]), pParent);
    pPage->setAlignment(Qt::AlignCenter);
    pPage->setObjectName(QStringLiteral("plainPage%1").arg(k));
    pPage->setProperty("helpKeyword", Utf8(kViewName[k]));
    return pPage;
}

} // namespace

CLeftView::CLeftView(CDoc& doc, QStackedWidget* pStack, QWidget* pInfoView, QWidget* pParent)
    : QTreeWidget(pParent), m_doc(doc), m_pStack(pStack), m_strHelpKeyword(res::LoadStrUtf8(res::IDS_DATA_MANAGER)) {
    setHeaderHidden(true);
    // Long titles scroll sideways rather than being cut short.
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    setRootIsDecorated(true);
    setColumnCount(1);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setIconSize(QSize(16, 16));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Only the widget is set for this slot; the loops that create views and relay updates start at
    // 1 and leave it alone.
    m_pViews[shell::NODE_INFO].pWidget = pInfoView;
    connect(this, &QTreeWidget::currentItemChanged, this, [this] { OnSelectionChanged(); });
    m_doc.AddView(this);
}

CLeftView::~CLeftView() {
    m_doc.RemoveView(this);
}

void CLeftView::OnInitialUpdate() {
    BuildTree();
    // The document can send an initial update more than once, but the pages must be added to the
    // stack only once. The flag is set before the views are created.
    if (!m_bViewsCreated) {
        m_bViewsCreated = true;
        CreateDataViews();
    }
    for (int k = 1; k < shell::NODE_COUNT; ++k)
        if (m_pViews[k].pDocView != nullptr && !m_pViews[k].bJoinsDocument)
            m_pViews[k].pDocView->OnInitialUpdate();
    // Without the blocker, setCurrentItem would show the view through the selection signal as
    // well. It is still in force during ShowView(0), so ViewShown is not emitted for this return
    // to the root.
    const QSignalBlocker block(this);
    setCurrentItem(topLevelItem(0));
    ShowView(0);
}

// A view with bJoinsDocument set is passed over, as it would otherwise get the hint twice.
void CLeftView::OnDocHint(uint32_t nHint, IDocView* pSource) {
    for (int k = 1; k < shell::NODE_COUNT; ++k)
        if (m_pViews[k].pDocView != nullptr && !m_pViews[k].bJoinsDocument)
            m_pViews[k].pDocView->OnDocHint(nHint, pSource);
}

void CLeftView::BuildTree() {
    // clear() and the new items would otherwise report a changed current item while the tree is
    // half built.
    const QSignalBlocker block(this);
    clear();
    auto* pRoot = new QTreeWidgetItem(this);
    // The node number stored here is what OnSelectionChanged reads back.
    pRoot->setData(0, Qt::UserRole, 0);
    for (int k = 1; k < shell::NODE_COUNT; ++k) {
        auto* pItem = new QTreeWidgetItem(pRoot);
        pItem->setText(0, Utf8(kNodeText[k]));
        pItem->setData(0, Qt::UserRole, k);
    }
    for (int k = 0; k < shell::NODE_COUNT; ++k) {
        QTreeWidgetItem* pItem = k == 0 ? pRoot : pRoot->child(k - 1);
        QIcon icon;
        // The framed variant goes in under the Selected mode, so Qt switches the picture with the
        // selection and no code here has to.
        for (const auto& [bSelected, mode] :
             {std::pair{false, QIcon::Normal}, std::pair{true, QIcon::Selected}})
            for (const QSize& size : {QSize(16, 16), QSize(32, 32)})
                icon.addPixmap(shell::NodeIcon(k, bSelected).pixmap(size), mode);
        pItem->setIcon(0, icon);
    }
    UpdateRootText();
    expandItem(pRoot);
}

void CLeftView::CreateDataViews() {
    for (int k = 1; k < shell::NODE_COUNT; ++k) {
        shell::CViewSlot slot;
        // An empty factory leaves the slot without a widget, and the plain page below takes its
        // place. Every node thus has a page to show, though a plain one has no document view.
        if (const shell::FnCreateView& fnCreate = shell::GetDataViewFactory(k))
            slot = fnCreate(m_doc, m_pStack);
        if (slot.pWidget == nullptr)
            slot = {CreatePlainPage(k, m_pStack), nullptr};
        m_pStack->addWidget(slot.pWidget);
        slot.pWidget->setProperty("nodeName", Utf8(kNodeText[k])); // heads its printout
        m_pViews[k] = slot;
        // Created while the document's views are being updated: this first
        // update would pass it by.
        if (slot.bJoinsDocument && slot.pDocView != nullptr)
            slot.pDocView->OnInitialUpdate();
    }
}

void CLeftView::ShowView(int k) {
    if (k < 0 || k >= shell::NODE_COUNT || m_pViews[k].pWidget == nullptr)
        return;
    // Stored before the signal, so a slot that calls GetShownView gets the new node. A k out of
    // range or a node without a widget returns earlier and leaves the shown view as it was.
    m_nShown = k;
    m_pStack->setCurrentWidget(m_pViews[k].pWidget);
    emit ViewShown(k);
}

// For a widest name of 120, an indentation of 20, icons of 16 and a frame of 1, the sum is 120 +
// 40 + 16 + 2 + 16 = 194.
int CLeftView::GetNamesWidth() const {
    int nWidest = 0;
    for (int k = 1; k < shell::NODE_COUNT; ++k)
        nWidest = std::max(nWidest, fontMetrics().horizontalAdvance(Utf8(kNodeText[k])));
    // The nodes stand one level in, after the branch mark and their icon.
    return nWidest + 2 * indentation() + iconSize().width() + 2 * frameWidth() + 16;
}

QWidget* CLeftView::GetView(int k) const {
    return k >= 0 && k < shell::NODE_COUNT ? m_pViews[k].pWidget : nullptr;
}

// Does nothing while the tree has no root. The title is held in code page 1251 and converted for
// display.
void CLeftView::UpdateRootText() {
    if (QTreeWidgetItem* pRoot = topLevelItem(0))
        pRoot->setText(0, QString::fromStdString(platform::Cp1251ToUtf8(m_doc.m_system.m_szTitle)));
}

void CLeftView::OnSelectionChanged() {
    if (QTreeWidgetItem* pItem = currentItem())
        ShowView(pItem->data(0, Qt::UserRole).toInt());
}

void CLeftView::mousePressEvent(QMouseEvent* pEvent) {
    // A right click selects the node under it and shows no menu.
    if (pEvent->button() == Qt::RightButton) {
        // Changing the current item shows its view by way of the signal; a click on empty space
        // keeps the selection.
        if (QTreeWidgetItem* pItem = itemAt(pEvent->position().toPoint()))
            setCurrentItem(pItem);
        pEvent->accept();
        return;
    }
    QTreeWidget::mousePressEvent(pEvent);
}
