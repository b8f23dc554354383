// The solid phases a document's graphs draw: stored only when a graph draws
// one, after the solids block and in the graph sections of the text form;
// every other document keeps its bytes.
#include "DocTestUtil.h"

#include "model/Doc.h"
#include "model/DocText.h"
#include "platform/CodePage.h"
#include "resources/FixedTexts.h"

#include <gtest/gtest.h>

using namespace doctest;

namespace {

// Both rows are all ones and as long as the component count, so the system must have its final
// number of components before this is called. The last argument of Add is a natural logarithm,
// hence 9.75 * TAVO_LN10 for a decimal constant of 9.75. In a system without solids AgCl(s) gets
// index 0 and Ag2O(s) index 1, and the tests below select by those numbers.
void AddTwoSolids(CSystem& sys) {
    std::vector<double> row(sys.m_nComponents, 1.0);
    sys.m_Solids.Add("AgCl(s)", row.data(), sys.m_nComponents, 9.75 * TAVO_LN10);
    sys.m_Solids.Add("Ag2O(s)", row.data(), sys.m_nComponents, 2.0);
}

std::vector<uint8_t> Store(const CSystem& sys, const CGraphics& g) {
    std::vector<uint8_t> bytes;
    StoreDocument(sys, g, bytes);
    return bytes;
}

// Stores the same system with two sets of graph settings that differ only in their solid choices,
// first with no solids and then with two. The choices may not reach the file in either state,
// because no index in them belongs to a solid that exists.
TEST(DocSolidGraphs, ADocumentWhoseGraphsDrawNoSolidKeepsItsBytes) {
    std::mt19937_64 rng(2701);
    for (int i = 0; i < 6; ++i) {
        CSystem sys;
        CGraphics clean, stale;
        // The shape grows with the round: i = 4 gives 2 components, 8 species and 6 points.
        FillRandom(sys, rng, 1 + i % 3, 4 + i, 2 + i, 0u);
        FillRandom(clean, rng);
        stale.CopySettings(clean);
        // Choices of solids a system without solids cannot have.
        stale.m_Log.m_SelectedSolids.Set(0, true);
        stale.m_Frac.m_SelectedSolids.Set(3, true);
        const std::vector<uint8_t> plain = Store(sys, clean);
        EXPECT_EQ(Store(sys, stale), plain) << i;
        // Equal bytes alone would also hold if both files carried the same extra block, so the
        // size is checked against the sum of the two fixed blocks.
        EXPECT_EQ(plain.size(),
                  GetSystemBlockSize(sys.m_nComponents, sys.m_nSpecies, sys.m_nPoints) +
                      GetGraphicsBlockSize(sys.m_nSpecies));
        // With solids and none of them drawn: the solids block and nothing after.
        AddTwoSolids(sys);
        // Index 0 now names a real solid, so the choice left over from the first half has to go.
        // The fraction graph keeps 3 and gains 2, both past the last valid index, 1.
        stale.m_Log.m_SelectedSolids.Set(0, false);
        stale.m_Frac.m_SelectedSolids.Set(2, true); // past the two solids
        // The file may grow by the solids block for two solids and by nothing else. Any extra byte
        // would mean that the out-of-range choices had been written.
        EXPECT_EQ(Store(sys, stale).size(),
                  plain.size() + GetSolidsBlockSize(sys.m_nComponents, 2));
        EXPECT_EQ(Store(sys, stale), Store(sys, clean));
    }
}

// Checks the layout byte by byte, then loads it over graphics with other choices, then loads a
// file that has no such block into the same objects.
TEST(DocSolidGraphs, DrawnSolidsFollowTheSolidsBlockAndComeBack) {
    std::mt19937_64 rng(2702);
    CSystem sys;
    CGraphics g;
    FillRandom(sys, rng, 2, 5, 3, 0u);
    AddTwoSolids(sys);
    // Taken while nothing is selected, this is both the expected prefix of the longer file and,
    // further down, the file that names no drawn solids.
    const std::vector<uint8_t> without = Store(sys, g);
    g.m_Log.m_SelectedSolids.Set(1, true);
    g.m_Frac.m_SelectedSolids.Set(0, true);
    g.m_Frac.m_SelectedSolids.Set(1, true);
    const std::vector<uint8_t> bytes = Store(sys, g);
    // Four leading bytes, then one flag byte per solid for each of the two graphs: 4 + 2 * 2 = 8.
    ASSERT_EQ(bytes.size(), without.size() + 4 + 2 * 2);
    EXPECT_TRUE(std::equal(without.begin(), without.end(), bytes.begin()));
    const std::vector<uint8_t> tail(bytes.end() - 8, bytes.end());
    // After the four leading bytes come the log graph's flags, 0 1, and then the fraction graph's,
    // 1 1, each pair in the order of the solids.
    EXPECT_EQ(tail, (std::vector<uint8_t>{0x02, 0x10, 0, 0, 0, 1, 1, 1}));

    // Read over graphics that drew other solids: the file's choice replaces them.
    CSystem back;
    CGraphics g2;
    g2.m_Log.m_SelectedSolids.Set(0, true);
    ASSERT_EQ(LoadDocument(bytes.data(), bytes.size(), back, g2), DOC_OK);
    // Solid 0 was selected before the load and its flag in the file is 0, so loading has to assign
    // the flags and not merely add the ones that are set.
    EXPECT_FALSE(g2.m_Log.m_SelectedSolids.Has(0));
    EXPECT_TRUE(g2.m_Log.m_SelectedSolids.Has(1));
    EXPECT_TRUE(g2.m_Frac.m_SelectedSolids.Has(0));
    EXPECT_TRUE(g2.m_Frac.m_SelectedSolids.Has(1));
    // Storing the loaded pair again must give the same file, which also covers the system and the
    // graph settings that the flag checks do not look at.
    EXPECT_EQ(Store(back, g2), bytes);

    // A file that names none leaves none drawn, whatever was drawn before.
    ASSERT_EQ(LoadDocument(without.data(), without.size(), back, g2), DOC_OK);
    // At this point g2 still holds the choices of the previous load. A missing block therefore has
    // to clear them actively.
    EXPECT_FALSE(g2.m_Log.m_SelectedSolids.AnyOf(2));
    EXPECT_FALSE(g2.m_Frac.m_SelectedSolids.AnyOf(2));
}

// Each case damages the last eight bytes or what follows them. A refused load must return its code
// and leave both output objects as they were.
TEST(DocSolidGraphs, ADamagedBlockIsRefusedAndTheDocumentKept) {
    std::mt19937_64 rng(2703);
    CSystem sys;
    CGraphics g;
    FillRandom(sys, rng, 1, 3, 2, 0u);
    AddTwoSolids(sys);
    g.m_Log.m_SelectedSolids.Set(0, true);
    const std::vector<uint8_t> bytes = Store(sys, g);
    // Each case owns its copy of the file, so the edits below do not affect one another. They
    // address the cases by position, so reordering the table means changing those indexes too.
    struct {
        const char* what;
        std::vector<uint8_t> file;
        EDocError nError;
    } cases[] = {
        {"cut short", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), DOC_ERR_SOLIDS},
        {"a flag of 2", bytes, DOC_ERR_SOLIDS},
        {"byte appended", bytes, DOC_ERR_TRAILING},
        {"other magic", bytes, DOC_ERR_TRAILING},
    };
    // The flags fill the last four bytes: log 0, log 1, fraction 0, fraction 1. Size - 3 is thus
    // the log flag of the second solid, and a flag may only be 0 or 1.
    cases[1].file[bytes.size() - 3] = 2;
    cases[2].file.push_back(0);
    // Size - 8 is the first of the block's four leading bytes. With that changed the block is not
    // recognised, so its bytes count as trailing data and the expected code differs from that of a
    // bad flag.
    cases[3].file[bytes.size() - 8] = 0x03;
    for (auto& c : cases) {
        CSystem target;
        target.SetTitle("kept");
        CGraphics gTarget;
        // Index 4 is beyond the two solids of the file, so finding it afterwards shows that the
        // load neither replaced nor cleared the old choice.
        gTarget.m_Frac.m_SelectedSolids.Set(4, true);
        EXPECT_EQ(LoadDocument(c.file.data(), c.file.size(), target, gTarget), c.nError) << c.what;
        EXPECT_STREQ(target.m_szTitle, "kept") << c.what;
        EXPECT_TRUE(gTarget.m_Frac.m_SelectedSolids.Has(4)) << c.what;
    }
}

// The text is checked for where the key appears, and then parsed to a binary image that must equal
// what StoreDocument gives for the same objects.
TEST(DocSolidGraphs, TextFormCarriesTheDrawnSolidsInTheGraphSections) {
    std::mt19937_64 rng(2704);
    CSystem sys;
    CGraphics g;
    FillRandom(sys, rng, 2, 4, 2, 0u);
    AddTwoSolids(sys);
    const std::string strWithout = FormatDocText(sys, g);
    EXPECT_EQ(strWithout.find("solids ="), std::string::npos);
    g.m_Log.m_SelectedSolids.Set(0, true);
    g.m_Log.m_SelectedSolids.Set(1, true);
    g.m_Frac.m_SelectedSolids.Set(1, true);
    const std::string strText = FormatDocText(sys, g);
    const size_t nLog = strText.find("[graph log]"), nFrac = strText.find("[graph fraction]");
    ASSERT_NE(nLog, std::string::npos);
    ASSERT_NE(nFrac, std::string::npos);
    // The first list "0 1" in the whole text has to be the first solids key after the log heading.
    // The next check bounds it from above by the fraction heading.
    EXPECT_EQ(strText.find("solids = 0 1\n"), strText.find("solids =", nLog));
    EXPECT_LT(strText.find("solids = 0 1\n"), nFrac);
    // This pattern cannot match inside "solids = 0 1", where a 0 follows the equals sign, so it
    // finds the fraction graph's own list.
    EXPECT_GT(strText.find("solids = 1\n"), nFrac);

    std::vector<uint8_t> image;
    std::string strError;
    ASSERT_TRUE(ParseDocText(strText, image, strError)) << platform::Cp1251ToUtf8(strError);
    EXPECT_EQ(image, Store(sys, g));
    ASSERT_TRUE(ParseDocText(strWithout, image, strError));
    // The text without the key was made before any solid was selected, so the choices are cleared
    // again to get the matching binary form.
    g.m_Log.m_SelectedSolids.Clear();
    g.m_Frac.m_SelectedSolids.Clear();
    EXPECT_EQ(image, Store(sys, g));
}

// The key is accepted only in a graph that draws solids, under a document that has some, and with
// indexes that exist. An empty list is refused, as no solids are written with the word none.
TEST(DocSolidGraphs, TextFormRefusesSolidsAGraphCannotDraw) {
    const std::string strBody = "[components]\n\"Ag^+\" 1\n\"Cl^-\" -1\n"; // lines 2..4
    const std::string strSolid = "[solids]\n\"AgCl\" 9.75 1 1\n";          // lines 5..6
    struct Case {
        std::string strText;
        const char* pszLine; // empty when the text is accepted
        const char* pszReason;
    } cases[] = {
        {"tavo-document 2\n" + strBody + strSolid + "[graph log]\nsolids = 0\n", "", ""},
        {"tavo-document 2\n" + strBody + strSolid + "[graph fraction]\nsolids = none\n", "", ""},
        {"tavo-document 2\n" + strBody + strSolid + "[graph log]\nsolids = 1\n", "строка 8", "«1»"},
        {"tavo-document 2\n" + strBody + strSolid + "[graph log]\nsolids =\n", "строка 8", ""},
        {"tavo-document 2\n" + strBody + "[graph log]\nsolids = 0\n", "строка 6", "«solids»"},
        {"tavo-document 1\n" + strBody + "[graph fraction]\nsolids = 0\n", "строка 6", "«solids»"},
        {"tavo-document 2\n" + strBody + strSolid + "[graph sum]\nsolids = 0\n", "строка 8",
         "«solids»"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strText);
        std::vector<uint8_t> image;
        std::string strError;
        const bool bRead = ParseDocText(c.strText, image, strError);
        if (*c.pszLine == '\0') {
            ASSERT_TRUE(bRead) << platform::Cp1251ToUtf8(strError);
            CSystem sys;
            CGraphics g;
            ASSERT_EQ(LoadDocument(image.data(), image.size(), sys, g), DOC_OK);
            // Of the two accepted texts, one selects solid 0 in the log graph and the other says
            // none in the fraction graph. The heading alone therefore tells which result to
            // expect.
            const bool bLog = c.strText.find("[graph log]") != std::string::npos;
            EXPECT_EQ(g.m_Log.m_SelectedSolids.Has(0), bLog);
            EXPECT_FALSE(g.m_Frac.m_SelectedSolids.Has(0));
            continue;
        }
        ASSERT_FALSE(bRead);
        ExpectTextError(strError, c.pszLine, c.pszReason);
    }
}

// The first selection is made directly on the graphics, outside any step, and is the state that
// Undo must return to. The callback then changes both graphs in a single step, so one Undo and one
// Redo must move them together.
TEST(DocSolidGraphs, AChangeOfTheDrawnSolidsIsUndoneWithTheGraphSettings) {
    CDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    AddTwoSolids(doc.m_system);
    doc.m_graphics.m_Frac.m_SelectedSolids.Set(0, true);
    ASSERT_TRUE(doc.ChangeGraphSettings(res::TXT_STEP_GRAPH, [&] {
        doc.m_graphics.m_Frac.m_SelectedSolids.Set(0, false);
        doc.m_graphics.m_Frac.m_SelectedSolids.Set(1, true);
        doc.m_graphics.m_Log.m_SelectedSolids.Set(1, true);
        doc.SetModifiedFlag(MODIFIED_GRAPHS);
        return true;
    }));
    ASSERT_TRUE(doc.Undo());
    EXPECT_TRUE(doc.m_graphics.m_Frac.m_SelectedSolids.Has(0));
    EXPECT_FALSE(doc.m_graphics.m_Frac.m_SelectedSolids.Has(1));
    EXPECT_FALSE(doc.m_graphics.m_Log.m_SelectedSolids.AnyOf(2));
    ASSERT_TRUE(doc.Redo());
    EXPECT_FALSE(doc.m_graphics.m_Frac.m_SelectedSolids.Has(0));
    EXPECT_TRUE(doc.m_graphics.m_Frac.m_SelectedSolids.Has(1));
    EXPECT_TRUE(doc.m_graphics.m_Log.m_SelectedSolids.Has(1));
}

// Choices are kept by index while the user thinks of solids by name, so adding or removing a solid
// must shift the indexes in both graphs.
TEST(DocSolidGraphs, TheDrawnSolidsStayWithTheirSolidsWhenOneIsAddedOrRemoved) {
    CDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    AddTwoSolids(doc.m_system); // AgCl(s), Ag2O(s)
    CGraphics& g = doc.m_graphics;
    g.m_Frac.m_SelectedSolids.Set(1, true);
    g.m_Log.m_SelectedSolids.Set(0, true);
    // Turns a set into the names of its solids through the document's current list, which lets the
    // same expectation hold before and after a shift. It stops at the present solid count, so a
    // stale higher index would not show here.
    auto drawn = [&](const SolidSet& set) {
        std::string str;
        for (int s = 0; s < doc.m_system.m_Solids.m_nSolids; ++s)
            if (set.Has(s))
                str += std::string(doc.m_system.m_Solids.GetName(s)) + ";";
        return str;
    };
    ASSERT_TRUE(doc.AddSolid(-1, nullptr)); // a new first solid
    ASSERT_EQ(doc.m_system.m_Solids.m_nSolids, 3);
    // The insertion moved AgCl(s) from 0 to 1 and Ag2O(s) from 1 to 2. The sets must have moved
    // along, with the new solid 0 left undrawn.
    EXPECT_EQ(drawn(g.m_Frac.m_SelectedSolids), "Ag2O(s);");
    EXPECT_EQ(drawn(g.m_Log.m_SelectedSolids), "AgCl(s);");
    EXPECT_FALSE(g.m_Frac.m_SelectedSolids.Has(0));
    ASSERT_TRUE(doc.RemoveSolid(1, nullptr)); // AgCl(s)
    EXPECT_EQ(drawn(g.m_Frac.m_SelectedSolids), "Ag2O(s);");
    // Removing a drawn solid drops its choice. If the index stayed set, the log graph would now
    // draw Ag2O(s), which has moved down into place 1.
    EXPECT_EQ(drawn(g.m_Log.m_SelectedSolids), "");
    ASSERT_TRUE(doc.Undo());
    // The removed choice cannot be worked out from the remaining set, so Undo has to bring back
    // the selection together with the solid.
    EXPECT_EQ(drawn(g.m_Log.m_SelectedSolids), "AgCl(s);");
    EXPECT_EQ(drawn(g.m_Frac.m_SelectedSolids), "Ag2O(s);");
    ASSERT_TRUE(doc.Undo());
    ASSERT_EQ(doc.m_system.m_Solids.m_nSolids, 2);
    // Raw indexes are checked here as well as the count, since both steps are undone and the sets
    // must be back at their starting positions.
    EXPECT_TRUE(g.m_Frac.m_SelectedSolids.Has(1));
    EXPECT_TRUE(g.m_Log.m_SelectedSolids.Has(0));
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(drawn(g.m_Frac.m_SelectedSolids), "Ag2O(s);");
}

TEST(SolidSet, InsertAndRemoveMoveTheLaterSolids) {
    SolidSet set;
    set.Set(0, true);
    set.Set(2, true);
    // From {0, 2}, opening a place at 1 leaves 0 alone and moves 2 to 3. The new place itself
    // starts unset.
    set.Insert(1);
    EXPECT_TRUE(set.Has(0));
    EXPECT_FALSE(set.Has(1));
    EXPECT_FALSE(set.Has(2));
    EXPECT_TRUE(set.Has(3));
    // Removing 0 from {0, 3} drops that member and moves 3 down to 2.
    set.Remove(0);
    EXPECT_FALSE(set.Has(0));
    EXPECT_TRUE(set.Has(2));
    set.Insert(9); // past its end: the new solid is not drawn anyway
    set.Remove(7);
    EXPECT_TRUE(set.Has(2));
    // AnyOf(2) looks at indexes 0 and 1 only, so it is false although 2 is in the set.
    EXPECT_FALSE(set.AnyOf(2));
}

} // namespace
