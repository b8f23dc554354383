// A text measure for layout tests that needs no fonts.
#pragma once

#include "graphs/FormulaMarkup.h"
#include "graphs/GraphLayout.h"

#include <algorithm>
#include <string>

// Text sizes of a fixed-pitch stand-in: 7 pixels a character and 16 high
// in the normal font, 4 and 10 in the script font, combined as the formula
// renderer combines them.
class CFixedMeasure : public IGraphMeasure {
public:
    GraphSize MeasureText(const std::string& s) const override {
        return {7 * static_cast<int>(s.size()), 16};
    }
    GraphSize MeasureFormula(const std::string& s) const override {
        int W = 0, H = 0;
        bool bSup = false, bSub = false;
        for (const FormulaPiece& p : ParseFormula(s)) {
            if (p.m_nKind == FPK_NORMAL) {
                W += 7 * static_cast<int>(p.m_strText.size());
                H = 16;
            } else {
                W += 4 * static_cast<int>(p.m_strText.size());
                (p.m_nKind == FPK_SUPER ? bSup : bSub) = true;
            }
        }
        return {W, H + (bSup ? std::max(0, 10 - H / 2) : 0) + (bSub ? std::max(0, 10 - H / 2) : 0)};
    }
};
