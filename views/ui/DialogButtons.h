// Buttons and number fields shared by the views' dialogs (F1: AddDlgHelp of
// graphs/ui/GraphDlgUtil.h, as in every dialog).
#pragma once

#include <QDialogButtonBox>
#include <QString>

class QDialog;
class QLineEdit;

/// OK and Cancel in the program's words, wired to accept and reject.
QDialogButtonBox* MakeOkCancel(QDialog* pDlg);

/// A double as an edit field shows it (up to 15 significant digits, the
/// decimal point whatever the locale).
QString DoubleText(double d);

/// Reads pEdit with ParseDouble. On failure message 142, the whole text is
/// selected and the field gets the focus.
bool ReadDouble(QLineEdit* pEdit, double& dValue);

/// ReadDouble that also refuses a negative number (a volume or a
/// concentration), with the same selection and focus.
bool ReadNonNegative(QLineEdit* pEdit, double& dValue);
