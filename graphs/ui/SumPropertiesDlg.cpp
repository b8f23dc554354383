/*
 * Lets the user choose species for the sum graph and give each a coefficient. The work is done on
 * m_set and m_aCoef, which the list shows through pointers, so code that changes them has to
 * repaint the list's viewport. accept copies the coefficients into the graphics object, while the
 * set and the flags stay in the members for the caller. The event filter ties the list and the
 * coefficient field together for keyboard entry.
 */
#include "graphs/ui/SumPropertiesDlg.h"

#include "graphs/ui/CheckEditBox.h"
#include "graphs/ui/GraphDlgUtil.h"
#include "graphs/GraphText.h"
#include "model/ParseDouble.h"
#include "model/System.h"
#include "resources/FixedTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

CSumPropertiesDlg::CSumPropertiesDlg(const CSystem& sys, CGraphics& graphics, const SpeciesSet& set,
                                     bool bLegend, bool bLog, QWidget* pParent)
    : QDialog(pParent), m_set(set), m_bLegend(bLegend), m_bLog(bLog), m_sys(sys),
      m_graphics(graphics) {
    setWindowTitle(DlgText(res::TXT_SUM_DLG_CAPTION));
    AddDlgHelp(this, res::TXT_HELP_KEY_SUM);
    const int ns = sys.m_nSpecies;
    // One coefficient per species, so the list has a value for each row; those past GRAPH_SPECIES
    // start at 0. The max keeps a negative count from turning into a huge size_t.
    m_aCoef.assign(static_cast<size_t>(std::max(ns, 0)), 0.0);
    std::copy_n(graphics.m_Sum.m_aCoef, std::min(ns, GRAPH_SPECIES), m_aCoef.begin());

    m_pLog = MakeCheckBox(this, res::TXT_GRAPH_DLG_LOG_SCALE, 1064, bLog);
    m_pLegend = MakeCheckBox(this, res::TXT_GRAPH_DLG_SHOW_LEGENDS, 1019, bLegend);

    auto* pGroup = new QGroupBox(DlgText(res::TXT_GRAPH_DLG_SPECIES), this);
    m_pList = new CCheckEditBox(pGroup);
    m_pList->setObjectName(QStringLiteral("1077"));
    // The list works on this storage directly, so m_aCoef must not be resized from here on.
    m_pList->Attach(&sys, m_aCoef.data(), &m_set);
    m_pCoef = new QLineEdit(pGroup);
    m_pCoef->setObjectName(QStringLiteral("1026"));
    m_pComponent = new QComboBox(pGroup);
    m_pComponent->setObjectName(QStringLiteral("1063"));
    FillComponentCombo(m_pComponent, sys, sys.m_nComponents > 0 ? 0 : -1);

    QHBoxLayout* pButtons = MakeSelectionButtons(
        pGroup, [this] { SelectWhere([](int) { return true; }); },
        [this] { SelectWhere([](int) { return false; }); },
        [this] {
            // The predicate reads this copy, so it sees the selection as it was before SelectWhere
            // began to write m_set.
            const SpeciesSet old = m_set;
            SelectWhere([&](int j) { return !old.Has(j); });
        });
    pButtons->addWidget(MakeToolButton(pGroup, res::TXT_GRAPH_DLG_COMPONENT_SPECIES,
                                       res::TXT_GRAPH_DLG_COMPONENT_SPECIES_HINT, 1057, [this] {
                                           // The index is -1 when no component is chosen; the
                                           // button then does nothing. Otherwise the selection
                                           // becomes exactly the species with a nonzero entry for
                                           // the component, and earlier choices are dropped.
                                           const int c = m_pComponent->currentIndex();
                                           if (c >= 0)
                                               SelectWhere([&](int j) { return M(j, c) != 0; });
                                       }));
    pButtons->addWidget(
        MakeToolButton(pGroup, res::TXT_SUM_DLG_FILL, res::TXT_SUM_DLG_FILL_HINT, 1081, [this] {
            const int c = m_pComponent->currentIndex();
            if (c < 0)
                return;
            // Overwrites each coefficient, whether its species is selected or not, with the matrix
            // entry for the chosen component.
            for (size_t j = 0; j < m_aCoef.size(); ++j)
                m_aCoef[j] = M(static_cast<int>(j), c);
            // The vector changed behind both controls, so the field and the list are each
            // refreshed.
            ShowCurrentCoef();
            m_pList->viewport()->update();
        }));
    pButtons->addStretch();
    auto* pCoefRow = new QHBoxLayout;
    pCoefRow->addWidget(new QLabel(DlgText(res::TXT_SUM_DLG_COEFFICIENT), pGroup));
    pCoefRow->addWidget(m_pCoef, 1);
    auto* pComponentRow = new QHBoxLayout;
    pComponentRow->addWidget(new QLabel(DlgText(res::TXT_SUM_DLG_COMPONENT), pGroup));
    pComponentRow->addWidget(m_pComponent, 1);
    auto* pGroupLayout = new QVBoxLayout(pGroup);
    pGroupLayout->addWidget(new QLabel(DlgText(res::TXT_SUM_DLG_NOTE), pGroup));
    pGroupLayout->addWidget(m_pList, 1);
    pGroupLayout->addLayout(pCoefRow);
    pGroupLayout->addLayout(pButtons);
    pGroupLayout->addLayout(pComponentRow);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pLog);
    pLayout->addWidget(m_pLegend);
    pLayout->addWidget(pGroup, 1);
    pLayout->addWidget(MakeOkCancel(this, res::TXT_BTN_CANCEL));

    connect(m_pList, &QListWidget::currentRowChanged, this, [this] { ShowCurrentCoef(); });
    m_pList->installEventFilter(this);
    m_pCoef->installEventFilter(this);
    if (m_pList->count() > 0)
        m_pList->setCurrentRow(0);
    ShowCurrentCoef();
    m_pList->setFocus();
    resize(480, 520);
}

// The matrix is stored species by species: with 3 components, M(2, 1) is element 2 * 3 + 1 = 7.
// The cast makes the product a size_t, so it is not computed in int.
double CSumPropertiesDlg::M(int j, int c) const {
    return m_sys.m_pMatrix[static_cast<size_t>(j) * m_sys.m_nComponents + c];
}

// Sets or clears each species up to GRAPH_SPECIES; the repaint is needed because m_set changes
// without the list being told.
void CSumPropertiesDlg::SelectWhere(const std::function<bool(int)>& fnOn) {
    const int n = std::min(m_sys.m_nSpecies, GRAPH_SPECIES);
    for (int j = 0; j < n; ++j)
        m_set.Set(j, fnOn(j));
    m_pList->viewport()->update();
}

void CSumPropertiesDlg::ShowCurrentCoef() {
    const int j = m_pList->CurrentSpecies();
    // Without a current species the field keeps its text.
    if (j >= 0 && j < static_cast<int>(m_aCoef.size()))
        m_pCoef->setText(QString::fromStdString(FormatG(m_aCoef[j])));
}

void CSumPropertiesDlg::CommitCoef() {
    double d = 0;
    const int j = m_pList->CurrentSpecies();
    // Refused text leaves the stored coefficient alone and the focus in the field.
    if (!ParseDouble(m_pCoef->text().toUtf8().constData(), d)) {
        DlgBeep();
        m_pCoef->selectAll(); // what is typed next replaces the refused text
        return;
    }
    // A species past GRAPH_SPECIES keeps its value, as accept could not store a new one.
    if (j >= 0 && j < static_cast<int>(m_aCoef.size()) && j < GRAPH_SPECIES)
        m_aCoef[j] = d;
    m_pList->viewport()->update();
    m_pList->setFocus();
}

bool CSumPropertiesDlg::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pEvent->type() != QEvent::KeyPress)
        return QDialog::eventFilter(pWatched, pEvent);
    auto* pKey = static_cast<QKeyEvent*>(pEvent);
    if (pWatched == m_pList) {
        const QString strText = pKey->text();
        if (pKey->key() == Qt::Key_F2) {
            ShowCurrentCoef();
            m_pCoef->selectAll();
            m_pCoef->setFocus();
            return true;
        }
        // Typing a number on the list starts a new entry: the character replaces the field's text
        // and the cursor goes behind it, so "-" and then "2" give "-2".
        if (strText.size() == 1 && (strText[0].isDigit() || strText[0] == QLatin1Char('+') ||
                                    strText[0] == QLatin1Char('-'))) {
            m_pCoef->setText(strText);
            m_pCoef->setCursorPosition(1);
            m_pCoef->setFocus();
            return true;
        }
        if (pKey->key() == Qt::Key_Space)
            m_pList->ToggleSpecies(m_pList->CurrentSpecies());
        // Other keys go on to the list, which keeps its own navigation.
        return false;
    }
    if (pWatched == m_pCoef) {
        // Enter is consumed here, as otherwise it would reach the dialog and press its default
        // button.
        if (pKey->key() == Qt::Key_Return || pKey->key() == Qt::Key_Enter) {
            CommitCoef();
            return true;
        }
        // Escape drops the typed text and shows the stored coefficient; consuming it keeps the
        // dialog open.
        if (pKey->key() == Qt::Key_Escape) {
            ShowCurrentCoef();
            m_pList->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

void CSumPropertiesDlg::accept() {
    m_bLog = m_pLog->isChecked();
    m_bLegend = m_pLegend->isChecked();
    // Copies no more than either array holds; with fewer species than GRAPH_SPECIES, the remaining
    // entries in the graphics object keep their values.
    const int n = std::min(static_cast<int>(m_aCoef.size()), GRAPH_SPECIES);
    std::copy_n(m_aCoef.begin(), n, m_graphics.m_Sum.m_aCoef);
    QDialog::accept();
}
