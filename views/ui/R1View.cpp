/*
 * Shows a read-only description of the system and lets the user rename it. The text is built in
 * cp1251 from the document's system and converted to UTF-8 for display. The view registers with
 * the document for as long as it lives, and each hint rebuilds the text. A rename runs from the
 * dialog through ApplyTitle to the document, and TitleChanged passes it on to listeners.
 */
#include "views/ui/R1View.h"

#include "platform/CodePage.h"
#include "platform/MessageSink.h"
#include "resources/FixedTexts.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "views/ui/SystemTitleDlg.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>

#include <cstdio>

namespace {

constexpr int kMargin = 7; // the text box's left (and bottom) margin
constexpr int kButtonTop = 7;
constexpr int kTextTop = 40;

// Formats in two passes: the first snprintf has no buffer and only measures, the second writes.
// The extra byte is for the terminating zero and is cut off afterwards: "%d" with 42 measures 2,
// allocates 3 and returns 2 characters. An empty result or a format error gives an empty string.
// The format is loaded at run time, so the compiler cannot check it; its conversions must match
// the arguments in number and type.
std::string Format(const std::string& strFormat, auto... args) {
    const int nLength = std::snprintf(nullptr, 0, strFormat.c_str(), args...);
    if (nLength <= 0)
        return std::string();
    std::string str(static_cast<size_t>(nLength) + 1, '\0');
    std::snprintf(str.data(), str.size(), strFormat.c_str(), args...);
    str.resize(static_cast<size_t>(nLength));
    return str;
}

} // namespace

CR1View::CR1View(CDoc& doc, QWidget* pParent) : QWidget(pParent), m_doc(doc) {
    setProperty("helpKeyword", QString::fromStdString(res::LoadStrUtf8(res::IDS_INFO_WINDOW)));
    m_pButton = new QPushButton(QString::fromUtf8(res::TXT_RENAME_SYSTEM), this);
    m_pButton->adjustSize();
    m_pButton->resize(std::max(m_pButton->width(), 220), m_pButton->height());
    m_pText = new QPlainTextEdit(this);
    m_pText->setReadOnly(true);
    m_pText->move(kMargin, kTextTop);
    m_pButton->move(kMargin, kButtonTop);
    connect(m_pButton, &QPushButton::clicked, this, &CR1View::OnChangeTitle);
    // Registered last, because a hint leads to Refill, which needs m_pText.
    m_doc.AddView(this);
}

CR1View::~CR1View() {
    // m_doc is a reference, so the document must outlive this view.
    m_doc.RemoveView(this);
}

std::string CR1View::BuildInfoText(const CSystem& sys) {
    std::string str = "\r\n";
    str += Format(res::LoadStr(res::IDS_SYSTEM_TITLE_LINE), sys.m_szTitle);
    str += Format(res::LoadStr(res::IDS_SYSTEM_COUNTS), sys.m_nComponents, sys.m_nSpecies, sys.m_nPoints);
    if (!sys.m_Solids.IsEmpty())
        str += Format(res::LoadStr(res::IDS_SOLIDS_COUNT), sys.m_Solids.m_nSolids);
    if (sys.m_nFlags & SF_TITRATION)
        str += res::LoadStr(res::IDS_TITRATION_NOTE);
    // The note appears only with the flag set and an index within 0..m_nSpecies-1, so GetName is
    // not called with -1 or an index past the species.
    if ((sys.m_nFlags & SF_BUFFER) && sys.m_nBufferComponent >= 0 &&
        sys.m_nBufferComponent < sys.m_nSpecies)
        str += Format(res::LoadStr(res::IDS_BUFFER_NOTE), sys.GetName(sys.m_nBufferComponent));
    return str;
}

void CR1View::Refill() {
    std::string strUtf8 = platform::Cp1251ToUtf8(BuildInfoText(m_doc.m_system));
    std::erase(strUtf8, '\r');
    m_pText->setPlainText(QString::fromStdString(strUtf8));
}

bool CR1View::ApplyTitle(const std::string& strTitle) {
    // Passing this as the source lets OnDocHint tell the view's own rename from a title change
    // made elsewhere.
    if (!m_doc.SetTitle(strTitle.c_str(), this))
        return false; // refused during a run, with message 144
    emit TitleChanged();
    Refill();
    return true;
}

void CR1View::OnDocHint(uint32_t nHint, IDocView* pSource) {
    // ApplyTitle emits TitleChanged itself, so a title hint with this view as its source must not
    // emit it a second time.
    if ((nHint & HINT_TITLE) != 0 && pSource != this)
        emit TitleChanged();
    Refill();
}

void CR1View::OnChangeTitle() {
    CSystemTitleDlg dlg(this);
    dlg.SetTitle(m_doc.m_system.m_szTitle);
    if (dlg.exec() == QDialog::Accepted)
        ApplyTitle(dlg.GetTitle());
}

void CR1View::resizeEvent(QResizeEvent* pEvent) {
    QWidget::resizeEvent(pEvent);
    const int cx = pEvent->size().width();
    const int cy = pEvent->size().height();
    const QPoint topLeft = m_pText->pos();
    // The text's x serves as left, right and bottom margin. With the text at (7, 40), a 400 by 300
    // view gives it 386 by 253. The max keeps a tiny view from producing a negative size.
    m_pText->resize(std::max(0, cx - 2 * topLeft.x()), std::max(0, cy - topLeft.x() - topLeft.y()));
    m_pButton->move((cx - m_pButton->width()) / 2, m_pButton->y());
}
