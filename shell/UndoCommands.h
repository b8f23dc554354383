// "Правка" > "Отменить ..." and "Повторить ...": the commands that take the
// document's steps back and forth, their menu texts naming the step, and the
// keys Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z.
#pragma once

class CDoc;
class CMainFrame;
class IProfileStore;

namespace shell {

/// Registers the two commands with frame for doc. An edit box that can undo
/// its own typing keeps the keys; anywhere else they reach the document.
void InstallUndoCommands(CMainFrame& frame, CDoc& doc);

/// The memory the steps may hold: profile entry "Settings" \ "UndoMemoryMB",
/// a whole number of megabytes from 1 up; 64 when absent or not such a number.
void ApplyUndoMemorySetting(IProfileStore& profile, CDoc& doc);

} // namespace shell
