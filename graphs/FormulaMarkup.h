// The markup of species names and graph titles: "H^+", "SO_4^{2-}".
// '_' makes a subscript and '^' a superscript of the next character or of a
// "{...}" group; there is no nesting and no escape.
#pragma once

#include <string_view>
#include <vector>

enum FormulaPieceKind { FPK_NORMAL, FPK_SUB, FPK_SUPER };

struct FormulaPiece {
    FormulaPieceKind m_nKind;
    std::string_view m_strText; ///< a view into the parsed text
};

/// Splits a marked-up text into its pieces, left to right. Empty pieces
/// (an empty "{}" group, an empty run before a marker) are left out, so
/// every piece draws something. A '{' with no '}' after it is itself the
/// script and the text after it continues as normal text; a marker at the
/// very end is dropped.
std::vector<FormulaPiece> ParseFormula(std::string_view strText);
