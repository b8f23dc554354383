// Data exchange of the calculation dialogs: numbers in edit fields read by
// the program's number rule, with the message and the focus on the field when
// an entry is refused, and the texts converted between the core's code page
// and the widgets.
#pragma once

#include <QString>

#include <string>

class QLineEdit;

namespace calcui {

QString FromCp1251(const std::string& strText);
/// Characters that code page 1251 lacks become '?'.
std::string ToCp1251(const QString& strText);

/// Shows v the way a dialog edit shows a real: "%.15g".
void SetRealField(QLineEdit* pEdit, double dValue);

/// Reads a real from pEdit. An unreadable entry, or one outside dMin..dMax
/// when bRange is set, is told to the user (exclamation box), the field gets
/// the focus with its text selected, and false is returned with dValue untouched.
bool ReadRealField(QLineEdit* pEdit, double& dValue, bool bRange = false, double dMin = 0,
                   double dMax = 0);

/// Reads a whole number in nMin..nMax (nMin >= 0) the same way.
bool ReadWholeField(QLineEdit* pEdit, int& nValue, int nMin, int nMax);

} // namespace calcui
