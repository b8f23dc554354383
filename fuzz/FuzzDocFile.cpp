// Feeds arbitrary bytes to the document reader. Besides crashes, leaks and
// undefined behaviour it checks three properties: a refused file changes
// nothing, whatever the reader accepts the writer writes as a file that
// reads back to the same bytes, and the bytes read from a file (which goes
// through the reader's window) give the same answer as the bytes in memory.
#include "graphs/Graphics.h"
#include "model/DocFile.h"
#include "model/Report.h"
#include "model/System.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

// The bytes as a file of their own, read as a document file is read.
EDocError LoadAsFile(const uint8_t* pData, size_t nSize, CSystem& sys, CGraphics& graphics) {
    const int fd = memfd_create("document", MFD_CLOEXEC);
    if (fd < 0)
        std::abort();
    for (size_t nDone = 0; nDone < nSize;) {
        const ssize_t n = write(fd, pData + nDone, nSize - nDone);
        if (n <= 0)
            std::abort();
        nDone += static_cast<size_t>(n);
    }
    const EDocError nError =
        LoadDocumentFile("/proc/self/fd/" + std::to_string(fd), sys, graphics);
    close(fd);
    return nError;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    CSystem sys;
    CGraphics graphics;
    CSystem fromFile;
    CGraphics fromFileGraphics;
    const EDocError nError = LoadDocument(pData, nSize, sys, graphics);
    if (LoadAsFile(pData, nSize, fromFile, fromFileGraphics) != nError)
        std::abort();
    if (nError != DOC_OK) {
        // A refused file leaves the targets as they were.
        if (sys.m_nSpecies != 2 || graphics.m_pSystem != nullptr ||
            fromFile.m_nSpecies != 2 || fromFileGraphics.m_pSystem != nullptr)
            std::abort();
        return 0;
    }
    (void)FormatReport(sys); // the report must cope with any loadable system

    std::vector<uint8_t> stored;
    StoreDocument(sys, graphics, stored);
    std::vector<uint8_t> storedFromFile;
    StoreDocument(fromFile, fromFileGraphics, storedFromFile);
    if (storedFromFile != stored)
        std::abort();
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
