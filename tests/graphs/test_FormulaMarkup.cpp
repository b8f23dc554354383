#include "graphs/FormulaMarkup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A piece written as its kind's marker and its text: "H" normal, "^+" a
// superscript, "_4" a subscript.
std::vector<std::string> Pieces(std::string_view strText) {
    std::vector<std::string> a;
    for (const FormulaPiece& p : ParseFormula(strText)) {
        std::string s = p.m_nKind == FPK_SUB ? "_" : p.m_nKind == FPK_SUPER ? "^" : "";
        a.push_back(s + std::string(p.m_strText));
    }
    return a;
}

TEST(FormulaMarkup, SplitsNamesAndTitlesIntoPieces) {
    struct {
        const char* pszText;
        std::vector<std::string> pieces;
    } cases[] = {
        {"H^+", {"H", "^+"}},
        {"SO_4^{2-}", {"SO", "_4", "^2-"}},
        {"[A_i]/C(Cu^{2+})", {"[A", "_i", "]/C(Cu", "^2+", ")"}},
        {"10^{3}", {"10", "^3"}},
        {"a^{bc", {"a", "^{", "bc"}}, // an unmatched brace is the script itself
        {"a^{}b", {"a", "b"}},        // an empty group draws nothing
        {"x^", {"x"}},                // a marker at the end is dropped
        {"x_", {"x"}},
        {"plain text", {"plain text"}},
        {"", {}},
        {"^+", {"^+"}},
        {"a{b}c", {"a{b}c"}},                 // braces outside a script are ordinary
        {"a^{b_c^d}e", {"a", "^b_c^d", "e"}}, // markers inside a group end nothing
        {"H_2B", {"H", "_2", "B"}},
        {"a^^b", {"a", "^^", "b"}}, // the script of a marker may be a marker
        {"a^{b}}", {"a", "^b", "}"}},
        {"C(H^+)\xB7"
         "10^{3}",
         {"C(H", "^+",
          ")\xB7"
          "10",
          "^3"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Pieces(c.pszText), c.pieces) << '"' << c.pszText << '"';
}

TEST(FormulaMarkup, PiecesPointIntoTheText) {
    const std::string strText = "SO_4^{2-}";
    std::vector<FormulaPiece> a = ParseFormula(strText);
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[1].m_strText.data(), strText.data() + 3);
    EXPECT_EQ(a[2].m_strText.data(), strText.data() + 6);
}

} // namespace
