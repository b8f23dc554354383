/*
 * Builds the pages of the installation wizard, its progress window and the pictures they show,
 * over one CInstallState that is held by reference and must outlive the wizard. There is no
 * collecting step at the end: edits and check boxes change the state as the user works. The state
 * keeps cp1251 text while Qt shows Unicode, so its text passes through FromAnsi or ToAnsi. On the
 * path page Next runs validatePage and Back runs OnBack, and both go through CheckBase before the
 * page is left.
 */
#include "installer/SetupWizard.h"

#include "platform/CodePage.h"
#include "resources/FixedTexts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace setup {

namespace {

QString FromAnsi(const std::string& str) {
    return QString::fromStdString(platform::Cp1251ToUtf8(str));
}
// The success flag of the conversion is dropped here, so text the code page cannot hold reaches
// the state already altered. CheckBase converts the edits again just to see that flag.
std::string ToAnsi(const QString& str) {
    std::string strOut;
    platform::Utf8ToCp1251(str.toStdString(), strOut);
    return strOut;
}

// Every page: the picture on the left, the page's own content on the right.
QWidget* PageBody(QWizardPage* pPage) {
    // The layout takes the page as its parent and the widgets added become the page's children, so
    // Qt deletes them with the page. A caller puts its own layout on the returned widget, because
    // the page already has one and a widget takes only one.
    auto* pRow = new QHBoxLayout(pPage);
    auto* pPicture = new QLabel;
    pPicture->setPixmap(SetupPicture());
    pPicture->setAlignment(Qt::AlignTop);
    pRow->addWidget(pPicture);
    auto* pBody = new QWidget;
    pRow->addWidget(pBody, 1);
    return pBody;
}

// Works in fractions of r, so one shape serves both the picture and the icon. For the picture's 80
// by 110 box at (42, 40) the neck runs from x 72.4 to 91.6 and widens below y 81.8, and the liquid
// starts at y 108.2.
void DrawFlask(QPainter& p, QRectF r) {
    QPainterPath path;
    double cx = r.center().x(), w = r.width();
    path.moveTo(cx - w * 0.12, r.top());
    path.lineTo(cx - w * 0.12, r.top() + r.height() * 0.38);
    path.lineTo(r.left(), r.bottom());
    path.lineTo(r.right(), r.bottom());
    path.lineTo(cx + w * 0.12, r.top() + r.height() * 0.38);
    path.lineTo(cx + w * 0.12, r.top());
    path.closeSubpath();
    QPainterPath liquid;
    liquid.addRect(QRectF(r.left(), r.top() + r.height() * 0.62, r.width(), r.height() * 0.38));
    // The intersection cuts the liquid's rectangle to the slanting walls. The outline comes after
    // it, so the stroke lies over the liquid's edge.
    p.fillPath(path.intersected(liquid), QColor(120, 220, 200, 200));
    p.setPen(QPen(Qt::white, 2.5));
    p.drawPath(path);
}

} // namespace

QPixmap SetupPicture() {
    QPixmap pixmap(164, 314);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, 314);
    gradient.setColorAt(0, QColor(16, 52, 104));
    gradient.setColorAt(1, QColor(18, 128, 132));
    // A new pixmap has undefined contents; this fill covers all of it before anything else is
    // drawn.
    p.fillRect(pixmap.rect(), gradient);
    DrawFlask(p, QRectF(42, 40, 80, 110));
    QFont font("Liberation Serif", 30, QFont::Bold);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 170, 164, 50), Qt::AlignCenter, "TAVO");
    font.setPointSize(13);
    font.setBold(false);
    // The painter holds its own copy of the font, so the smaller size takes effect only when it is
    // set again.
    p.setFont(font);
    p.drawText(QRect(0, 215, 164, 30), Qt::AlignCenter, "Lorin v.1");
    return pixmap;
}

QIcon SetupIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(QColor(16, 52, 104));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    DrawFlask(p, QRectF(6, 3, 20, 26));
    return QIcon(pixmap);
}

CSetupWizard::CSetupWizard(CInstallState& state, QWidget* pParent)
    : QWizard(pParent), m_state(state) {
    setWizardStyle(QWizard::ClassicStyle);
    setWindowIcon(SetupIcon());
    setOption(QWizard::NoBackButtonOnStartPage);
    setButtonText(QWizard::BackButton, QString::fromUtf8(res::TXT_SETUP_BUTTON_BACK));
    setButtonText(QWizard::NextButton, QString::fromUtf8(res::TXT_SETUP_BUTTON_NEXT));
    setButtonText(QWizard::FinishButton, QString::fromUtf8(res::TXT_SETUP_BUTTON_FINISH));
    setButtonText(QWizard::CancelButton, QString::fromUtf8(res::TXT_SETUP_BUTTON_CANCEL));

    auto* pWelcome = new QWizardPage;
    pWelcome->setTitle(QString::fromUtf8(res::TXT_SETUP_PAGE_WELCOME));
    auto* pWelcomeLayout = new QVBoxLayout(PageBody(pWelcome));
    auto* pDescription = new QLabel(FromAnsi(state.m_strDescription)); // 1010
    pDescription->setObjectName("1010");
    pDescription->setWordWrap(true);
    pDescription->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    pWelcomeLayout->addWidget(pDescription, 1);
    // With no nextId override, QWizard goes through the pages by rising id, 0 to 3 as in
    // WizardPageId. The number of a page therefore decides its place.
    setPage(PAGE_WELCOME, pWelcome);

    auto* pLicense = new QWizardPage;
    pLicense->setTitle(QString::fromUtf8(res::TXT_SETUP_PAGE_LICENSE));
    auto* pLicenseLayout = new QVBoxLayout(PageBody(pLicense));
    auto* pLicenseText = new QPlainTextEdit(FromAnsi(state.m_strLicense)); // 1009
    pLicenseText->setObjectName("1009");
    pLicenseText->setReadOnly(true);
    pLicenseLayout->addWidget(pLicenseText);
    setPage(PAGE_LICENSE, pLicense);

    // The page receives the wizard while this constructor is still running. That works because it
    // only stores the reference and uses the callbacks later, on user actions. setPage makes the
    // wizard the owner; m_pPathPage merely observes.
    m_pPathPage = new CPathPage(state, *this);
    setPage(PAGE_PATH, m_pPathPage);
    setPage(PAGE_OPTIONS, new COptionsPage(state));

    // Leaving page 3 backwards checks the path too.
    QAbstractButton* pBack = button(QWizard::BackButton);
    // QWizard calls validatePage for Next and Finish but not for Back. Its own connection has to
    // go: left in place, it would step back even when OnBack refuses.
    QObject::disconnect(pBack, SIGNAL(clicked()), this, SLOT(back()));
    connect(pBack, &QAbstractButton::clicked, this, &CSetupWizard::OnBack);
    connect(this, &QWizard::currentIdChanged, this, [this](int nId) {
        if (QWizardPage* pPage = page(nId))
            setWindowTitle(pPage->title());
    });

    // The path page looks these callbacks up at each call, so a function assigned after
    // construction replaces the default at once. An empty one would throw std::bad_function_call.
    m_fnBadPath = [this] {
        QMessageBox::critical(this, QString::fromUtf8(res::TXT_SETUP_BAD_PATH_TITLE),
                              QString::fromUtf8(res::TXT_SETUP_BAD_PATH));
    };
    m_fnForeignFile = [this](const QString& strFile) {
        QMessageBox::critical(this, QString::fromUtf8(res::TXT_SETUP_BAD_PATH_TITLE),
                              QString::fromUtf8(res::TXT_SETUP_FOREIGN_FILE) + strFile +
                                  QString::fromUtf8(res::TXT_SETUP_FOREIGN_FILE_END));
    };
    m_fnBrowse = [this] {
        return QFileDialog::getExistingDirectory(this,
                                                 QString::fromUtf8(res::TXT_SETUP_BROWSE_TITLE),
                                                 QDir::homePath(), QFileDialog::ShowDirsOnly);
    };
    resize(640, 420);
}

// Only the path page can hold the user back, and only through its base check; the search for
// foreign files belongs to Next.
void CSetupWizard::OnBack() {
    if (currentId() == PAGE_PATH && !m_pPathPage->CheckBase())
        return;
    back();
}

CPathPage::CPathPage(CInstallState& state, CSetupWizard& wizard)
    : m_state(state), m_wizard(wizard) {
    setTitle(QString::fromUtf8(res::TXT_SETUP_PAGE_PATH));
    auto* pGrid = new QGridLayout(PageBody(this));
    pGrid->addWidget(new QLabel(QString::fromUtf8(res::TXT_SETUP_FOLDER_NAME)), 0, 0, 1, 2);
    m_pFolderName = new QLineEdit; // 1002
    m_pFolderName->setObjectName("1002");
    m_pFolderName->setMaxLength(259);
    pGrid->addWidget(m_pFolderName, 1, 0, 1, 2);
    pGrid->addWidget(new QLabel(QString::fromUtf8(res::TXT_SETUP_BASE_FOLDER)), 2, 0, 1, 2);
    m_pBase = new QLineEdit; // 1000
    m_pBase->setObjectName("1000");
    pGrid->addWidget(m_pBase, 3, 0);
    m_pBrowse = new QPushButton(QString::fromUtf8(res::TXT_SETUP_BROWSE)); // 1001
    m_pBrowse->setObjectName("1001");
    pGrid->addWidget(m_pBrowse, 3, 1);
    pGrid->addWidget(new QLabel(QString::fromUtf8(res::TXT_SETUP_FULL_PATH)), 4, 0, 1, 2);
    m_pFullPath = new QLabel; // 1005
    m_pFullPath->setObjectName("1005");
    m_pFullPath->setWordWrap(true);
    m_pFullPath->setFrameShape(QFrame::StyledPanel);
    pGrid->addWidget(m_pFullPath, 5, 0, 1, 2);
    pGrid->setRowStretch(6, 1);

    // textEdited reports typing but not setText, so filling the edits in initializePage does not
    // write back into the state.
    connect(m_pBase, &QLineEdit::textEdited, this, [this](const QString& str) {
        m_state.m_strBaseFolder = ToAnsi(str);
        ShowFullPath();
    });
    connect(m_pFolderName, &QLineEdit::textEdited, this, [this](const QString& str) {
        m_state.m_strFolderName = ToAnsi(str);
        m_state.UpdateGroupFolder();
        ShowFullPath();
    });
    connect(m_pBrowse, &QPushButton::clicked, this, [this] {
        QString str = m_wizard.m_fnBrowse();
        if (str.isEmpty())
            return;
        // setText emits no textEdited, so the state is updated by hand. A cancelled browser gave
        // an empty string and has already returned, leaving state and edit as they were.
        m_state.m_strBaseFolder = ToAnsi(str);
        m_pBase->setText(str);
        m_state.UpdateGroupFolder();
        ShowFullPath();
    });
}

// QWizard calls this when the page is reached with Next, not on the way back from the options
// page, where the edits still hold their text.
void CPathPage::initializePage() {
    m_pBase->setText(FromAnsi(m_state.m_strBaseFolder));
    m_pFolderName->setText(FromAnsi(m_state.m_strFolderName));
    ShowFullPath();
}

// Goes through the state rather than the edits, so the user sees the folder as it is stored, with
// any character the conversion changed.
void CPathPage::ShowFullPath() {
    m_pFullPath->setText(FromAnsi(m_state.InstallFolder()));
}

bool CPathPage::CheckBase() {
    // Also takes up text that setText put into the edit, for which the textEdited handler did not
    // run.
    m_state.m_strBaseFolder = ToAnsi(m_pBase->text());
    // A name the log would keep with "?" is refused: it could not be uninstalled.
    std::string strCheck;
    // Only the return values matter; strCheck is scratch. IsBaseFolderUsable is asked only when
    // both edits convert without loss.
    const bool bAnsi = platform::Utf8ToCp1251(m_pBase->text().toStdString(), strCheck) &&
                       platform::Utf8ToCp1251(m_pFolderName->text().toStdString(), strCheck);
    if (bAnsi && m_state.IsBaseFolderUsable(m_state.m_strBaseFolder))
        return true;
    m_wizard.m_fnBadPath();
    m_pBase->setFocus();
    return false;
}

bool CPathPage::validatePage() {
    if (!CheckBase())
        return false;
    // A folder holding a file the payload would replace, and that no log of
    // the program owns, is not taken: the user picks another one.
    const std::string strForeign =
        m_state.m_fnForeignFile ? m_state.m_fnForeignFile(m_state.InstallFolder()) : std::string();
    // Empty means no conflict, or that the state has no search function set. The state's
    // m_fnForeignFile finds the file; the wizard's member of the same name only reports it.
    if (strForeign.empty())
        return true;
    m_wizard.m_fnForeignFile(FromAnsi(strForeign));
    m_pFolderName->setFocus();
    return false;
}

CSetupProgressDlg::CSetupProgressDlg() {
    setWindowTitle(QString::fromUtf8(res::TXT_SETUP_PROGRESS_CAPTION));
    setWindowIcon(SetupIcon());
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(new QLabel(QString::fromUtf8(res::TXT_SETUP_PROGRESS_COPYING)));
    auto* pBar = new QProgressBar;
    // The options page also names widgets 1007 and 1008, so a search by object name has to start
    // from the right window.
    pBar->setObjectName("1007");
    pBar->setRange(0, 100);
    pBar->setValue(0);
    pLayout->addWidget(pBar);
    auto* pStatus = new QLabel;
    pStatus->setObjectName("1008");
    pLayout->addWidget(pStatus);
    resize(360, 110);
}

COptionsPage::COptionsPage(CInstallState& state) {
    setTitle(QString::fromUtf8(res::TXT_SETUP_PAGE_OPTIONS));
    auto* pLayout = new QVBoxLayout(PageBody(this));
    // pBox refers to the page's own pointer member, so creating a box in the loop also fills
    // m_pGroup, m_pDesktop or m_pSamples.
    struct Option {
        QCheckBox*& pBox;
        const char* pszText;
        const char* pszId;
        unsigned nBit;
    };
    for (const Option& o :
         {Option{m_pGroup, res::TXT_SETUP_OPTION_GROUP, "1006", OPT_GROUP},
          Option{m_pDesktop, res::TXT_SETUP_OPTION_DESKTOP, "1007", OPT_DESKTOP},
          Option{m_pSamples, res::TXT_SETUP_OPTION_SAMPLES, "1008", OPT_SAMPLES}}) {
        o.pBox = new QCheckBox(QString::fromUtf8(o.pszText));
        o.pBox->setObjectName(o.pszId);
        o.pBox->setChecked((state.m_nOptions & o.nBit) != 0);
        unsigned nBit = o.nBit;
        // Toggles the bit instead of reading the box. The two agree because the box starts from
        // the same bit: if it is set, one click clears both and the next sets both. Changing
        // m_nOptions elsewhere while the page exists would break that. nBit is a copy because o is
        // gone when the click comes.
        connect(o.pBox, &QCheckBox::clicked, this, [&state, nBit] { state.m_nOptions ^= nBit; });
        pLayout->addWidget(o.pBox);
    }
    pLayout->addStretch(1);
    pLayout->addWidget(new QLabel(QString::fromUtf8(res::TXT_SETUP_PRESS_FINISH)));
}

} // namespace setup
