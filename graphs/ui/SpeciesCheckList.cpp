/*
 * Lists species or solid phases as rows whose number is the index of the species or phase, so no
 * separate mapping is kept. Fill and FillSolids set the check marks from a set, the buttons' bulk
 * operations go through CheckWhere, and ReadBack writes the marks to a set again. In between, the
 * marks live only in the items.
 */
#include "graphs/ui/SpeciesCheckList.h"

#include "graphs/Graphics.h"
#include "graphs/ui/FormulaText.h"
#include "graphs/ui/FormulaViews.h"
#include "graphs/ui/GraphDlgUtil.h"
#include "model/System.h"
#include "resources/FixedTexts.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>

#include <cstring>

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
    // With 130 species and a limit of 120, rows 0 to 119 can be checked and CheckWhere stops
    // there.
    m_nCheckable = std::min(sys.m_nSpecies, GRAPH_SPECIES);
    if (count() > 0)
        setCurrentRow(0);
}

void CSpeciesCheckList::FillSolids(const CSystem& sys, const SolidSet& set) {
    clear();
    const CSolidPhases& sol = sys.m_Solids;
    for (int s = 0; s < sol.m_nSolids; ++s) {
        // The length is bounded by NAME_LEN, so a name that fills its field without a closing zero
        // is read correctly.
        const char* psz = sol.GetName(s);
        auto* pItem =
            new QListWidgetItem(QStringFromCp1251(std::string(psz, strnlen(psz, NAME_LEN))), this);
        pItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        pItem->setCheckState(set.Has(s) ? Qt::Checked : Qt::Unchecked);
    }
    m_nCheckable = sol.m_nSolids;
    if (count() > 0)
        setCurrentRow(0);
}

// Stops at m_nCheckable because giving a greyed row a check state would make a check box appear on
// it.
void CSpeciesCheckList::CheckWhere(const std::function<bool(int)>& fnOn) {
    const int n = std::min(count(), m_nCheckable);
    for (int j = 0; j < n; ++j)
        item(j)->setCheckState(fnOn(j) ? Qt::Checked : Qt::Unchecked);
}

void CSpeciesCheckList::CheckAll(bool bOn) {
    CheckWhere([bOn](int) { return bOn; });
}

void CSpeciesCheckList::Invert() {
    // Each row is asked just before it is set, and depends on no other row, so no copy of the old
    // marks is needed.
    CheckWhere([this](int j) { return !IsChecked(j); });
}

// A row outside the list counts as unchecked, as does a greyed one, which has no check state.
bool CSpeciesCheckList::IsChecked(int j) const {
    return j >= 0 && j < count() && item(j)->checkState() == Qt::Checked;
}

void CSpeciesCheckList::ReadBack(SpeciesSet& set) const {
    const int n = std::min(count(), GRAPH_SPECIES);
    for (int j = 0; j < n; ++j)
        set.Set(j, IsChecked(j));
}

void CSpeciesCheckList::ReadBack(SolidSet& set) const {
    // Unlike the species overload this starts from an empty set, so phases that are not listed end
    // up off.
    set.Clear();
    for (int s = 0; s < count(); ++s)
        set.Set(s, IsChecked(s));
}

CSpeciesCheckList* AddSolidCheckList(QWidget* pParent, QBoxLayout* pLayout, const CSystem& sys,
                                     const SolidSet& set, int nId, const char* pszNote) {
    if (sys.m_Solids.IsEmpty())
        return nullptr;
    auto* pGroup = new QGroupBox(DlgText(res::TXT_GRAPH_DLG_SOLIDS), pParent);
    auto* pList = new CSpeciesCheckList(pGroup);
    pList->setObjectName(QString::number(nId));
    pList->FillSolids(sys, set);
    // A few solids at most as a rule: a short list, the species keep the room.
    pList->setMaximumHeight(pList->sizeHintForRow(0) * 4 + 2 * pList->frameWidth() + 2);
    auto* pNote = new QLabel(DlgText(pszNote), pGroup);
    pNote->setWordWrap(true);
    auto* pGroupLayout = new QVBoxLayout(pGroup);
    pGroupLayout->addWidget(pNote);
    pGroupLayout->addWidget(pList);
    pLayout->addWidget(pGroup);
    return pList;
}
