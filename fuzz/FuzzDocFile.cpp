// Feeds arbitrary bytes to the document reader. Besides crashes, leaks and
// undefined behaviour it checks two properties: a refused file changes
// nothing, and whatever the reader accepts the writer writes as a file that
// reads back to the same bytes.
#include "graphs/Graphics.h"
#include "model/DocFile.h"
#include "model/Report.h"
#include "model/System.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    CSystem sys;
    CGraphics graphics;
    if (LoadDocument(pData, nSize, sys, graphics) != DOC_OK) {
        // A refused file leaves the targets as they were.
        if (sys.m_nSpecies != 2 || graphics.m_pSystem != nullptr)
            std::abort();
        return 0;
    }
    (void)FormatReport(sys); // the report must cope with any loadable system

    std::vector<uint8_t> stored;
    StoreDocument(sys, graphics, stored);
    CSystem again;
    CGraphics againGraphics;
    if (LoadDocument(stored.data(), stored.size(), again, againGraphics) != DOC_OK)
        std::abort();
    std::vector<uint8_t> restored;
    StoreDocument(again, againGraphics, restored);
    if (restored != stored)
        std::abort();
    return 0;
}
