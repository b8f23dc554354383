// How tavo-cli reads and writes documents: the program's own document,
// without messages (a reason goes back to the caller instead).
#pragma once

#include "model/Doc.h"

#include <string>

namespace cli {

/// Reads strPath into doc, the text form when its suffix is .tvt; false with
/// the reason (UTF-8) when it cannot. bAsStored keeps a titration plan as
/// the file holds it (see LoadDocument of the core).
bool LoadDocument(const std::string& strPath, CDoc& doc, std::string& strReason,
                  bool bAsStored = false);
/// Writes doc to strPath, the text form when its suffix is .tvt; false with
/// the reason (UTF-8) when it cannot.
bool SaveDocument(const std::string& strPath, const CDoc& doc, std::string& strReason);
/// The results report of doc (cp1251).
std::string ReportText(const CDoc& doc);

} // namespace cli
