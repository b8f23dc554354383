// "Правка" > "Отменить ..." and "Повторить ...": the commands that take the
// document's steps back and forth, their menu texts naming the step, and the
// keys Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z.
#pragma once

class CDoc;
class CMainFrame;

namespace shell {

/// Registers the two commands with frame for doc. An edit box that can undo
/// its own typing keeps the keys; anywhere else they reach the document.
void InstallUndoCommands(CMainFrame& frame, CDoc& doc);

} // namespace shell
