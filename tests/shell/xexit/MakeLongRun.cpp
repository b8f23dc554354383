// Writes the document of a long calculation (LongRunSystem.h) to the path
// given, for the test that closes the program while it calculates, and has
// the program's profile (XDG_CONFIG_HOME) ask for one worker: on many cores
// the run would otherwise end before the close comes.
#include "../LongRunSystem.h"
#include "calc/RunWorkers.h"
#include "model/Doc.h"
#include "model/DocFile.h"
#include "platform/Registry.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_long_run FILE\n");
        return 2;
    }
    CDoc doc;
    doc.OnNewDocument();
    shelltest::BuildLongRun(doc.m_system);
    if (!SaveDocumentFile(argv[1], doc.m_system, doc.m_graphics)) {
        std::perror(argv[1]);
        return 1;
    }
    platform::CRegistry reg;
    if (!WriteRunWorkersSetting(reg, 1)) {
        std::fprintf(stderr, "make_long_run: cannot write the worker setting\n");
        return 1;
    }
    // The program must be able to open it.
    CDoc check;
    return check.OnOpenDocument(argv[1]) && check.m_system.m_nPoints == 20000 ? 0 : 1;
}
