#include "graphs/ui/SpeciesCheckList.h"

#include "graphs/ui/FormulaViews.h"
#include "graphs/ui/GraphDlgUtil.h"
#include "graphs/Graphics.h"
#include "model/System.h"

CSpeciesCheckList::CSpeciesCheckList(QWidget* pParent) : QListWidget(pParent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setItemDelegate(new CFormulaItemDelegate(this));
}

void CSpeciesCheckList::Fill(const CSystem& sys, const SpeciesSet& set) {
    clear();
    for (int j = 0; j < sys.m_nSpecies; ++j) {
        auto* pItem = new QListWidgetItem(DlgName(sys, j), this);
        if (j < GRAPH_SPECIES) {
            pItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            pItem->setCheckState(set.Has(j) ? Qt::Checked : Qt::Unchecked);
        } else {
            pItem->setFlags(Qt::NoItemFlags);
        }
    }
    if (count() > 0)
        setCurrentRow(0);
}

void CSpeciesCheckList::CheckWhere(const std::function<bool(int)>& fnOn) {
    const int n = std::min(count(), GRAPH_SPECIES);
    for (int j = 0; j < n; ++j)
        item(j)->setCheckState(fnOn(j) ? Qt::Checked : Qt::Unchecked);
}

void CSpeciesCheckList::CheckAll(bool bOn) {
    CheckWhere([bOn](int) { return bOn; });
}

void CSpeciesCheckList::Invert() {
    CheckWhere([this](int j) { return !IsChecked(j); });
}

bool CSpeciesCheckList::IsChecked(int j) const {
    return j >= 0 && j < count() && item(j)->checkState() == Qt::Checked;
}

void CSpeciesCheckList::ReadBack(SpeciesSet& set) const {
    const int n = std::min(count(), GRAPH_SPECIES);
    for (int j = 0; j < n; ++j)
        set.Set(j, IsChecked(j));
}
