// Small pieces shared by the graph dialogs: texts, the species and component
// lists, the selection buttons and the OK / Cancel row.
#pragma once

#include <QString>

#include <functional>

class CSystem;
class QComboBox;
class QDialog;
class QDialogButtonBox;
class QHBoxLayout;
class QPushButton;
class QWidget;

/// A UTF-8 text of the program (string table or fixed texts).
QString DlgText(const char* pszUtf8);
/// Name record j of sys (code page 1251, markup kept) as shown in lists.
QString DlgName(const CSystem& sys, int j);

/// Fills pCombo with the nc component names and selects nSel (-1 for none).
void FillComponentCombo(QComboBox* pCombo, const CSystem& sys, int nSel);
/// A component index that is valid for sys: n, or 0 when n is negative or not below nc.
int ClampComponent(const CSystem& sys, int n);

/// A narrow button with text pszText and tool tip pszHint, named by its control id.
QPushButton* MakeToolButton(QWidget* pParent, const char* pszText, const char* pszHint, int nId,
                            std::function<void()> fnClicked);

/// The row of "+", "—" and "*" (check all, none, invert), open at its end
/// for more buttons.
QHBoxLayout* MakeSelectionButtons(QWidget* pParent, std::function<void()> fnAll,
                                  std::function<void()> fnNone, std::function<void()> fnInvert);

class QCheckBox;
/// A check box with text pszText, named by its control id, checked by bChecked.
QCheckBox* MakeCheckBox(QWidget* pParent, const char* pszText, int nId, bool bChecked);

/// OK and Cancel (pszCancel: "Отмена" or "Cancel") wired to accept and reject.
QDialogButtonBox* MakeOkCancel(QDialog* pDlg, const char* pszCancel);

/// F1 in pDlg opens the help page of keyword pszKeyword (UTF-8, as the help
/// index names it) through the program's help handler (platform/HelpRequest.h).
/// pszKeyword must outlive the dialog (a fixed text).
void AddDlgHelp(QDialog* pDlg, const char* pszKeyword);

/// Sounds the warning beep. Tests replace the sound to count beeps.
void DlgBeep();
/// Replaces the beep (an empty function restores the sound); returns the previous one.
std::function<void()> SetDlgBeepHandler(std::function<void()> fnBeep);
