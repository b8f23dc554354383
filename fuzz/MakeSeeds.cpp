// Writes the seed documents of the reader's fuzz target into the folder given
// as the argument: a few valid systems of different shapes and modes.
#include "graphs/Graphics.h"
#include "model/DocFile.h"
#include "model/System.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Saves a seed, which must be a document the reader takes.
bool Save(const std::string& strDir, const char* pszName, const std::vector<uint8_t>& bytes) {
    CSystem sys;
    CGraphics g;
    if (LoadDocument(bytes.data(), bytes.size(), sys, g) != DOC_OK) {
        std::fprintf(stderr, "seed %s is not a readable document\n", pszName);
        return false;
    }
    std::FILE* pFile = std::fopen((strDir + "/" + pszName).c_str(), "wb");
    if (pFile == nullptr)
        return false;
    const bool bOk = std::fwrite(bytes.data(), 1, bytes.size(), pFile) == bytes.size();
    return std::fclose(pFile) == 0 && bOk;
}

bool Write(const std::string& strDir, const char* pszName, const CSystem& sys, const CGraphics& g) {
    std::vector<uint8_t> bytes;
    StoreDocument(sys, g, bytes);
    return Save(strDir, pszName, bytes);
}

// A system of nc components and ns species with np plan points, every value
// distinct so that a misplaced field shows.
void Shape(CSystem& sys, int nc, int ns, int np) {
    sys.Resize(nc, ns, np);
    for (int j = 0; j < ns; ++j) {
        sys.SetName(j, ("S" + std::to_string(j)).c_str());
        sys.m_pLnK[j] = j < nc ? 0 : TAVO_LN10 * j;
        sys.m_pCharges[j] = j % 3 - 1;
        for (int c = 0; c < nc; ++c)
            sys.m_pMatrix[j * nc + c] = j < nc ? (j == c ? 1 : 0) : (j + c) % 3;
    }
    for (int p = 0; p < np; ++p) {
        for (int c = 0; c < nc; ++c)
            sys.m_pPlan[p * nc + c] = 0.001 * (p + 1) * (c + 1);
        sys.m_pVolumes[p] = 0.0005 * p;
        sys.m_pPX[p] = 7 + 0.1 * p;
    }
    for (int c = 0; c < nc; ++c) {
        sys.m_pInitialConc[c] = 0.01;
        sys.m_pTitrantAmount[c] = c == 0 ? -1 : 0;
    }
}

// The same system in the earlier layout the reader also takes: the plan as
// np*ns doubles (filler after the np*nc of the plan) and axis records of four
// u32 (kind, first index, second index, logarithm flag).
bool WriteEarlier(const std::string& strDir, const char* pszName, const CSystem& sys,
                  const CGraphics& g) {
    std::vector<uint8_t> current;
    StoreDocument(sys, g, current);
    const size_t nc = sys.m_nComponents, ns = sys.m_nSpecies, np = sys.m_nPoints;
    const size_t nPlanEnd = 240 + 8 * ns * nc + 116 * ns + 8 * np * nc;
    const size_t nSystemEnd = GetSystemBlockSize(sys.m_nComponents, sys.m_nSpecies, sys.m_nPoints);
    std::vector<uint8_t> bytes(current.begin(), current.begin() + nPlanEnd);
    bytes.resize(bytes.size() + 8 * np * (ns - nc), 0);
    bytes.insert(bytes.end(), current.begin() + nPlanEnd, current.begin() + nSystemEnd);
    // Graph block: copy the fixed fields, widening each 13-byte axis record.
    const uint8_t* pGraph = current.data() + nSystemEnd;
    size_t nPos = 0;
    auto copy = [&](size_t n) {
        bytes.insert(bytes.end(), pGraph + nPos, pGraph + nPos + n);
        nPos += n;
    };
    auto axes = [&] {
        for (int i = 0; i < 2; ++i) {
            const uint8_t nLog = pGraph[nPos];
            ++nPos;
            copy(12);
            const uint8_t aLog[4] = {nLog, 0, 0, 0};
            bytes.insert(bytes.end(), aLog, aLog + 4);
        }
    };
    copy(4 + 4 + 256 + 4 + 120); // magic, kind, colours, log flags, selection
    axes();
    copy(4 + 4 + 4 + 120); // fraction flags, components, selection
    axes();
    copy(4 + 120); // sum flags, selection
    axes();
    copy(8 * ns); // coefficients
    return Save(strDir, pszName, bytes);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string strDir = argv[1];
    bool bOk = true;

    CSystem sys;
    CGraphics g;
    bOk &= Write(strDir, "new-system.tavo", sys, g);

    Shape(sys, 2, 5, 17);
    g.m_Log.m_Selected.Reset(false);
    g.m_Frac.m_Selected.Set(1, true);
    g.m_Frac.m_nTotalComponent = 1;
    g.m_Sum.m_Selected.Set(0, true);
    g.m_Sum.m_aCoef[0] = 1;
    g.m_Sum.m_aCoef[2] = -1;
    g.SetKind(GK_FRACTION);
    bOk &= Write(strDir, "diprotic.tavo", sys, g);

    Shape(sys, 2, 4, 21);
    sys.m_nFlags = SF_TITRATION;
    sys.m_dTitrantConc = 0.1;
    g.m_Log.m_AxisX.m_nXKind = XK_VOLUME;
    g.m_Log.m_AxisY.m_bLog = true;
    bOk &= Write(strDir, "titration.tavo", sys, g);

    Shape(sys, 3, 6, 4);
    sys.m_nFlags = SF_BUFFER | SF_ACTIVITY | SF_PX_ACTIVITY;
    sys.m_nBufferComponent = 2;
    g.SetKind(GK_SUM);
    bOk &= Write(strDir, "buffer-activity.tavo", sys, g);

    g.m_Frac.m_AxisY.m_bLog = true;
    bOk &= WriteEarlier(strDir, "earlier-layout.tavo", sys, g);

    Shape(sys, 1, 1, 1);
    sys.m_nFlags = 0;
    bOk &= Write(strDir, "one-species.tavo", sys, g);

    return bOk ? 0 : 1;
}
