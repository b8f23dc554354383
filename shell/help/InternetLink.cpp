/*
 * Draws one underlined line of text and makes only that text's rectangle act as a link. SetLink
 * marks the layout as pending, and the next paint measures the text and stores the rectangle the
 * mouse handlers test, so hover and clicks have no effect before it. The rectangle is worked out
 * once per SetLink, so the widget needs its final width by then.
 */
#include "shell/help/InternetLink.h"

#include "shell/help/WebAddress.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

CInternetLink::CInternetLink(QWidget* pParent) : QWidget(pParent) {
    // Without tracking, move events would come only while a button is held down.
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::ArrowCursor);
    if (pParent != nullptr)
        m_font = pParent->font();
}

void CInternetLink::SetLink(const QString& strText, const QUrl& url) {
    m_strText = strText;
    m_url = url;
    m_bLayoutPending = true;
    update();
}

QColor CInternetLink::LinkColor() const {
    return m_bHover ? QColor(0, 0, 255) : QColor(0, 0, 0);
}

void CInternetLink::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(m_font);
    const QFontMetrics metrics(m_font);
    if (m_bLayoutPending) {
        // Centred across the window on its top line.
        const int nTextWidth = metrics.horizontalAdvance(m_strText);
        const int nGap = width() - nTextWidth;
        // Width 400 and text 100 leave a gap of 300: left 150, right 249, both inclusive.
        m_rcText = QRect(QPoint(nGap / 2, 0), QPoint(width() - nGap / 2 - 1, metrics.height() - 1));
        m_bLayoutPending = false;
    }
    const QColor color = LinkColor();
    painter.setPen(QPen(color, 1));
    painter.drawText(m_rcText.topLeft() + QPoint(0, metrics.ascent()), m_strText);
    painter.drawLine(m_rcText.bottomLeft(), m_rcText.bottomRight());
}

void CInternetLink::SetHover(bool bHover) {
    // Avoids a repaint on every mouse move.
    if (bHover == m_bHover)
        return;
    m_bHover = bHover;
    setCursor(bHover ? Qt::PointingHandCursor : Qt::ArrowCursor);
    repaint();
}

void CInternetLink::mouseMoveEvent(QMouseEvent* pEvent) {
    if (!m_bLayoutPending)
        SetHover(m_rcText.contains(pEvent->position().toPoint()));
    QWidget::mouseMoveEvent(pEvent);
}

void CInternetLink::leaveEvent(QEvent* pEvent) {
    SetHover(false);
    QWidget::leaveEvent(pEvent);
}

void CInternetLink::mousePressEvent(QMouseEvent* pEvent) {
    if (pEvent->button() == Qt::LeftButton && !m_bLayoutPending &&
        m_rcText.contains(pEvent->position().toPoint()))
        OpenWebPage(m_url);
    QWidget::mousePressEvent(pEvent);
}
