// Fixed texts: unique names, every text representable in code page 1251, and a
// sample matching the program's wording byte for byte.
#include "resources/FixedTexts.h"

#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Checks the program's fixed texts against code page 1251, converting each from UTF-8 with
// platform::Utf8ToCp1251. A sample is compared with expected byte strings, which catches a changed
// wording. The whole list from GetFixedTexts then goes through the conversion and back, which
// catches a character the code page cannot hold. Lastly the two ends of the list are tied to the
// named constants, so that list and constants cannot drift apart there.
struct Expected {
    const char* pszUtf8;
    // Octal escapes keep the bytes independent of the source file's encoding, and end after at
    // most three digits, so a digit may follow one directly.
    const char* pszCp1251;
};

// Code page 1251 bytes, written independently of the texts' source.
const Expected kSample[] = {
    {res::TXT_UNSUPPORTED_FORMAT, "\315\345\357\356\344\344\345\360\346\350\342\340\345\354\373\351 \364\356\360\354\340\362 \364\340\351\353\340."},
    {res::TXT_WRITE_ERROR, "\316\370\350\341\352\340 \347\340\357\350\361\350 \342 \364\340\351\353!"},
    {res::TXT_FILL_DLG_NOTE_STEP, "\317\360\350 \347\340\342\345\360\370\345\355\350\350 \352\355\356\357\352\356\351 \"\307\340\357\356\353\355\350\362\374 \361 \370\340\343\356\354\" \307\355\340\367\345\355\350\345 1 \350\354\345\345\362 \347\355\340\367\345\355\350\345 \357\345\360\342\356\351 \361\362\360\356\352\350 \361\362\356\353\341\366\340, \307\355\340\367\345\355\350\345 2 \227 \357\360\350\360\340\371\345\355\350\345 \352 \347\355\340\367\345\355\350\376 \357\360\345\344\373\344\363\371\345\351 \361\362\360\356\352\350 \361\362\356\353\341\366\340."},
    {res::TXT_BUFFER_DLG_USE, "\310\361\357\356\353\374\347\356\342\340\362\374 \360\345\346\350\354 \341\363\364\345\360\340 (\367\340\361\362\350\366\340 \342\373\341\360\340\355\355\340\377 \355\350\346\345 \341\363\344\345\362 \350\354\345\362\374 \352\356\355\366\345\355\362\360\340\366\350\376, \347\340\344\340\355\355\363\376 \355\340 \342\352\353\340\344\352\345 \"\316\341\372\345\354\373 \350 pX\")"},
    {res::TXT_TITR_DLG_TITRANT_AMOUNT, "\312\356\353\350\367\345\361\362\342\356, \342\355\356\361\350\354\356\345 \362\350\362\360\340\355\362\356\354,\n\354\356\353\374 \352\356\354\357\356\355\345\355\362\340 / \354\356\353\374 \362\350\362\360\340\355\362\340"},
    {res::TXT_UNINST_CANNOT_OPEN, "\315\345\342\356\347\354\356\346\355\356 \356\362\352\360\373\362\374 \364\340\351\353 "},
    {res::TXT_LAUNCHER_INTERNAL_ERROR, "\302\355\363\362\360\345\355\355\340\377 \356\370\350\341\352\340.\n\304\345\350\355\361\362\340\353\377\366\350\377 \355\345\342\356\347\354\356\346\355\340."},
    {res::TXT_LOG_FIRST_LINE, ";Do not delete and edit this file. It's necessary for the uninstall program."},
    {res::TXT_SETUP_FAILED, "\316\341\353\356\354 \342 \350\355\361\362\340\353\377\362\356\360\345. \303\363\341 \341\340\351!"},
    {res::TXT_UNINST_REPORT_HEADER, "\321\353\345\344\363\376\371\350\345 \364\340\351\353\373, \352\340\362\340\353\356\343\350 \350\353\350 \352\353\376\367\350 \360\345\345\361\362\340 \355\345 \363\344\340\353\356\361\374 \363\344\340\353\350\362\374:"},
    {res::TXT_DOC_ERR_MAGIC, "\364\340\351\353 \355\345 \377\342\353\377\345\362\361\377 \344\356\352\363\354\345\355\362\356\354 TAVO"},
    {res::TXT_FILE_ERR_SYSTEM, "\321\350\361\362\345\354\355\340\377 \356\370\350\341\352\340 "},
    {res::TXT_CLI_UNKNOWN_OPTION, "\355\345\350\347\342\345\361\362\355\373\351 \357\340\360\340\354\345\362\360 \253"},
    {res::TXT_CLI_THERMO_UNKNOWN_FORMAT_END, "\273 (%g, %G, %f, %.2f, %12.8f, %e \350\353\350 %.2e)"},
};

TEST(FixedTexts, SampleMatchesWordingByteForByte) {
    for (const Expected& e : kSample) {
        std::string cp1251;
        // A failed conversion ends the whole test and leaves the later rows unchecked, while a
        // mere difference in bytes lets the loop go on.
        ASSERT_TRUE(platform::Utf8ToCp1251(e.pszUtf8, cp1251)) << e.pszUtf8;
        EXPECT_EQ(cp1251, std::string(e.pszCp1251)) << e.pszUtf8;
    }
}

TEST(FixedTexts, NamesAreUniqueAndTextsConvertToCp1251) {
    std::set<std::string> names;
    // Guards against an empty or cut-down list, for which the loop below would pass having checked
    // little or nothing.
    ASSERT_GT(res::GetFixedTexts().size(), 100u);
    for (const res::FixedText& t : res::GetFixedTexts()) {
        SCOPED_TRACE(t.pszName);
        EXPECT_TRUE(names.insert(t.pszName).second) << "name used twice";
        EXPECT_NE(*t.pszUtf8, '\0');
        std::string cp1251;
        EXPECT_TRUE(platform::Utf8ToCp1251(t.pszUtf8, cp1251));
        // The way back must give the same UTF-8, which catches a character replaced by another in
        // a conversion that still reports success.
        EXPECT_EQ(platform::Cp1251ToUtf8(cp1251), t.pszUtf8);
    }
}

TEST(FixedTexts, ListedTextsAreTheNamedConstants) {
    const auto texts = res::GetFixedTexts();
    // The list has a fixed order: a text added at either end needs this test changed.
    EXPECT_STREQ(texts.front().pszName, "TXT_UNSUPPORTED_FORMAT");
    // Compares addresses, not characters: the list must hold the constant itself, while the names
    // are compared by content.
    EXPECT_EQ(texts.front().pszUtf8, res::TXT_UNSUPPORTED_FORMAT);
    EXPECT_STREQ(texts.back().pszName, "TXT_LAUNCHER_INTERNAL_ERROR");
    EXPECT_EQ(texts.back().pszUtf8, res::TXT_LAUNCHER_INTERNAL_ERROR);
}

} // namespace
