/*
 * Moves texts and numbers between the edit fields and the calculation code. A real is converted to
 * code page 1251 and read by ParseDouble, while a whole number is checked digit by digit on the
 * widget's own text. Both readers parse into a local, test the range, and assign the caller's
 * variable last, and both send a bad entry through Refuse.
 */
#include "calc/ui/DialogFields.h"

#include "model/FormatG.h"
#include "model/ParseDouble.h"
#include "platform/CodePage.h"
#include "platform/MessageSink.h"
#include "resources/FixedTexts.h"

#include <QLineEdit>

namespace calcui {

QString FromCp1251(const std::string& strText) {
    return QString::fromStdString(platform::Cp1251ToUtf8(strText));
}

std::string ToCp1251(const QString& strText) {
    std::string str;
    platform::Utf8ToCp1251(strText.toStdString(), str);
    return str;
}

void SetRealField(QLineEdit* pEdit, double dValue) {
    pEdit->setText(QString::fromStdString(FormatGeneral(dValue, 15)));
}

namespace {

// The focus is set after the message call, and the whole text is selected so that the next typing
// replaces it.
void Refuse(QLineEdit* pEdit, const std::string& strUtf8) {
    platform::ShowMessage(platform::Utf8ToCp1251(strUtf8), platform::MSG_ICON_EXCLAMATION);
    pEdit->setFocus(Qt::OtherFocusReason);
    pEdit->selectAll();
}

// pszPattern with its marks %1 and %2 replaced by the bounds.
std::string RangeText(const char* pszPattern, const std::string& strMin,
                      const std::string& strMax) {
    std::string str = pszPattern;
    // Replaces the first occurrence of each mark and skips a mark the pattern lacks: "%1 - %2"
    // with 0 and 10 becomes "0 - 10".
    for (const auto& [pszMark, pBound] : {std::pair{"%1", &strMin}, std::pair{"%2", &strMax}}) {
        const size_t nAt = str.find(pszMark);
        if (nAt != std::string::npos)
            str.replace(nAt, 2, *pBound);
    }
    return str;
}

std::string RangeText(double dMin, double dMax) {
    return RangeText(res::TXT_FIELD_RANGE, FormatG(dMin), FormatG(dMax));
}

} // namespace

bool ReadRealField(QLineEdit* pEdit, double& dValue, bool bRange, double dMin, double dMax) {
    double v = 0;
    if (!ParseDouble(ToCp1251(pEdit->text()).c_str(), v)) {
        Refuse(pEdit, bRange ? RangeText(dMin, dMax) : res::TXT_FIELD_NUMBER);
        return false;
    }
    // The bounds themselves are accepted: with 0..10, both 0 and 10 pass.
    if (bRange && (v < dMin || v > dMax)) {
        Refuse(pEdit, RangeText(dMin, dMax));
        return false;
    }
    dValue = v;
    return true;
}

namespace {

// Digits only (spaces around them allowed); false for anything else or a
// number above nMax.
bool ParseWhole(const QLineEdit* pEdit, qulonglong nMax, int& nValue) {
    const QString str = pEdit->text().trimmed();
    bool bOk = !str.isEmpty();
    // A sign or a decimal point fails here, so "-1", "+1" and "1.0" are all refused.
    for (QChar ch : str)
        bOk = bOk && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
    // toULongLong clears bOk when the digits overflow its type. The test against nMax then comes
    // before the cast, so 2147483648 is refused instead of being narrowed to an int.
    const qulonglong n = bOk ? str.toULongLong(&bOk) : 0;
    if (!bOk || n > nMax)
        return false;
    nValue = static_cast<int>(n);
    return true;
}

} // namespace

bool ReadWholeField(QLineEdit* pEdit, int& nValue, int nMin, int nMax) {
    int n = 0;
    if (!ParseWhole(pEdit, static_cast<qulonglong>(nMax), n) || n < nMin) {
        Refuse(pEdit, RangeText(res::TXT_FIELD_WHOLE_RANGE, std::to_string(nMin),
                                std::to_string(nMax)));
        return false;
    }
    nValue = n;
    return true;
}

} // namespace calcui
