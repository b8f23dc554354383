// The point-number field of the thermodynamic-parameters dialog with its
// up-down arrows. Unlike QSpinBox it keeps whatever the user types (the
// dialog decides what a text means); the arrows, the Up/Down keys and the
// wheel step the number within 1..np.
#pragma once

#include <QAbstractSpinBox>

namespace calcui {

class CPointSpinBox : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit CPointSpinBox(QWidget* pParent = nullptr);

    void SetRange(int nMin, int nMax);
    int Minimum() const { return m_nMin; }
    int Maximum() const { return m_nMax; }

    QString Text() const;
    void SetText(const QString& strText);

    void stepBy(int nSteps) override;
    QValidator::State validate(QString& strInput, int& nPos) const override;

signals:
    void TextChanged(const QString& strText);

protected:
    StepEnabled stepEnabled() const override;

private:
    int m_nMin = 1;
    int m_nMax = 1;
    int m_nPos = 1; ///< the last whole number shown, the base of the next step
};

} // namespace calcui
