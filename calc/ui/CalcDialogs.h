// The calculation dialogs as the main frame calls them.
#pragma once

class CDoc;
class QWidget;

namespace calcui {

/// "Параметры..." (command 32809): the calculation parameters sheet, modal.
/// On OK the pages that took part are written back, each marking the document
/// modified at level 1 (the results become not valid). Returns true on OK;
/// false on Cancel, or at once while a calculation runs.
bool RunSettingsDialog(QWidget* pParent, CDoc& doc);

/// "Термодинамические параметры..." (command 32811): the conditional
/// constants, activities and activity coefficients of the results, modal.
/// Does nothing unless the results are valid and activity mode is on.
void RealConstsDialog(QWidget* pParent, const CDoc& doc);

/// Runs command nCommand when it is one of the two above and enabled now
/// (GetCalcCommandState). Returns false for any other command, so that the
/// caller can route it elsewhere.
bool OnCalcDialogCommand(QWidget* pParent, CDoc& doc, unsigned nCommand);

} // namespace calcui
