// The text form of a document: every document there and back bit for bit,
// hand-written texts, and the line and reason of every kind of error.
#include "DocTestUtil.h"

#include "model/DocText.h"
#include "model/RoundTrip.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <dirent.h>

using namespace doctest;

namespace {

// Comparing bits tells -0.0 from 0.0, which == treats as equal, and lets a NaN equal itself.
uint64_t DoubleBitsOf(double d) {
    uint64_t n;
    std::memcpy(&n, &d, sizeof n);
    return n;
}

// A directory that cannot be opened is skipped, so the caller must check that enough files were
// found. The order is whatever readdir gives and must not be relied on.
std::vector<std::string> DocumentsOnDisk() {
    std::vector<std::string> paths;
    for (const std::string& strDir :
         {std::string(TAVO_SOURCE_DIR) + "/samples", std::string(TAVO_FIXTURES_DIR) + "/documents"}) {
        DIR* pDir = opendir(strDir.c_str());
        if (pDir == nullptr)
            continue;
        while (const dirent* pEntry = readdir(pDir)) {
            const std::string strName = pEntry->d_name;
            // The length test comes first because the substring start would wrap around for a
            // shorter name. It also leaves out a file called just ".tavo".
            if (strName.size() > 5 && strName.substr(strName.size() - 5) == ".tavo")
                paths.push_back(strDir + "/" + strName);
        }
        closedir(pDir);
    }
    return paths;
}

// bytes -> text -> bytes, with the text.
// pSolids: whether the document has solid phases.
std::vector<uint8_t> ThereAndBack(const std::vector<uint8_t>& bytes, std::string& strText,
                                  bool* pSolids = nullptr) {
    // The checks in this helper are EXPECT and not ASSERT, because a fatal assertion cannot be
    // used in a function that returns a value. After a failure it runs on, and the caller's
    // comparison of the bytes reports as well.
    CSystem sys;
    CGraphics graphics;
    graphics.m_pSystem = &sys;
    EXPECT_EQ(LoadDocument(bytes.data(), bytes.size(), sys, graphics, true), DOC_OK);
    if (pSolids != nullptr)
        *pSolids = !sys.m_Solids.IsEmpty();
    strText = FormatDocText(sys, graphics);
    std::vector<uint8_t> image;
    std::string strError;
    EXPECT_TRUE(ParseDocText(strText, image, strError)) << platform::Cp1251ToUtf8(strError);
    return image;
}

TEST(DocText, EverySampleAndFixtureComesBackBitForBit) {
    const std::vector<std::string> paths = DocumentsOnDisk();
    // Without a minimum the loop would pass with nothing to do if a directory were missing or
    // empty.
    ASSERT_GE(paths.size(), 7u);
    for (const std::string& strPath : paths) {
        SCOPED_TRACE(strPath);
        const std::vector<uint8_t> bytes = ReadBytes(strPath);
        std::string strText;
        bool bSolids = false;
        EXPECT_EQ(ThereAndBack(bytes, strText, &bSolids), bytes);
        // Only a document with solids needs the text form's second version.
        EXPECT_EQ(strText.rfind(bSolids ? "tavo-document 2\n" : "tavo-document 1\n", 0), 0u);
    }
}

TEST(DocText, RandomDocumentsComeBackBitForBit) {
    // Random bits everywhere: NaNs of every kind, infinities, negative
    // zeros, subnormals, bytes after the NUL of each name, words of the
    // selection sets with bits that carry no species, more than 120 species.
    std::mt19937_64 rng(20270102);
    struct Counts {
        int nc, ns, np;
    } counts[] = {{1, 1, 1}, {2, 5, 17}, {3, 9, 2}, {4, 130, 3}};
    // Four shapes with five rounds each give 20 documents. The generator is seeded once with a
    // fixed value, so a failing shape and round come up again on the next run, but adding a draw
    // changes everything after it.
    for (const Counts& k : counts)
        for (int nRound = 0; nRound < 5; ++nRound) {
            SCOPED_TRACE(std::to_string(k.ns) + " species, round " + std::to_string(nRound));
            CSystem sys;
            CGraphics graphics;
            FillRandom(sys, rng, k.nc, k.ns, k.np, static_cast<uint32_t>(rng()));
            FillRandom(graphics, rng);
            graphics.m_Log.m_AxisX.m_nXKind = nRound; // named kinds and numbers
            std::vector<uint8_t> bytes;
            StoreDocument(sys, graphics, bytes);
            std::string strText;
            EXPECT_EQ(ThereAndBack(bytes, strText), bytes);
        }
}

// Constants are held as natural logarithms and written as decimal ones. The text must show the
// number as typed and still lead back to the same stored bits.
TEST(DocText, ConstantsReadAsTypedAndNaNsKeepTheirBits) {
    CSystem sys;
    CGraphics graphics;
    graphics.m_pSystem = &sys;
    sys.AddSpecies(1);
    sys.m_pLnK[2] = 4.76 * TAVO_LN10; // as the grid stores a typed lgK
    sys.m_pLnK[1] = -14 * TAVO_LN10;
    sys.m_pPlan[0] = -std::numeric_limits<double>::quiet_NaN(); // what 0/0 gives on x86
    // The product is about 1e-320, below the smallest normal double of about 2.2e-308, so it is
    // held with fewer significant bits.
    sys.m_pVolumes[0] = 1e-300 * 1e-20;                          // subnormal
    const std::string strText = FormatDocText(sys, graphics);
    // A species row is name, charge, decimal constant and one coefficient per component. With a
    // single component that gives 0, -14 and -1 here.
    EXPECT_NE(strText.find("\"OH^-\" 0 -14 -1\n"), std::string::npos) << strText;
    EXPECT_NE(strText.find(" 0 4.76 0\n"), std::string::npos) << strText;
    // Decimal text has no way to carry a NaN's sign and payload, so the value is written as its 16
    // hex digits. It stands alone on its line because a plan row has one value per component.
    EXPECT_NE(strText.find("\n0xFFF8000000000000\n"), std::string::npos) << strText;
    std::vector<uint8_t> image, bytes;
    std::string strError;
    ASSERT_TRUE(ParseDocText(strText, image, strError));
    StoreDocument(sys, graphics, bytes);
    EXPECT_EQ(image, bytes);
}

// The input has a byte order mark, CRLF line ends, a comment, indentation and uneven spacing, all
// of which the parser must accept. What the text leaves out is compared with the defaults.
TEST(DocText, HandWrittenTextTakesTheRestFromANewDocument) {
    const std::string strText =
        "\xEF\xBB\xBFtavo-document 1\r\n"
        "# acetic acid\r\n"
        "[components]\r\n"
        "\"H^+\" 1\r\n"
        "  \"Ac^-\"   -1\r\n"
        "[species]\r\n"
        "\"OH^-\" -1 -14 -1 0\r\n"
        "\"HAc\" 0 4.76 1 1\r\n"
        "[system]\r\n"
        "title = \"Уксусная \\\"кислота\\\"\\x09\"\r\n"
        "[plan]\r\n"
        "0.1 0.1\r\n"
        "0.2 0.1\r\n"
        "[px]\r\n"
        "mode = on\r\n";
    std::vector<uint8_t> image;
    std::string strError;
    ASSERT_TRUE(ParseDocText(strText, image, strError)) << platform::Cp1251ToUtf8(strError);
    CSystem sys;
    CGraphics graphics;
    graphics.m_pSystem = &sys;
    ASSERT_EQ(LoadDocument(image.data(), image.size(), sys, graphics), DOC_OK);
    EXPECT_EQ(sys.m_nComponents, 2);
    // The components count as species too and come first: two components and two listed species
    // make four, so HAc has index 3.
    EXPECT_EQ(sys.m_nSpecies, 4);
    EXPECT_EQ(sys.m_nPoints, 2);
    // The title is held in code page 1251, so the UTF-8 expectation is converted first. The
    // escapes have turned into plain quotes and a tab.
    EXPECT_EQ(std::string(sys.m_szTitle), platform::Utf8ToCp1251("Уксусная \"кислота\"\t"));
    EXPECT_EQ(std::string(sys.GetName(3)), "HAc");
    // The matrix is stored row by row with one column per component. Entries 0 and 3 are the ones
    // of the two component rows, and entry 4 is the first coefficient of OH^-, in row 2.
    EXPECT_EQ(sys.m_pMatrix[0], 1.0);
    EXPECT_EQ(sys.m_pMatrix[3], 1.0);
    EXPECT_EQ(sys.m_pMatrix[4], -1.0);
    EXPECT_EQ(sys.m_pLnK[3], 4.76 * TAVO_LN10);
    EXPECT_EQ(sys.m_pPlan[2], 0.2);
    EXPECT_EQ(sys.m_nFlags, SF_BUFFER);
    // The [px] section holds a mode but no values, and the text has no precision setting, so 7.0
    // and 0.0001 are defaults.
    EXPECT_EQ(sys.m_pPX[1], 7.0);
    EXPECT_EQ(sys.m_dIonicStrengthEps, 0.0001);
    const CGraphics fresh;
    // No colour is named in the text, so the whole table must match that of newly built graphics.
    EXPECT_TRUE(SameBits(graphics.m_aColors, fresh.m_aColors, sizeof fresh.m_aColors));
}

TEST(DocText, DocumentsWithSolidsComeBackBitForBitUnderVersion2) {
    // Three solids: a Cyrillic letter in a name, a typed lgK, an lgK no
    // decimal gives back, bytes after the NUL of a name; random systems too.
    std::mt19937_64 rng(20270102);
    for (int nRound = 0; nRound < 4; ++nRound) {
        SCOPED_TRACE("round " + std::to_string(nRound));
        CSystem sys;
        CGraphics graphics;
        FillRandom(sys, rng, 2 + nRound % 2, 6, 3, static_cast<uint32_t>(rng()));
        FillRandom(graphics, rng);
        const int nc = sys.m_nComponents;
        std::vector<double> row(static_cast<size_t>(nc));
        // Gives whole coefficients from -2 to 2.
        for (double& d : row)
            d = static_cast<double>(static_cast<int>(rng() % 5)) - 2;
        sys.m_Solids.Add(platform::Utf8ToCp1251("Гидроксид \"Cu\"").c_str(), row.data(), nc,
                         -19.32 * TAVO_LN10);
        // The row is changed in place between the calls, so the third solid also has 0.5 as its
        // first coefficient, followed later by the negative zero.
        row[0] = 0.5;
        sys.m_Solids.Add("AgCl(s)", row.data(), nc, 9.75 * TAVO_LN10);
        row[nc - 1] = -0.0;
        // This constant is given as a natural logarithm that is no decimal constant times
        // TAVO_LN10. The text must therefore use the ln: form checked below.
        sys.m_Solids.Add("X", row.data(), nc, 5.0);
        // The second name slot starts at NAME_LEN, and "AgCl(s)" with its NUL takes 8 bytes of it,
        // so offset 20 lies in the unused rest. A plain name in quotes cannot carry that byte.
        if (nRound == 1)
            sys.m_Solids.m_aNames[NAME_LEN + 20] = '\x7F'; // after the NUL of "AgCl(s)"
        std::vector<uint8_t> bytes;
        StoreDocument(sys, graphics, bytes);
        std::string strText;
        EXPECT_EQ(ThereAndBack(bytes, strText), bytes);
        EXPECT_EQ(strText.rfind("tavo-document 2\n", 0), 0u);
        EXPECT_NE(strText.find("\n[solids]\n"), std::string::npos);
        EXPECT_NE(strText.find("\"Гидроксид \\\"Cu\\\"\" -19.32 "), std::string::npos) << strText;
        EXPECT_NE(strText.find("\"AgCl(s)\" 9.75 0.5 "), std::string::npos) << strText;
        EXPECT_NE(strText.find("\"X\" ln:"), std::string::npos) << strText;
        // The extra line for solid 1 must appear only in the round that put a byte behind its
        // name. In the other rounds the unused bytes are not worth a line.
        EXPECT_EQ(strText.find("solid 1 ") != std::string::npos, nRound == 1) << strText;
    }
}

// A solid row holds a quoted name, its constant and one coefficient per component, so two
// components call for three values. Version 1 is refused at the section heading, before any row is
// read.
TEST(DocText, SolidsAreReadOnlyUnderVersion2AndARowMustBeWhole) {
    const std::string strBody = "[components]\n\"Ag^+\" 1\n\"Cl^-\" -1\n[solids]\n"; // lines 2..5
    // The number of values is checked before the values themselves: the row ending in x is
    // reported for having four values and not for the x. For tails, two hex digits make a byte,
    // and behind the 4 letters and NUL of AgCl 94 bytes fit while 95 are refused.
    struct Case {
        std::string strText;
        const char* pszLine;
        const char* pszReason; // UTF-8; empty when the text is accepted
    } cases[] = {
        {"tavo-document 1\n" + strBody + "\"AgCl\" 9.75 1 1\n", "строка 5", "версии 2"},
        {"tavo-document 2\n" + strBody + "\"AgCl\" 9.75 1 1\n", "", ""},
        {"tavo-document 2\n" + strBody, "", ""},
        {"tavo-document 2\n" + strBody + "\"AgCl\" 9.75 1\n", "строка 6", "значений: 3, а их 2"},
        {"tavo-document 2\n" + strBody + "\"AgCl\" 9.75 1 1 0\n", "строка 6", "значений: 3, а их 4"},
        {"tavo-document 2\n" + strBody + "\"AgCl\" 9.75 1 1\n\"AgCl2\" 9.75 1 2 x\n", "строка 7",
         "значений: 3, а их 4"},
        {"tavo-document 2\n" + strBody + "AgCl 9.75 1 1\n", "строка 6", "в кавычках"},
        {"tavo-document 2\n" + strBody + "\"AgCl\" 9.75 1 y\n", "строка 6", "«y»"},
        {"tavo-document 2\n" + strBody + "k = 1\n", "строка 6", "«k»"},
        {"tavo-document 2\n" + strBody + "\"AgCl\" 9.75 1 1\n[tails]\nsolid 1 00\n", "строка 8",
         "«1»"},
        {"tavo-document 2\n" + strBody + "\"AgCl\" 9.75 1 1\n[tails]\nsolid 0 " +
             std::string(2 * 95, 'A') + "\n",
         "строка 8", "шестнадцатеричных"},
        {"tavo-document 2\n" + strBody + "\"AgCl\" 9.75 1 1\n[tails]\nsolid 0 " +
             std::string(2 * 94, 'A') + "\n",
         "", ""},
        {"tavo-document 1\n[components]\n\"H^+\" 1\n[tails]\nsolid 0 00\n", "строка 5", "title, name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strText);
        std::vector<uint8_t> image;
        std::string strError;
        const bool bRead = ParseDocText(c.strText, image, strError);
        if (*c.pszLine == '\0') {
            ASSERT_TRUE(bRead) << platform::Cp1251ToUtf8(strError);
            CSystem sys;
            CGraphics graphics;
            graphics.m_pSystem = &sys;
            ASSERT_EQ(LoadDocument(image.data(), image.size(), sys, graphics, true), DOC_OK);
            // The quoted name occurs only in texts that have a solid row. An accepted text without
            // it has an empty [solids] section, which is valid and gives no solids.
            const bool bSolid = c.strText.find("\"AgCl\"") != std::string::npos;
            ASSERT_EQ(sys.m_Solids.m_nSolids, bSolid ? 1 : 0);
            if (bSolid) {
                EXPECT_STREQ(sys.m_Solids.GetName(0), "AgCl");
                EXPECT_EQ(sys.m_Solids.m_aLnK[0], 9.75 * TAVO_LN10);
                EXPECT_EQ(sys.m_Solids.m_aMatrix, (std::vector<double>{1.0, 1.0}));
            }
            continue;
        }
        ASSERT_FALSE(bRead);
        ExpectTextError(strError, c.pszLine, c.pszReason);
    }
}

// Each text has one error and must be refused with the right line as well as the right reason,
// since the line is what guides someone editing by hand.
TEST(DocText, BadInputNamesTheLineAndTheReason) {
    const std::string strHead = "tavo-document 1\n[components]\n\"H^+\" 1\n"; // lines 1..3
    struct Case {
        std::string strText;
        const char* pszLine;
        const char* pszReason; // UTF-8
    } cases[] = {
        {"", "строка 1", "tavo-document 1"},
        {"tavo-document 3\n", "строка 1", "версия 3"},
        {"TAVO\n", "строка 1", "первая строка"},
        {"tavo-document 1\n\"H^+\" 1\n", "строка 2", "вне раздела"},
        {strHead + "[solids]\n", "строка 4", "[solids]"},
        {strHead + "[components]\n", "строка 4", "второй раз"},
        {strHead + "[species]\n\"OH^-\" -1 -14\n", "строка 5", "значений: 2, а их 1"},
        {strHead + "[species]\n\"OH^-\" -1 -14 x\n", "строка 5", "«x»"},
        {strHead + "[species]\n\"OH^-\" -1 -14 +1\n", "строка 5", "«+1»"},
        {strHead + "[species]\nOH -1 -14 -1\n", "строка 5", "в кавычках"},
        {strHead + "[species]\n\"OH^- -1 -14 -1\n", "строка 5", "кавычка не закрыта"},
        {strHead + "[species]\n\"O\\q\" -1 -14 -1\n", "строка 5", "escape"},
        {strHead + "[species]\n\"O\\x00\" -1 -14 -1\n", "строка 5", "escape"},
        {strHead + "[species]\n\"日本\" -1 -14 -1\n", "строка 5", "1251"},
        {strHead + "[species]\n\"" + std::string(100, 'A') + "\" 0 0 1\n", "строка 5", "99 байт"},
        {strHead + "[plan]\n0\n1\n[titration]\n0\n", "строка 8", "строк: 2"},
        {strHead + "[titration]\nmode = maybe\n", "строка 5", "off, on"},
        {strHead + "[titration]\nmode = on\nmode = off\n", "строка 6", "второй раз"},
        {strHead + "[activity]\nmax-cycles = 1.5\n", "строка 5", "«1.5»"},
        {strHead + "[activity]\ncycles = 5\n", "строка 5", "«cycles»"},
        {strHead + "[activity]\n5\n", "строка 5", "ключ = значение"},
        {strHead + "[graph log]\nselected = 120\n", "строка 5", "«120»"},
        {strHead + "[graph log]\naxis-x = total 0 0 logarithmic\n", "строка 5", "linear, log"},
        {strHead + "[graph sum]\ncoefficients = 1 2\n", "строка 5", "значений: 1, а их 2"},
        {strHead + "[tails]\nname 1 00\n", "строка 5", "«1»"},
        {strHead + "[tails]\ntitle 0\n", "строка 5", "шестнадцатеричных"},
        {"tavo-document 1\n[species]\n", "строка 1", "[components]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strText);
        std::vector<uint8_t> image;
        std::string strError;
        ASSERT_FALSE(ParseDocText(c.strText, image, strError));
        ExpectTextError(strError, c.pszLine, c.pszReason);
    }
}

TEST(DocText, DamagedTextsAreRefusedWithALineOrReadBackStably) {
    // Random damage to a real text: every outcome is either a refusal that
    // names its line, or a document whose own text reads back to it.
    const std::vector<uint8_t> bytes =
        ReadBytes(std::string(TAVO_SOURCE_DIR) + "/samples/edta-ca-mg-activity.tavo");
    std::string strText;
    // Only the text is wanted here. The helper still checks that the file loads and that its text
    // parses.
    ThereAndBack(bytes, strText);
    std::mt19937_64 rng(7);
    // These characters are mostly ones the format gives a meaning to, so the damage often hits
    // quotes, headings, keys and numbers. The array ends in a NUL, which sizeof - 1 keeps out of
    // the draw.
    const char kNoise[] = " \t\n\"\\#[]=x0-.e";
    for (int nRound = 0; nRound < 3000; ++nRound) {
        // Each round starts again from the undamaged text, so damage does not build up over the
        // 3000 rounds.
        std::string str = strText;
        for (int k = 1 + static_cast<int>(rng() % 4); k > 0; --k) {
            // The size is read anew for each of the one to four edits because the earlier ones may
            // have changed it. It is also a divisor, so the sample must be longer than the 120
            // characters that three deletions can take before the last draw.
            const size_t i = rng() % str.size();
            switch (rng() % 3) {
            case 0:
                str[i] = kNoise[rng() % (sizeof kNoise - 1)];
                break;
            case 1:
                // The count may run past the end, where erase simply stops at the last character.
                str.erase(i, 1 + rng() % 40);
                break;
            default:
                str.insert(i, 1, kNoise[rng() % (sizeof kNoise - 1)]);
                break;
            }
        }
        std::vector<uint8_t> image;
        std::string strError;
        if (!ParseDocText(str, image, strError)) {
            ASSERT_EQ(platform::Cp1251ToUtf8(strError).rfind("строка ", 0), 0u) << strError;
            continue;
        }
        std::string strAgain;
        // The damaged text may have become a different valid document, so the image is not
        // compared with the original file. It only has to survive its own trip to text and back.
        ASSERT_EQ(ThereAndBack(image, strAgain), image) << str;
    }
}

TEST(RoundTrip, ShortestTextReadsBackAndOnlyItsOwnFormsAreNumbers) {
    // The list takes in negative zero, the smallest subnormal, the largest finite double and a
    // fraction with no exact decimal form.
    for (double d : {0.1, -0.0, 1e-5, 5e-324, 1.7976931348623157e308, 2.302585092994, 1.0 / 3})
        {
        double dBack = 0;
        ASSERT_TRUE(ParseRoundTrip(FormatRoundTrip(d), dBack)) << FormatRoundTrip(d);
        // A plain comparison would accept 0.0 for -0.0, so the bits are compared.
        EXPECT_EQ(DoubleBitsOf(dBack), DoubleBitsOf(d));
    }
    EXPECT_EQ(FormatRoundTrip(0.1), "0.1");
    // The exponent has at least two digits. These strings are part of the text format, so another
    // spelling of the same value would change the files.
    EXPECT_EQ(FormatRoundTrip(1e-5), "1e-05");
    double d = 0;
    // The whole string must be a number in the expected form: no surrounding spaces, plus sign,
    // hex prefix or decimal comma. 1e400 is refused because it is beyond the range of a double,
    // and not turned into infinity.
    for (const char* psz : {"", " 1", "+1", "0x10", "1e400", "infinity", "nan(1)", "1,5", "1 "})
        EXPECT_FALSE(ParseRoundTrip(psz, d)) << psz;
}

} // namespace
