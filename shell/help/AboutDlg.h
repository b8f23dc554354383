// The About box: a window without a caption, exactly the size of its picture,
// with the program's web address drawn over the picture's lower third and the
// version in its upper right corner.
#pragma once

#include <QDialog>

class CInternetLink;
class CPictureView;
class QLabel;

class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    enum { IDR_ABOUT_PICTURE = 161 };

    /// nPictureId names the JPEG resource of the picture.
    explicit CAboutDlg(QWidget* pParent = nullptr, int nPictureId = IDR_ABOUT_PICTURE);

    /// False when the picture could not be loaded: the box then shows its
    /// plain layout, the address as static text.
    bool IsPictureShown() const { return m_bPictureShown; }
    CInternetLink* Link() const { return m_pLink; }
    CPictureView* Picture() const { return m_pPicture; }
    QLabel* AddressLabel() const { return m_pAddress; }
    QLabel* VersionLabel() const { return m_pVersion; }
    /// "Версия <the program's version>".
    static QString VersionText();

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    bool InitPicture(int nPictureId);

    CInternetLink* m_pLink = nullptr;
    CPictureView* m_pPicture = nullptr;
    QLabel* m_pAddress = nullptr; // the static 1025 of the plain layout
    QLabel* m_pVersion = nullptr;
    bool m_bPictureShown = false;
};

/// Runs the About box modally over pParent.
void ShowAbout(QWidget* pParent);
