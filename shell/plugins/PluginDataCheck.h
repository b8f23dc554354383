// What a plug-in command may leave behind in the document's arrays: every
// name still ends in a NUL inside its record, and no number it wrote is an
// infinity or a NaN (a value that was already so before the call is not the
// plug-in's doing). The shape of the system cannot change through the record.
#pragma once

#include "model/SystemData.h"

#include <string>

class CSystem;

enum PluginDataFault {
    PDF_NONE = 0,
    PDF_SHAPE, ///< the counts are not those of the copy taken before the call
    PDF_NAME,  ///< a name record without its NUL
    PDF_NUMBER ///< a number that is not finite
};

struct CPluginDataCheck {
    PluginDataFault nFault = PDF_NONE;
    const char* pszArray = nullptr; ///< with PDF_NUMBER: the record field, e.g. "m_pLnK"
    int nIndex = -1;                ///< element (PDF_NUMBER) or species (PDF_NAME)
};

/// Checks sys after a command against before, the copy taken just before it.
CPluginDataCheck CheckPluginData(const CSystem& sys, const CSystemData& before);
