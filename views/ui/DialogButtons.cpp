/*
 * Supplies the dialogs with labelled buttons, number text and checked number input. Both readers
 * report a bad entry through Refuse, so a dialog can simply stay open on a false return.
 */
#include "views/ui/DialogButtons.h"

#include "model/FormatG.h"
#include "model/ParseDouble.h"
#include "platform/CodePage.h"
#include "platform/MessageSink.h"
#include "resources/FixedTexts.h"
#include "resources/StringTable.h"
#include "views/GridModel.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

QDialogButtonBox* MakeOkCancel(QDialog* pDlg) {
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, pDlg);
    pButtons->button(QDialogButtonBox::Ok)->setText(QString::fromUtf8(res::TXT_BTN_OK));
    pButtons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8(res::TXT_BTN_CANCEL));
    QObject::connect(pButtons, &QDialogButtonBox::accepted, pDlg, &QDialog::accept);
    QObject::connect(pButtons, &QDialogButtonBox::rejected, pDlg, &QDialog::reject);
    return pButtons;
}

// Fifteen digits show 0.1 as 0.1; seventeen would show 0.10000000000000001.
QString DoubleText(double d) {
    return QString::fromStdString(FormatGeneral(d, 15));
}

namespace {

// The message comes first; the selection and focus then leave the field ready for typing over the
// refused text.
void Refuse(QLineEdit* pEdit, const std::string& strText) {
    platform::ShowMessage(strText, platform::MSG_ICON_EXCLAMATION);
    pEdit->selectAll();
    pEdit->setFocus();
}

} // namespace

bool ReadDouble(QLineEdit* pEdit, double& dValue) {
    const std::string strText = CGridModel::TrimSpaces(pEdit->text().toStdString());
    if (ParseDouble(strText.c_str(), dValue))
        return true;
    Refuse(pEdit, res::LoadStr(IDS_NEED_NUMBER));
    return false;
}

bool ReadNonNegative(QLineEdit* pEdit, double& dValue) {
    // Read into a local, so that a refused negative number does not reach dValue: -1 leaves it
    // unchanged, 0 is accepted.
    double d = 0;
    if (!ReadDouble(pEdit, d))
        return false;
    if (d < 0) {
        // The fixed text is UTF-8 and is converted to code page 1251 for the message.
        Refuse(pEdit, platform::Utf8ToCp1251(res::TXT_FIELD_NOT_NEGATIVE));
        return false;
    }
    dValue = d;
    return true;
}
