/*
 * Cuts one field out of the newline-separated template string.
 */
#include "shell/DocTemplate.h"

#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace shell {

std::string GetDocTemplateString(EDocTemplatePart nPart) {
    const std::string& str = res::LoadStrUtf8(res::IDS_DOC_TEMPLATE);
    size_t nBegin = 0;
    // Steps over nPart newlines: for part 2 of "A\n\nB", nBegin goes 0, 2, 3 and the result is
    // "B".
    for (int i = 0; i < nPart; ++i) {
        nBegin = str.find('\n', nBegin);
        if (nBegin == std::string::npos)
            return std::string();
        ++nBegin;
    }
    const size_t nEnd = str.find('\n', nBegin);
    return str.substr(nBegin, nEnd == std::string::npos ? std::string::npos : nEnd - nBegin);
}

} // namespace shell
