// Writes the benchmark documents, so that a run of tavo-cli can be timed or
// profiled by hand on exactly what bench_cli times:
//   tavo_make_bench_document titration2x4 out.tavo
//   tavo_make_bench_document titration3x10 out.tavo
#include "BenchSystems.h"
#include "samples/SampleWriter.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s titration2x4|titration3x10 FILE\n", argv[0]);
        return 2;
    }
    CSystem s;
    if (std::strcmp(argv[1], "titration2x4") == 0) {
        BuildTitration2x4(s);
    } else if (std::strcmp(argv[1], "titration3x10") == 0) {
        BuildTitration(s);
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
