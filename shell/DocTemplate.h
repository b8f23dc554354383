// The parts of the document template string (string 128), UTF-8.
#pragma once

#include <string>

namespace shell {

enum EDocTemplatePart {
    DT_WINDOW_TITLE = 0,  ///< "Lorin"
    DT_DOC_NAME,          ///< default document name (empty)
    DT_FILE_NEW_NAME,     ///< "TAVO"
    DT_FILTER_NAME,       ///< "TAVO Files (*.tavo)"
    DT_FILTER_EXT,        ///< ".tavo"
    DT_REG_FILE_TYPE_ID,  ///< "TAVO.Document"
    DT_REG_FILE_TYPE_NAME ///< "TAVO Document"
};

/// Part nPart of string 128; empty when missing.
std::string GetDocTemplateString(EDocTemplatePart nPart);

} // namespace shell
