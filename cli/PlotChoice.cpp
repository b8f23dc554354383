/*
 * Turns the names and numbers typed for a plot into indexes of solid phases and components, and
 * sets the fraction graph to one component. Both lookups try a number from 1 first and compare
 * names only when that fails, so a name made of digits can be taken for a number. Document names
 * are cp1251 and arguments UTF-8, so names are converted before comparing.
 */
#include "cli/PlotChoice.h"

#include "graphs/FormulaMarkup.h"
#include "graphs/Graphics.h"
#include "model/System.h"
#include "platform/CodePage.h"

#include <cstdlib>

namespace cli {

namespace {

// Whether strUtf8 is the name record pszCp1251, as written or without markup.
bool IsName(const char* pszCp1251, const std::string& strUtf8) {
    const std::string strAsWritten = platform::Cp1251ToUtf8(pszCp1251);
    if (strUtf8 == strAsWritten)
        return true;
    std::string strPlain;
    for (const FormulaPiece& piece : ParseFormula(pszCp1251))
        strPlain += piece.m_strText;
    return strUtf8 == platform::Cp1251ToUtf8(strPlain);
}

// n for the decimal text of a number 1..nCount, else 0.
int Ordinal(const std::string& str, int nCount) {
    // Nine digits at most keep the value within int; a sign or a space also gives 0.
    if (str.empty() || str.size() > 9 || str.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const int n = std::atoi(str.c_str());
    return n >= 1 && n <= nCount ? n : 0;
}

} // namespace

bool ParseSolidList(const CSystem& sys, const std::string& strList, std::vector<bool>& aOn,
                    std::string& strBad) {
    const CSolidPhases& solids = sys.m_Solids;
    aOn.assign(static_cast<size_t>(solids.m_nSolids), strList == "all");
    if (strList == "all" || strList == "none")
        return true;
    size_t nStart = 0;
    for (;;) {
        const size_t nComma = strList.find(',', nStart);
        // For the last item nComma is npos, so the length runs past the end and substr takes the
        // rest.
        const std::string strItem = strList.substr(nStart, nComma - nStart);
        // Ordinal's 0 becomes -1, which lets the name loop run; the first matching name ends it.
        int s = Ordinal(strItem, solids.m_nSolids) - 1;
        for (int k = 0; s < 0 && k < solids.m_nSolids; ++k)
            if (IsName(solids.GetName(k), strItem))
                s = k;
        if (s < 0) {
            strBad = strItem;
            return false;
        }
        aOn[static_cast<size_t>(s)] = true;
        if (nComma == std::string::npos)
            return true;
        nStart = nComma + 1;
    }
}

int FindComponentArg(const CSystem& sys, const std::string& strArg) {
    const int n = Ordinal(strArg, sys.m_nComponents);
    if (n > 0)
        return n - 1;
    for (int c = 0; c < sys.m_nComponents; ++c)
        if (IsName(sys.GetName(c), strArg))
            return c;
    return -1;
}

void ChooseComponentFractions(CGraphics& graphics, int c) {
    const CSystem& sys = *graphics.m_pSystem;
    const int nc = sys.m_nComponents;
    FractionGraph& f = graphics.m_Frac;
    f.m_nTotalComponent = c;
    f.m_nCoefComponent = c;
    f.m_nGraphFlags |= GF_STOICH;
    f.m_Selected.Reset(true);
    // The matrix has a row of nc coefficients per species: with nc = 3, species 2 and component 1
    // meet at element 7.
    for (int j = 0; j < sys.m_nSpecies && j < GRAPH_SPECIES; ++j)
        if (sys.m_pMatrix[static_cast<size_t>(j) * nc + c] != 0.0)
            f.m_Selected.Set(j, true);
    const CSolidPhases& solids = sys.m_Solids;
    f.m_SelectedSolids.Clear();
    for (int s = 0; s < solids.m_nSolids; ++s)
        f.m_SelectedSolids.Set(s, solids.m_aMatrix[static_cast<size_t>(s) * nc + c] != 0.0);
}

} // namespace cli
