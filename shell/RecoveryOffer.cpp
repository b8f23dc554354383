/*
 * Builds the recovery question and turns the clicked button into a RecoveryAnswer. The text is
 * made apart from the box, so it can be had without showing one.
 */
#include "shell/RecoveryOffer.h"

#include "model/RecoveryCopy.h"
#include "resources/FixedTexts.h"

#include <QDateTime>
#include <QMessageBox>
#include <QPushButton>

QString RecoveryQuestionText(const CRecoveryEntry& entry) {
    const QString strWhen = QDateTime::fromSecsSinceEpoch(entry.m_nWrittenTime)
                                .toLocalTime()
                                .toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    // Both values go into one arg() call, so a "%2" inside a document name is not taken for the
    // place of the time.
    return QString::fromUtf8(res::TXT_RECOVERY_QUESTION)
        .arg(QString::fromStdString(entry.m_strDocName), strWhen);
}

RecoveryAnswer AskAboutRecoveryCopy(QWidget* pParent, const CRecoveryEntry& entry) {
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(res::TXT_RECOVERY_TITLE),
                    RecoveryQuestionText(entry), QMessageBox::NoButton, pParent);
    QPushButton* pRestore =
        box.addButton(QString::fromUtf8(res::TXT_RECOVERY_RESTORE), QMessageBox::AcceptRole);
    QPushButton* pDelete =
        box.addButton(QString::fromUtf8(res::TXT_RECOVERY_DELETE), QMessageBox::DestructiveRole);
    // Enter restores, so that deleting the copy takes a deliberate choice.
    box.setDefaultButton(pRestore);
    box.exec();
    if (box.clickedButton() == pRestore)
        return RECOVERY_RESTORE;
    if (box.clickedButton() == pDelete)
        return RECOVERY_DELETE;
    return RECOVERY_LATER;
}
