#include "calc/ui/PointSpinBox.h"

#include <QLineEdit>

#include <algorithm>

namespace calcui {

CPointSpinBox::CPointSpinBox(QWidget* pParent) : QAbstractSpinBox(pParent) {
    connect(lineEdit(), &QLineEdit::textChanged, this, &CPointSpinBox::TextChanged);
}

void CPointSpinBox::SetRange(int nMin, int nMax) {
    m_nMin = nMin;
    m_nMax = std::max(nMin, nMax);
    m_nPos = std::clamp(m_nPos, m_nMin, m_nMax);
}

QString CPointSpinBox::Text() const {
    return lineEdit()->text();
}

void CPointSpinBox::SetText(const QString& strText) {
    lineEdit()->setText(strText);
}

void CPointSpinBox::stepBy(int nSteps) {
    // Step from the number in the field when it holds one, as an up-down
    // control reads its buddy; otherwise from the last position.
    bool bOk = false;
    const int nTyped = Text().trimmed().toInt(&bOk);
    const int nBase = bOk ? std::clamp(nTyped, m_nMin, m_nMax) : m_nPos;
    const long long nNext = static_cast<long long>(nBase) + nSteps;
    m_nPos = static_cast<int>(std::clamp<long long>(nNext, m_nMin, m_nMax));
    SetText(QString::number(m_nPos));
    selectAll();
}

QValidator::State CPointSpinBox::validate(QString&, int&) const {
    return QValidator::Acceptable;
}

QAbstractSpinBox::StepEnabled CPointSpinBox::stepEnabled() const {
    if (!isEnabled() || isReadOnly())
        return StepNone;
    return StepUpEnabled | StepDownEnabled;
}

} // namespace calcui
