// Writes the sample documents with the program's own document writer:
//   tavo_make_samples FOLDER
// The build's "samples" target regenerates samples/, and a test checks that
// the committed files are what this program writes.
#include "samples/SampleSystems.h"
#include "samples/SampleWriter.h"

#include "model/System.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The sample that is also kept in the text form, to show that form.
constexpr char kTextSample[] = "copper-glycine.tavo";

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tavo_make_samples FOLDER\n");
        return 2;
    }
    int nResult = 0;
    for (const SampleDef& def : g_aSamples) {
        CSystem sys;
        def.pfnBuild(sys);
        std::string strPath = std::string(argv[1]) + "/" + def.pszFile;
        std::vector<std::string> paths{strPath};
        if (std::strcmp(def.pszFile, kTextSample) == 0)
            paths.push_back(strPath.substr(0, strPath.size() - 5) + ".tvt");
        for (const std::string& strFile : paths) {
            std::string strReason;
            if (!WriteSampleDocument(strFile, sys, strReason)) {
                std::fprintf(stderr, "%s: %s\n", strFile.c_str(), strReason.c_str());
                nResult = 1;
            }
        }
    }
    return nResult;
}
