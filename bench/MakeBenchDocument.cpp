// Writes the benchmark documents, so that a run of tavo-cli can be timed or
// profiled by hand on exactly what bench_cli and bench_run time:
//   tavo_make_bench_document titration2x4 out.tavo [points]
//   tavo_make_bench_document titration3x10 out.tavo [points]
//   tavo_make_bench_document large20x300 out.tavo [points]
//   tavo_make_bench_document limits40x960 out.tavo [points]
// The titrations have 10 000 points unless told, the large systems 1000 and
// 200, as in bench_run.
#include "BenchSystems.h"
#include "RunFixtures.h"
#include "samples/SampleWriter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr,
                     "usage: %s titration2x4|titration3x10|large20x300|limits40x960 FILE [POINTS]\n",
                     argv[0]);
        return 2;
    }
    int nPoints = 0;
    if (argc == 4) {
        char* pEnd = nullptr;
        const long n = std::strtol(argv[3], &pEnd, 10);
        if (*pEnd != '\0' || n < 2 || n > 10000000) {
            std::fprintf(stderr, "%s: the point count «%s» is not 2 to 10000000\n", argv[0],
                         argv[3]);
            return 2;
        }
        nPoints = static_cast<int>(n);
    }
    CSystem s;
    if (std::strcmp(argv[1], "titration2x4") == 0) {
        SpreadTitration(s, BuildAceticAcidTitration, nPoints > 0 ? nPoints : 10000);
    } else if (std::strcmp(argv[1], "titration3x10") == 0) {
        SpreadTitration(s, BuildCopperGlycine, nPoints > 0 ? nPoints : 10000);
    } else if (std::strcmp(argv[1], "large20x300") == 0) {
        calctest::BuildCombinatorial(s, 20, 300, nPoints > 0 ? nPoints : 1000);
    } else if (std::strcmp(argv[1], "limits40x960") == 0) {
        calctest::BuildCombinatorial(s, 40, 960, nPoints > 0 ? nPoints : 200);
    } else {
        std::fprintf(stderr, "%s: unknown document «%s»\n", argv[0], argv[1]);
        return 2;
    }
    std::string strReason;
    if (!WriteSampleDocument(argv[2], s, strReason)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], strReason.c_str());
        return 1;
    }
    return 0;
}
