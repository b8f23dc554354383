/*
 * Builds a frameless box in two stages. The constructor first lays out a plain box with the
 * address as a static label; InitPicture then tries the picture and, if it loads, resizes the box
 * to it and puts a clickable link in place of the label. The version label is made last, because
 * its position needs the final width and it has to lie above the picture.
 */
#include "shell/help/AboutDlg.h"

#include "shell/help/HelpPages.h"
#include "shell/help/InternetLink.h"
#include "shell/help/PictureView.h"
#include "shell/help/WebAddress.h"

#include "resources/FixedTexts.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>

namespace {

// The plain layout in dialog units: the box 198 x 267, the address at
// (7, 214) sized 184 x 25.
QRect DialogUnits(const QFontMetrics& metrics, int x, int y, int cx, int cy) {
    // A horizontal unit is a quarter of the average character width, a vertical one an eighth of
    // the font height. With 8 and 16 pixels, 184 x 25 units become 368 x 50 pixels.
    const int nBaseX = qMax(1, metrics.averageCharWidth());
    const int nBaseY = qMax(1, metrics.height());
    return QRect(x * nBaseX / 4, y * nBaseY / 8, cx * nBaseX / 4, cy * nBaseY / 8);
}

} // namespace

CAboutDlg::CAboutDlg(QWidget* pParent, int nPictureId)
    : QDialog(pParent, Qt::Dialog | Qt::FramelessWindowHint) {
    InitHelpResources();
    setObjectName(QStringLiteral("CAboutDlg"));

    const QFontMetrics metrics(font());
    const QString strAddress = GetProfileWebAddress();
    m_pAddress = new QLabel(WebLinkText(strAddress), this);
    m_pAddress->setAlignment(Qt::AlignCenter);
    m_pAddress->setWordWrap(true);
    m_pAddress->setGeometry(DialogUnits(metrics, 7, 214, 184, 25));
    setFixedSize(DialogUnits(metrics, 0, 0, 198, 267).size());

    // Needs m_pAddress to exist: the link copies its text. On success the fixed size set above is
    // replaced by that of the picture.
    m_bPictureShown = InitPicture(nPictureId);

    m_pVersion = new QLabel(VersionText(), this);
    m_pVersion->setObjectName(QStringLiteral("version"));
    m_pVersion->adjustSize();
    const int nMargin = m_pVersion->fontMetrics().height() / 2;
    m_pVersion->move(width() - m_pVersion->width() - nMargin, nMargin);
    m_pVersion->raise();
}

QString CAboutDlg::VersionText() {
    return QString::fromUtf8(res::TXT_ABOUT_VERSION).arg(QStringLiteral(TAVO_VERSION));
}

bool CAboutDlg::InitPicture(int nPictureId) {
    m_pPicture = new CPictureView(this);
    if (!m_pPicture->LoadJpegResource(nPictureId)) {
        // Deleted at once, so that Picture() returns null and the plain layout stays as it was.
        delete m_pPicture;
        m_pPicture = nullptr;
        return false;
    }
    const int cx = m_pPicture->GetPictureWidth();
    const int cy = m_pPicture->GetPictureHeight();
    setFixedSize(cx, cy);
    m_pPicture->setGeometry(0, 0, cx, cy);
    m_pPicture->lower();

    m_pLink = new CInternetLink(this);
    m_pLink->SetLink(m_pAddress->text(), ProgramWebPage());
    m_pAddress->hide();
    // The link starts two thirds down, at 200 for a picture 300 high. It is as tall as the whole
    // picture, so the box clips its lower part.
    m_pLink->setGeometry(0, (2 * cy) / 3, cx, cy);
    m_pLink->raise();
    m_pLink->show();
    return true;
}

void CAboutDlg::keyPressEvent(QKeyEvent* pEvent) {
    // Enter closes the box as Escape does; it has no buttons.
    if (pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(pEvent);
}

void ShowAbout(QWidget* pParent) {
    CAboutDlg dlg(pParent);
    dlg.exec();
}
