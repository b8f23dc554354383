/*
 * Decodes a numbered JPEG resource into a 32-bit image and paints it unscaled from the widget's
 * top left corner.
 */
#include "shell/help/PictureView.h"

#include <QPainter>

CPictureView::CPictureView(QWidget* pParent) : QWidget(pParent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QString CPictureView::ResourcePath(int nId) {
    return QStringLiteral(":/tavo/jpg/%1").arg(nId);
}

bool CPictureView::LoadJpegResource(int nId) {
    QImage image;
    // Decoding into a local image keeps the previous picture and its size when loading fails.
    if (!image.load(ResourcePath(nId), "JPG") || image.isNull())
        return false;
    // One image pixel per screen pixel: the picture is drawn for the box.
    m_image = image.convertToFormat(QImage::Format_RGB32);
    m_cx = m_image.width();
    m_cy = m_image.height();
    update();
    return true;
}

void CPictureView::paintEvent(QPaintEvent*) {
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}
