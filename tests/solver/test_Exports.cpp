// libzolv.so exports exactly its four C names and nothing of the C++ runtime.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

extern "C" int ZolvCallFromC(double* pConc);

namespace {

// Lines of a command's output.
std::vector<std::string> Lines(const std::string& cmd, int* pStatus) {
    std::vector<std::string> lines;
    FILE* pipe = popen(cmd.c_str(), "r");
    // A pipe that cannot be opened gives status -1, so the callers' check for status 0 fails
    // instead of an empty listing being judged.
    if (pipe == nullptr) {
        *pStatus = -1;
        return lines;
    }
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr)
        lines.emplace_back(line);
    *pStatus = pclose(pipe);
    return lines;
}

TEST(Exports, ExactlyTheFourNames) {
    const std::string cmd = std::string("nm -D --defined-only '") + ZOLV_LIBRARY_PATH + "'";
    int status = 0;
    std::map<std::string, char> symbols; // name -> nm type letter
    for (const std::string& line : Lines(cmd, &status)) {
        char type = 0;
        char name[400] = {0};
        // The address is skipped, so "0000000000001139 T SMENA" yields 'T' and "SMENA"; the width
        // 399 leaves room for the terminator in name.
        if (std::sscanf(line.c_str(), "%*s %c %399s", &type, name) == 2)
            symbols[name] = type;
    }
    ASSERT_EQ(status, 0) << cmd;
    const std::map<std::string, char> expected = {
        {"BASISU", 'T'}, {"SMENA", 'T'}, {"flagrep", 'B'}, {"lf", 'B'}};
    // Comparing whole maps fails on an extra name as well as on a missing one. The letter counts
    // too: 'B' is zero-initialised data, so a nonzero initial value for lf would turn it into 'D'.
    EXPECT_EQ(symbols, expected);
}

TEST(Exports, LinksOnlyTheSystemRuntime) {
    const std::string cmd = std::string("readelf -d '") + ZOLV_LIBRARY_PATH + "'";
    int status = 0;
    const char* allowed[] = {
        "libc.so",    "libm.so",     "libstdc++.so", "libgcc_s.so",
        "libasan.so", "libubsan.so", "libtsan.so"}; // the last three in sanitizer builds
    int nNeeded = 0;
    for (const std::string& line : Lines(cmd, &status)) {
        const std::size_t at = line.find("Shared library: [");
        if (line.find("(NEEDED)") == std::string::npos || at == std::string::npos)
            continue;
        ++nNeeded;
        // 17 is the length of "Shared library: [", so the name runs from there up to the closing
        // bracket.
        const std::string lib = line.substr(at + 17, line.find(']') - at - 17);
        bool bAllowed = false;
        for (const char* prefix : allowed)
            bAllowed |= lib.rfind(prefix, 0) == 0;
        EXPECT_TRUE(bAllowed) << lib;
    }
    ASSERT_EQ(status, 0) << cmd;
    // Without this, output in which no line matched would pass with nothing checked.
    EXPECT_GT(nNeeded, 0);
}

TEST(Exports, HeaderIsPlainC) {
    double conc = -1;
    EXPECT_EQ(ZolvCallFromC(&conc), 0);
    EXPECT_NEAR(conc, 0.5, 1e-12);
}

} // namespace
