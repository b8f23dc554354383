// The web address drawn over the About picture: black, blue with a hand
// cursor while the mouse is over the text, always underlined; a left click on
// the text opens the address.
#pragma once

#include <QFont>
#include <QRect>
#include <QUrl>
#include <QWidget>

class CInternetLink : public QWidget {
    Q_OBJECT

public:
    explicit CInternetLink(QWidget* pParent = nullptr);

    /// strText is drawn; url is opened on a click.
    void SetLink(const QString& strText, const QUrl& url);
    const QString& Text() const { return m_strText; }
    const QUrl& Target() const { return m_url; }
    /// The rectangle of the drawn text (valid after the first paint).
    const QRect& TextRect() const { return m_rcText; }
    bool IsHover() const { return m_bHover; }
    /// Colour of the text and its underline now.
    QColor LinkColor() const;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;

private:
    void SetHover(bool bHover);

    QRect m_rcText;
    bool m_bHover = false;
    QFont m_font;
    QString m_strText;
    QUrl m_url;
    bool m_bLayoutPending = true;
};
