// libzolv.so exports exactly its four C names and nothing of the C++ runtime.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

TEST(Exports, ExactlyTheFourNames) {
    const std::string cmd = std::string("nm -D --defined-only '") + ZOLV_LIBRARY_PATH + "'";
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::map<std::string, char> symbols; // name -> nm type letter
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        char type = 0;
        char name[400] = {0};
        if (std::sscanf(line, "%*s %c %399s", &type, name) == 2)
            symbols[name] = type;
    }
    ASSERT_EQ(pclose(pipe), 0) << cmd;
    const std::map<std::string, char> expected = {
        {"BASISU", 'T'}, {"SMENA", 'T'}, {"flagrep", 'B'}, {"lf", 'B'}};
    EXPECT_EQ(symbols, expected);
}

} // namespace
