// The question at start-up when a recovery copy was left behind: it names the
// document and when the copy was written, and offers "Восстановить" or
// "Удалить" (closing the question keeps the copy for the next start).
#pragma once

#include <QString>

struct CRecoveryEntry;
class QWidget;

enum RecoveryAnswer { RECOVERY_LATER = 0, RECOVERY_RESTORE, RECOVERY_DELETE };

/// The question's text (UTF-8) for entry.
QString RecoveryQuestionText(const CRecoveryEntry& entry);
/// Asks the user about entry in a message box over pParent.
RecoveryAnswer AskAboutRecoveryCopy(QWidget* pParent, const CRecoveryEntry& entry);
