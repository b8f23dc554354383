/*
 * Cuts marked-up text into normal, subscript and superscript pieces in one pass, without copying.
 * The pieces point into the text given, which must outlive them. "SO_4^{2-}" gives "SO", subscript
 * "4" and superscript "2-".
 */
#include "graphs/FormulaMarkup.h"

std::vector<FormulaPiece> ParseFormula(std::string_view strText) {
    std::vector<FormulaPiece> pieces;
    size_t i = 0;
    const size_t n = strText.size();
    while (i < n) {
        size_t nMark = strText.find_first_of("_^", i);
        if (nMark == std::string_view::npos)
            nMark = n;
        if (nMark > i)
            pieces.push_back({FPK_NORMAL, strText.substr(i, nMark - i)});
        if (nMark >= n)
            break;
        FormulaPieceKind nKind = strText[nMark] == '_' ? FPK_SUB : FPK_SUPER;
        size_t nScript = nMark + 1;
        if (nScript >= n)
            break; // a marker at the very end is dropped
        if (strText[nScript] == '{') {
            size_t nClose = strText.find('}', nScript + 1);
            if (nClose == std::string_view::npos) {
                pieces.push_back({nKind, strText.substr(nScript, 1)});
                i = nScript + 1;
            } else {
                if (nClose > nScript + 1)
                    pieces.push_back({nKind, strText.substr(nScript + 1, nClose - nScript - 1)});
                i = nClose + 1;
            }
        } else {
            // The script character is taken whatever it is, even another marker: "a^_b" gives "a",
            // superscript "_" and normal "b".
            pieces.push_back({nKind, strText.substr(nScript, 1)});
            i = nScript + 1;
        }
    }
    return pieces;
}
