// The program's help service: every F1 and Help button comes here.
#pragma once

#include <QString>

class CHelpWindow;

/// Opens the help window (once; later calls bring it to the front) on the
/// page of pszKeyword, or on the contents for a null or empty keyword. Asked
/// for from a modal dialog, the window belongs to that dialog while it is
/// open, so that it is in front of it and takes input. The
/// keyword is UTF-8; a code page 1251 text is taken as well. When the pages
/// cannot be found, message 165 names the missing contents page and the next
/// call tries again.
void ShowHelp(const char* pszKeyword);

/// The open help window, or null.
CHelpWindow* GetHelpWindow();

/// Folder of the page set ShowHelp reads; empty gives back the pages built
/// into the program. Returns the previous folder.
QString SetHelpRoot(const QString& strRoot);

/// Text of bytes that are UTF-8 when they are valid UTF-8 and code page 1251
/// otherwise (keywords, profile values); empty for null.
QString DecodeText(const char* pszText);
