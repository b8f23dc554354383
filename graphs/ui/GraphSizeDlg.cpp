/*
 * Asks for a picture's width and height in two spin boxes that start from a given size. Both are
 * held between kMinSide and kMaxSide, so GetSize gives a non-empty size.
 */
#include "graphs/ui/GraphSizeDlg.h"

#include "graphs/ui/GraphDlgUtil.h"
#include "resources/FixedTexts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The sizes tavo-cli plot accepts.
constexpr int kMinSide = 16;
constexpr int kMaxSide = 10000;

QSpinBox* MakeSide(QWidget* pParent, int nValue) {
    auto* pSpin = new QSpinBox(pParent);
    // The range must come before the value, because setValue clamps to the range in force: a fresh
    // spin box ends at 99 and would cut 800 down. A start size of 12000 opens as 10000.
    pSpin->setRange(kMinSide, kMaxSide);
    pSpin->setValue(nValue);
    return pSpin;
}

} // namespace

CGraphSizeDlg::CGraphSizeDlg(const QSize& sizeStart, QWidget* pParent) : QDialog(pParent) {
    setWindowTitle(DlgText(res::TXT_GRAPH_SIZE_CAPTION));
    AddDlgHelp(this, res::TXT_HELP_KEY_GRAPHS);
    m_pWidth = MakeSide(this, sizeStart.width());
    m_pHeight = MakeSide(this, sizeStart.height());
    auto* pForm = new QFormLayout;
    pForm->addRow(DlgText(res::TXT_GRAPH_SIZE_WIDTH), m_pWidth);
    pForm->addRow(DlgText(res::TXT_GRAPH_SIZE_HEIGHT), m_pHeight);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pForm);
    pLayout->addWidget(MakeOkCancel(this, res::TXT_BTN_CANCEL));
}

QSize CGraphSizeDlg::GetSize() const {
    return QSize(m_pWidth->value(), m_pHeight->value());
}
