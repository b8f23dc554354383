/*
 * Checks the conversion between UTF-8 and code page 1251 in both directions. A round trip over the
 * bytes shows that nothing is lost, while a written-out chart and single known characters show
 * that the mapping itself is right. Further tests cover the terminal variant, which drops carriage
 * returns, and input that cannot be converted.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePage, EveryByteRoundTrips) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    std::string back;
    ASSERT_TRUE(platform::Utf8ToCp1251(platform::Cp1251ToUtf8(all), back));
    EXPECT_EQ(back, all);
}

// Bytes 0x80..0xFF in order, as the characters the code page gives them (0x98,
// unassigned, as U+0098); a pair of swapped entries shows here although it
// would still round-trip.
TEST(CodePage, UpperHalfMatchesTheCodePageChart) {
    // The characters that cannot be seen in source text, U+0098, U+00A0 and U+00AD, are written as
    // their UTF-8 bytes.
    const std::string strChart = "ЂЃ‚ѓ„…†‡€‰Љ‹ЊЌЋЏ"
                                 "ђ‘’“”•–—\xC2\x98™љ›њќћџ"
                                 "\xC2\xA0ЎўЈ¤Ґ¦§Ё©Є«¬\xC2\xAD®Ї"
                                 "°±Ііґµ¶·ё№є»јЅѕї"
                                 "АБВГДЕЖЗИЙКЛМНОП"
                                 "РСТУФХЦЧШЩЪЫЬЭЮЯ"
                                 "абвгдежзийклмноп"
                                 "рстуфхцчшщъыьэюя";
    std::string strBytes;
    for (int b = 0x80; b < 0x100; ++b)
        strBytes += static_cast<char>(b);
    EXPECT_EQ(platform::Cp1251ToUtf8(strBytes), strChart);
    std::string back;
    EXPECT_TRUE(platform::Utf8ToCp1251(strChart, back));
    EXPECT_EQ(back, strBytes);
}

TEST(CodePage, KnownCharacters) {
    struct Case {
        const char* utf8;
        const char* cp1251;
    } cases[] = {
        {"Ё", "\xA8"}, {"ё", "\xB8"}, {"А", "\xC0"}, {"я", "\xFF"}, {"№", "\xB9"},
        {"—", "\x97"}, {"€", "\x88"}, {"H^+", "H^+"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_TRUE(platform::Utf8ToCp1251(c.utf8, out)) << c.utf8;
        EXPECT_EQ(out, c.cp1251) << c.utf8;
        EXPECT_EQ(platform::Cp1251ToUtf8(c.cp1251), c.utf8);
    }
}

// A terminal's text: every byte as Cp1251ToUtf8 gives it, but no CR, and
// appended to what the string holds.
TEST(CodePage, TerminalTextIsUtf8WithoutCarriageReturns) {
    // In the third row the literal is split after \xB9, because the hex escape would otherwise
    // take the following 1 as another digit.
    struct Case {
        const char* cp1251;
        const char* terminal;
    } cases[] = {
        {"", ""},
        {"\r\n", "\n"},
        {"\xD2\xEE\xF7\xEA\xE0 \xB9" "1 \x97 Ok\r\n", "Точка №1 — Ok\n"},
        {"a\rb\r\r\n\n", "ab\n\n"},
        {"\x98\xFF\x88", "\xC2\x98я€"},
    };
    for (const Case& c : cases) {
        std::string out = "kept";
        platform::AppendCp1251AsTerminal(out, c.cp1251);
        EXPECT_EQ(out, std::string("kept") + c.terminal) << c.terminal;
    }
    // Starts at 0, unlike the round trip above; the string is built with a length, so the zero
    // byte is kept.
    for (int b = 0; b < 256; ++b) {
        const std::string str(1, static_cast<char>(b));
        std::string out;
        platform::AppendCp1251AsTerminal(out, str);
        EXPECT_EQ(out, b == '\r' ? std::string() : platform::Cp1251ToUtf8(str)) << b;
    }
}

TEST(CodePage, UnrepresentableAndInvalidInputIsReported) {
    // Three characters the code page lacks, then a lead byte without its continuation, an overlong
    // form and a byte that UTF-8 never uses. Even on failure the output is filled, with '?' for
    // what could not be converted.
    for (const char* text : {"α", "中", "😀", "\xC3", "\xC0\x80", "\xFF"}) {
        std::string out;
        EXPECT_FALSE(platform::Utf8ToCp1251(text, out)) << text;
        EXPECT_NE(out.find('?'), std::string::npos);
    }
}

} // namespace
