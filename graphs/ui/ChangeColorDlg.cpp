/*
 * Edits the graph colours on a working copy and hands them over on OK. The view is given a pointer
 * to the dialog's own array, so colours picked there change the copy directly, and the two buttons
 * rewrite the same array and only ask for a repaint. The graphics object is read in the
 * constructor and written in accept(), so Cancel leaves it untouched. It is held by reference and
 * must outlive the dialog.
 */
#include "graphs/ui/ChangeColorDlg.h"

#include "graphs/ui/ColorView.h"
#include "graphs/ui/GraphDlgUtil.h"
#include "resources/FixedTexts.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

CChangeColorDlg::CChangeColorDlg(CGraphics& graphics, QWidget* pParent)
    : QDialog(pParent), m_graphics(graphics) {
    setWindowTitle(DlgText(res::TXT_COLOR_DLG_CAPTION));
    AddDlgHelp(this, res::TXT_HELP_KEY_COLORS);
    std::copy_n(graphics.m_aColors, GRAPH_COLORS, m_aColors);
    m_pView = new CColorView(this);
    m_pView->setObjectName(QStringLiteral("1023"));
    // The view divides its size by 8 columns and 8 rows: 226 / 8 and 194 / 8 give cells of 28 by
    // 24, and the 2 spare pixels leave room at the edge.
    m_pView->setFixedSize(8 * 28 + 2, 8 * 24 + 2);
    m_pView->SetColors(m_aColors, GRAPH_COLORS);

    auto* pDefaults = new QPushButton(DlgText(res::TXT_COLOR_DLG_DEFAULTS), this);
    pDefaults->setObjectName(QStringLiteral("1083"));
    // Keeps Enter from pressing this button in place of the dialog's default one.
    pDefaults->setAutoDefault(false);
    connect(pDefaults, &QPushButton::clicked, this, [this] { OnDefaults(); });
    auto* pOneForAll = new QPushButton(DlgText(res::TXT_COLOR_DLG_ONE_FOR_ALL), this);
    pOneForAll->setObjectName(QStringLiteral("1024"));
    pOneForAll->setAutoDefault(false);
    connect(pOneForAll, &QPushButton::clicked, this, [this] { OnOneForAll(); });

    auto* pSide = new QVBoxLayout;
    pSide->addWidget(pDefaults);
    pSide->addWidget(pOneForAll);
    pSide->addStretch();
    auto* pRow = new QHBoxLayout;
    pRow->addWidget(m_pView);
    pRow->addLayout(pSide);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(new QLabel(DlgText(res::TXT_COLOR_DLG_COLORS), this));
    pLayout->addLayout(pRow);
    pLayout->addWidget(MakeOkCancel(this, res::TXT_BTN_CANCEL));
}

void CChangeColorDlg::OnDefaults() {
    std::copy_n(CGraphics::s_aDefaultColors, GRAPH_COLORS, m_aColors);
    m_pView->update();
}

void CChangeColorDlg::OnOneForAll() {
    // The selected colour is the starting point of the choice; if the user cancels, the palette is
    // left as it is.
    COLORREF clr = m_aColors[m_pView->GetSelected()];
    if (!ChooseGraphColor(clr, this))
        return;
    std::fill_n(m_aColors, GRAPH_COLORS, clr);
    m_pView->update();
}

// The only place where the graphics object changes.
void CChangeColorDlg::accept() {
    std::copy_n(m_aColors, GRAPH_COLORS, m_graphics.m_aColors);
    QDialog::accept();
}
