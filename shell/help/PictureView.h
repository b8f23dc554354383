// The picture of the About box: a JPEG kept as a Qt resource by its id.
#pragma once

#include <QImage>
#include <QWidget>

class CPictureView : public QWidget {
    Q_OBJECT

public:
    explicit CPictureView(QWidget* pParent = nullptr);

    /// Resource path of JPEG resource nId.
    static QString ResourcePath(int nId);
    /// Decodes JPEG resource nId; false when there is none or it is damaged.
    bool LoadJpegResource(int nId);
    int GetPictureWidth() const { return m_cx; }
    int GetPictureHeight() const { return m_cy; }
    const QImage& Picture() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    QImage m_image;
    int m_cx = 0;
    int m_cy = 0;
};
