// Writes the sample documents with the program's own document writer:
//   tavo_make_samples FOLDER
// The build's "samples" target regenerates samples/, and a test checks that
// the committed files are what this program writes.
#include "samples/SampleSystems.h"
#include "samples/SampleWriter.h"

#include "model/System.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tavo_make_samples FOLDER\n");
        return 2;
    }
    int nResult = 0;
    for (const SampleDef& def : g_aSamples) {
        CSystem sys;
        def.pfnBuild(sys);
        const std::string strPath = std::string(argv[1]) + "/" + def.pszFile;
        std::string strReason;
        if (!WriteSampleDocument(strPath, sys, strReason)) {
            std::fprintf(stderr, "%s: %s\n", strPath.c_str(), strReason.c_str());
            nResult = 1;
        }
    }
    return nResult;
}
