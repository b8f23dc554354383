// The fonts of the graphs.
#pragma once

#include <QFont>

/// The graph font: "Times New Roman" (on Linux fontconfig gives its metric
/// twin) 12 points at the 96 dots per inch of the program's logical screen,
/// i.e. a character height of 16 pixels whatever the device.
QFont DefaultGraphFont();

/// The script font of nNormal: its character height, truncated to eighths,
/// times 5 (16 px gives 10, 20 px gives 10).
QFont ScriptGraphFont(const QFont& fontNormal);
