// Sample plug-in "Баланс зарядов": shows, per point, the charge balance of the
// equilibrium concentrations. It reads the document and changes nothing.
#include "../common/MenuBlockWriter.h"
#include "../common/PluginText.h"
#include "ChargeSums.h"

#include "resources/FixedTexts.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// %g gives up to six significant digits without trailing zeros and turns to an exponent for very
// small or large values: 0.0000123 is shown as 1.23e-05.
QString FormatNumber(double d) {
    char sz[32];
    std::snprintf(sz, sizeof sz, "%g", d);
    return QString::fromLatin1(sz);
}

// Blocks in exec() until the user closes the dialog. The dialog lives on the stack and owns its
// layout, table and buttons through Qt's parent links, so none of them is deleted here.
void ShowBalance(const std::vector<double>& sums) {
    QDialog dlg(QApplication::activeWindow());
    dlg.setWindowTitle(PluginText(res::TXT_CHARGE_TITLE));
    auto* pLayout = new QVBoxLayout(&dlg);

    auto* pTable = new QTableWidget(static_cast<int>(sums.size()), 2, &dlg);
    pTable->setObjectName("balance");
    pTable->setHorizontalHeaderLabels(
        {PluginText(res::TXT_CHARGE_POINT), PluginText(res::TXT_CHARGE_SUM)});
    pTable->verticalHeader()->hide();
    pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int p = 0; p < static_cast<int>(sums.size()); ++p) {
        // Points are numbered from 1 for the user: sums[0] stands in the row labelled 1. The table
        // takes ownership of each item.
        pTable->setItem(p, 0, new QTableWidgetItem(QString::number(p + 1)));
        auto* pSum = new QTableWidgetItem(FormatNumber(sums[p]));
        pSum->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        pTable->setItem(p, 1, pSum);
    }
    pTable->horizontalHeader()->setStretchLastSection(true);
    pTable->resizeColumnToContents(0);
    pLayout->addWidget(pTable);

    auto* pButtons = new QDialogButtonBox(&dlg);
    pButtons->addButton(PluginText(res::TXT_BTN_CLOSE), QDialogButtonBox::RejectRole);
    // The button box only emits a signal; without this connection the Close button would not end
    // the dialog.
    QObject::connect(pButtons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    pLayout->addWidget(pButtons);
    dlg.resize(360, 420);
    dlg.exec();
}

} // namespace

TAVO_PLUGIN_EXPORT PluginMenuBlock* GetMenuItems(void) {
    CMenuBlockWriter writer(PluginCp1251(res::TXT_CHARGE_TITLE));
    // The last text names the exported function below, so the two must be renamed together.
    writer.AddItem(PluginCp1251(res::TXT_CHARGE_ITEM), PluginCp1251(res::TXT_CHARGE_PROMPT),
                   "ShowChargeBalance");
    // The block is a separate copy from malloc(), so it outlives the writer, which is destroyed on
    // return.
    return writer.Release();
}

TAVO_PLUGIN_EXPORT int32_t ShowChargeBalance(PluginSystemRecord* pRecord) {
    if (pRecord == nullptr)
        return 0;
    const std::vector<double> sums = ComputeChargeBalance(*pRecord);
    // The sums are empty for missing results and also for a record with no points; both cases show
    // the message instead of an empty table.
    if (sums.empty())
        QMessageBox::information(QApplication::activeWindow(), PluginText(res::TXT_CHARGE_TITLE),
                                 PluginText(res::TXT_CHARGE_NO_RESULTS));
    else
        ShowBalance(sums);
    return 0; // nothing changed
}
