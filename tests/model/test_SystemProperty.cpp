// Long random sequences of editing operations on random systems. After every
// step the system must equal a plain model kept beside it (vectors with
// insert and erase), so that any array left behind by a move shows, and must
// keep its invariants: the identity block, counts in range, results zeroed,
// grow-only blocks, and in titration mode a plan equal to the titration totals.
#include "SystemSnapshot.h"

#include "model/System.h"
#include "platform/MessageSink.h"
#include "resources/StringTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using tavo_test::CSnapshot;
using tavo_test::Same;
using tavo_test::Take;

// The plain model. Each species, component and point carries unique tags
// (name, charge and constant; plan column, titrant amount and initial
// concentration; volume, pX and plan row), so a move that forgets one array
// breaks the equality.
struct CModel {
    // The expected state. The tests write their tags straight into it beside the same write to the
    // system. Matrix and plan are flat row by row with nc columns, so entry (j, c) sits at j * nc
    // + c.
    CSnapshot s;

    std::vector<double> Row(int j) const {
        return {s.matrix.begin() + j * s.nc, s.matrix.begin() + (j + 1) * s.nc};
    }
    // Stores the rows and takes over the new column count with them. The plan has the same number
    // of columns, so whoever changes nc must put back both arrays; ns is left to the caller.
    void SetRows(const std::vector<std::vector<double>>& rows, int nc) {
        s.nc = nc;
        s.matrix.clear();
        for (const auto& r : rows)
            s.matrix.insert(s.matrix.end(), r.begin(), r.end());
    }
    // Cuts a flat array into rows by the current s.nc, so it has to run before SetRows changes
    // that count. With nc = 2, {1,0,0,1,3,4} and three rows give {1,0}, {0,1}, {3,4}.
    std::vector<std::vector<double>> Rows(const std::vector<double>& flat, int nRows) const {
        std::vector<std::vector<double>> rows;
        for (int i = 0; i < nRows; ++i)
            rows.emplace_back(flat.begin() + i * s.nc, flat.begin() + (i + 1) * s.nc);
        return rows;
    }
    void Flatten(std::vector<double>& flat, const std::vector<std::vector<double>>& rows) {
        flat.clear();
        for (const auto& r : rows)
            flat.insert(flat.end(), r.begin(), r.end());
    }
    // The size comes from np and ns, so every edit adjusts its count first and calls this
    // afterwards.
    void ZeroConc() { s.conc.assign(static_cast<size_t>(s.np) * s.ns, 0.0); }
    // In titration mode the plan is derived: amount added plus amount present at the start, over
    // the total volume. With ta = 1, dCt = 0.1, v = 0.01, ic = 0.02 and dV0 = 0.01 the total is
    // (0.001 + 0.0002) / 0.02 = 0.06. Outside titration mode the plan is free data and stays as it
    // is.
    void Totals() {
        if (!(s.nFlags & SF_TITRATION))
            return;
        for (int p = 0; p < s.np; ++p)
            for (int c = 0; c < s.nc; ++c) {
                const double v = s.volumes[p];
                s.plan[p * s.nc + c] = (s.ta[c] * s.dCt * v + s.ic[c] * s.dV0) / (v + s.dV0);
            }
    }

    // Needs 0 <= q <= nc; the caller clamps. A component is also species q, because the first nc
    // species are the components, so the matrix gains both a row and a column and every
    // per-species array gains an entry.
    void AddComponent(int q) {
        auto rows = Rows(s.matrix, s.ns);
        auto plan = Rows(s.plan, s.np);
        for (auto& r : rows)
            r.insert(r.begin() + q, 0.0);
        rows.insert(rows.begin() + q, std::vector<double>(s.nc + 1, 0.0));
        // Only rows[q][q] really changes: the inserted zero row and column already shifted the old
        // ones onto the new diagonal. With nc = 2 and q = 1 the rows are {1,0,0}, {0,0,0}, {0,0,1}
        // before this loop.
        for (int c = 0; c <= s.nc; ++c)
            rows[c][c] = 1.0;
        // A zero column is right in titration mode too, since the new component has zero titrant
        // amount and initial concentration. That is why no call of Totals follows.
        for (auto& r : plan)
            r.insert(r.begin() + q, 0.0);
        s.names.insert(s.names.begin() + q, res::LoadStr(140));
        s.lnk.insert(s.lnk.begin() + q, 0.0);
        s.charges.insert(s.charges.begin() + q, 0.0);
        s.ta.insert(s.ta.begin() + q, 0.0);
        s.ic.insert(s.ic.begin() + q, 0.0);
        SetRows(rows, s.nc + 1);
        Flatten(s.plan, plan);
        ++s.ns;
        ZeroConc();
    }
    // Needs nc >= 2 and 0 <= q < nc. The totals of the remaining components do not depend on the
    // removed one, so erasing its plan column is enough in both modes.
    void RemoveComponent(int q) {
        auto rows = Rows(s.matrix, s.ns);
        auto plan = Rows(s.plan, s.np);
        rows.erase(rows.begin() + q);
        for (auto& r : rows)
            r.erase(r.begin() + q);
        for (auto& r : plan)
            r.erase(r.begin() + q);
        s.names.erase(s.names.begin() + q);
        s.lnk.erase(s.lnk.begin() + q);
        s.charges.erase(s.charges.begin() + q);
        s.ta.erase(s.ta.begin() + q);
        s.ic.erase(s.ic.begin() + q);
        SetRows(rows, s.nc - 1);
        Flatten(s.plan, plan);
        --s.ns;
        ZeroConc();
    }
    // Needs nc <= p <= ns, or the new row would split the identity block. The plan is per
    // component and is not touched.
    void AddSpecies(int p) {
        s.matrix.insert(s.matrix.begin() + p * s.nc, s.nc, 0.0);
        s.names.insert(s.names.begin() + p, res::LoadStr(143));
        s.lnk.insert(s.lnk.begin() + p, 0.0);
        s.charges.insert(s.charges.begin() + p, 0.0);
        ++s.ns;
        ZeroConc();
    }
    void RemoveSpecies(int q) {
        s.matrix.erase(s.matrix.begin() + q * s.nc, s.matrix.begin() + (q + 1) * s.nc);
        s.names.erase(s.names.begin() + q);
        s.lnk.erase(s.lnk.begin() + q);
        s.charges.erase(s.charges.begin() + q);
        --s.ns;
        ZeroConc();
    }
    // The new point has volume 0, for which the titration total is the initial concentration and
    // not the zero inserted here, so Totals must run last.
    void InsertPoint(int k) {
        s.plan.insert(s.plan.begin() + k * s.nc, s.nc, 0.0);
        s.volumes.insert(s.volumes.begin() + k, 0.0);
        s.px.insert(s.px.begin() + k, 7.0);
        ++s.np;
        ZeroConc();
        Totals();
    }
    // Each plan row depends only on its own volume, so the remaining rows stay valid without
    // recomputing.
    void RemovePoint(int q) {
        s.plan.erase(s.plan.begin() + q * s.nc, s.plan.begin() + (q + 1) * s.nc);
        s.volumes.erase(s.volumes.begin() + q);
        s.px.erase(s.px.begin() + q);
        --s.np;
        ZeroConc();
    }
};

// Source of all random choices and writer of the tags. Each Tag method draws a value once and
// stores it in both the system and the model, so the two can differ only through the edit under
// test. A single generator drives everything, so adding or removing one draw changes the whole
// sequence after it.
class CRandomEdits {
public:
    explicit CRandomEdits(unsigned nSeed) : m_rng(nSeed) {}

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    bool Chance(double d) { return std::uniform_real_distribution<double>(0, 1)(m_rng) < d; }
    // Three of the ten entries are zero, so that a species often lacks a component and a basis
    // change on that pair has to be refused.
    double Coefficient() {
        static const double k[] = {-2, -1, 0, 0, 0, 1, 1, 2, 0.5, 3};
        return k[Int(0, 9)];
    }
    double Tag() { return ++m_nTag; }

    // Tags species j of both the system and the model afresh.
    void TagSpecies(CSystem& sys, CModel& m, int j) {
        const double t = Tag();
        const std::string strName = "S" + std::to_string(static_cast<int>(t));
        sys.SetName(j, strName.c_str());
        m.s.names[j] = strName;
        sys.m_pCharges[j] = m.s.charges[j] = t;
        // Components must keep lnK 0 and their unit row, so only the species after them get random
        // numbers here.
        if (j >= sys.m_nComponents) {
            sys.m_pLnK[j] = m.s.lnk[j] = 0.01 * t;
            for (int c = 0; c < sys.m_nComponents; ++c)
                sys.m_pMatrix[j * sys.m_nComponents + c] = m.s.matrix[j * m.s.nc + c] =
                    Coefficient();
        }
    }
    // The mode decides where a tag can live: a plan written directly in titration mode would be
    // overwritten by the next recalculation, so there the tags go into the settings that the plan
    // is computed from.
    void TagComponent(CSystem& sys, CModel& m, int c) {
        if (sys.m_nFlags & SF_TITRATION) {
            // An edit of the titration settings recomputes the plan.
            sys.m_pTitrantAmount[c] = m.s.ta[c] = Coefficient();
            sys.m_pInitialConc[c] = m.s.ic[c] = 1e-4 * Tag();
            sys.RecalcTitrationTotals();
            m.Totals();
        } else {
            for (int p = 0; p < sys.m_nPoints; ++p)
                sys.m_pPlan[p * sys.m_nComponents + c] = m.s.plan[p * m.s.nc + c] = 1e-4 * Tag();
        }
    }
    // In titration mode this leaves the plan out of date for the new volume; the caller has to
    // recompute both sides once the points are tagged.
    void TagPoint(CSystem& sys, CModel& m, int p) {
        sys.m_pVolumes[p] = m.s.volumes[p] = 1e-4 * Tag();
        sys.m_pPX[p] = m.s.px[p] = Tag();
        if (!(sys.m_nFlags & SF_TITRATION))
            for (int c = 0; c < sys.m_nComponents; ++c)
                sys.m_pPlan[p * sys.m_nComponents + c] = m.s.plan[p * m.s.nc + c] = 1e-4 * Tag();
    }

    // Fills one random system and makes the model its copy. The base values come first, then the
    // snapshot, then the tags, which are written to both sides.
    void MakeSystem(CSystem& sys, CModel& m) {
        const int nc = Int(1, 6);
        // Mostly small systems, with one in five having 20 to 40 further species, so that both
        // tight and roomy blocks occur.
        const int ns = nc + (Chance(0.2) ? Int(20, 40) : Int(0, 8));
        const int np = Chance(0.2) ? Int(20, 60) : Int(1, 6);
        sys.Clear();
        sys.Resize(nc, ns, np);
        sys.m_nFlags = Chance(0.3) ? SF_TITRATION : 0;
        sys.m_nBufferComponent = Int(0, nc - 1);
        // Never zero, which keeps the divisor v + dV0 of the totals positive even at a point with
        // volume 0.
        sys.m_dInitialVolume = 0.01 * Int(1, 10);
        sys.m_dTitrantConc = 0.1 * Int(0, 5);
        for (int j = 0; j < ns; ++j)
            for (int c = 0; c < nc; ++c)
                sys.m_pMatrix[j * nc + c] = j < nc ? (c == j) : 0.0;
        // TagSpecies does not write lnK for components, so the zeros that Invariants expects have
        // to be set here.
        for (int j = 0; j < nc; ++j)
            sys.m_pLnK[j] = 0;
        for (int c = 0; c < nc; ++c)
            sys.m_pTitrantAmount[c] = sys.m_pInitialConc[c] = 0;
        sys.ClearResults();
        // From here on the model has the right sizes and can be indexed by the Tag methods.
        m.s = Take(sys);
        for (int j = 0; j < ns; ++j)
            TagSpecies(sys, m, j);
        for (int c = 0; c < nc; ++c)
            TagComponent(sys, m, c);
        for (int p = 0; p < np; ++p)
            TagPoint(sys, m, p);
        // Tagging the points changed the volumes after TagComponent had computed the plan.
        if (sys.m_nFlags & SF_TITRATION) {
            sys.RecalcTitrationTotals();
            m.Totals();
        }
    }

    std::mt19937 m_rng;

private:
    // Runs on from one system to the next, so a tag left over from an earlier system cannot pass
    // for a current one. The first tag is 1, which also keeps it apart from a zero-filled entry.
    unsigned m_nTag = 0;
};

// Invariants that hold whatever the history of the system.
::testing::AssertionResult Invariants(const CSystem& sys) {
    const int nc = sys.m_nComponents, ns = sys.m_nSpecies, np = sys.m_nPoints;
    // Checked first because the loops below index by these counts; ns >= nc guarantees that the
    // identity rows exist.
    if (nc < 1 || ns < nc || ns > MAX_SPECIES || np < 1)
        return ::testing::AssertionFailure() << "counts " << nc << "/" << ns << "/" << np;
    for (int j = 0; j < nc; ++j) {
        // Compared exactly, here and in the identity block: even after a basis change these must
        // be true zeros and ones, not rounded results.
        if (sys.m_pLnK[j] != 0)
            return ::testing::AssertionFailure() << "lnK of component " << j;
        for (int c = 0; c < nc; ++c)
            if (sys.m_pMatrix[j * nc + c] != (j == c ? 1.0 : 0.0))
                return ::testing::AssertionFailure() << "identity block at " << j << "," << c;
    }
    if (sys.m_nCapNames < size_t(ns) * NAME_LEN || sys.m_nCapSpecies < size_t(ns) ||
        sys.m_nCapMatrix < size_t(ns) * nc || sys.m_nCapPlan < size_t(np) * nc ||
        sys.m_nCapConc < size_t(np) * ns || sys.m_nCapPoints < size_t(np))
        return ::testing::AssertionFailure() << "a capacity is below the counts";
    return ::testing::AssertionSuccess();
}

// Address, capacity and present need of each block at one moment. One is taken before the edit and
// one after, for GrowOnly. The old addresses are only compared and never read through, as the
// blocks may be gone by then. m_pLnK stands for the species block and m_pVolumes for the points
// block.
struct CBlocks {
    const void* p[6];
    size_t cap[6];
    size_t need[6];
    explicit CBlocks(const CSystem& sys)
        : p{sys.m_pNames, sys.m_pLnK, sys.m_pMatrix, sys.m_pPlan, sys.m_pConc, sys.m_pVolumes},
          cap{sys.m_nCapNames, sys.m_nCapSpecies, sys.m_nCapMatrix,
              sys.m_nCapPlan,  sys.m_nCapConc,    sys.m_nCapPoints},
          need{
              size_t(sys.m_nSpecies) * NAME_LEN,          size_t(sys.m_nSpecies),
              size_t(sys.m_nSpecies) * sys.m_nComponents, size_t(sys.m_nPoints) * sys.m_nComponents,
              size_t(sys.m_nPoints) * sys.m_nSpecies,     size_t(sys.m_nPoints)} {}
};

// Blocks only grow, and a block whose capacity sufficed for the new counts is
// the same block.
::testing::AssertionResult GrowOnly(const CBlocks& before, const CBlocks& after) {
    // Same order as the arrays in CBlocks.
    static const char* names[] = {"names", "species", "matrix", "plan", "conc", "points"};
    for (int i = 0; i < 6; ++i) {
        if (after.cap[i] < before.cap[i])
            return ::testing::AssertionFailure() << names[i] << " shrank";
        // The new need is held against the old capacity. With an old capacity of 40, a need of 36
        // must leave address and capacity alone, while 48 may move the block. Comparing the
        // address catches a reallocation to the same size.
        if (after.need[i] <= before.cap[i] &&
            (after.p[i] != before.p[i] || after.cap[i] != before.cap[i]))
            return ::testing::AssertionFailure()
                   << names[i] << " reallocated although it was large enough";
    }
    return ::testing::AssertionSuccess();
}

// After an accepted basis change, the new rows must describe the old species:
// old row = new row with component k replaced by the composition a of s.
void CheckBasisChange(const CSnapshot& old, const CSystem& sys, int k, int s) {
    const int nc = old.nc;
    // Composition of species s in the old basis. Its entry a[k] is the pivot, which the caller has
    // found to be at least 1e-5 in size.
    const std::vector<double> a(old.matrix.begin() + s * nc, old.matrix.begin() + (s + 1) * nc);
    double dMaxA = 0;
    for (double d : a)
        dMaxA = std::max(dMaxA, std::fabs(d));
    const double dLs = old.lnk[s];
    // New elements closer to zero than 1e-5 are zeroed; allow for that.
    const double dTolRow = 2e-5 * (1 + dMaxA);
    const double dTolLnK = 2e-5 * (1 + std::fabs(dLs));
    for (int j = 0; j < old.ns; ++j) {
        // Species s and component k trade places and all others stay.
        const int jNew = j == k ? s : j == s ? k : j;
        const double* pNew = sys.m_pMatrix + jNew * nc;
        for (int c = 0; c < nc; ++c) {
            // Take k = 0, a = (2, 1) and an old row (4, 3). The new row is (4 / 2, 3 - 2 * 1) =
            // (2, 1), and going back gives 2 * 2 = 4 and 1 + 2 * 1 = 3.
            const double dBack = c == k ? pNew[k] * a[k] : pNew[c] + pNew[k] * a[c];
            ASSERT_NEAR(dBack, old.matrix[j * nc + c], dTolRow + 1e-9 * std::fabs(dBack))
                << j << "," << c;
        }
        // The constant follows the same exchange: with dLs = 6 and coefficient 2, an old lnK of 10
        // becomes -2, and -2 + 2 * 6 is 10 again. For j == s the new row is a unit row with lnK 0,
        // which gives dLs itself.
        const double dBackL = sys.m_pLnK[jNew] + pNew[k] * dLs;
        ASSERT_NEAR(dBackL, old.lnk[j], dTolLnK + 1e-9 * std::fabs(dBackL)) << "lnK " << j;
        ASSERT_EQ(sys.GetName(jNew), old.names[j]);
        ASSERT_EQ(sys.m_pCharges[jNew], old.charges[j]);
    }
    // Totals are conserved without any threshold.
    auto checkVector = [&](const double* pNew, const double* pOld, const char* pszWhat) {
        for (int c = 0; c < nc; ++c) {
            const double dBack = c == k ? pNew[k] * a[k] : pNew[c] + pNew[k] * a[c];
            ASSERT_NEAR(dBack, pOld[c], 1e-12 * (1 + std::fabs(pOld[c])) * (1 + dMaxA))
                << pszWhat << " " << c;
        }
    };
    // In titration mode the plan follows from these two vectors and is compared with the totals
    // after the step.
    if (old.nFlags & SF_TITRATION) {
        checkVector(sys.m_pTitrantAmount, old.ta.data(), "titrant amount");
        checkVector(sys.m_pInitialConc, old.ic.data(), "initial conc");
    } else {
        for (int p = 0; p < old.np; ++p)
            checkVector(sys.m_pPlan + p * nc, old.plan.data() + p * nc, "plan");
    }
}

// The limit keeps rounding errors well below the partly absolute tolerances of CheckBasisChange.
bool TooLarge(const CSystem& sys) {
    const CSnapshot s = Take(sys);
    for (const auto* v : {&s.matrix, &s.lnk, &s.plan, &s.ta, &s.ic})
        for (double d : *v)
            if (std::fabs(d) > 1e6)
                return true;
    return false;
}

// Each step picks one of nine operations, applies it to the system and, with the index clamped as
// the system is expected to clamp it, to the model, then compares the two. Indices are drawn a
// little outside the valid range on purpose. Where an edit adds something, the defaults are
// compared before tags overwrite them.
TEST(SystemProperty, RandomEditSequencesKeepTheSystemConsistent) {
    // The seed is fixed, so a failure can be repeated from the system and step numbers in its
    // trace.
    CRandomEdits rnd(20261218);
    platform::CMessageRecorder rec;
    CSystem sys;
    CModel m;
    int nAccepted[9] = {}, nRefused[9] = {};
    for (int nSystem = 0; nSystem < 120; ++nSystem) {
        rnd.MakeSystem(sys, m);
        ASSERT_TRUE(Same(m.s, Take(sys)));
        for (int nStep = 0; nStep < 250; ++nStep) {
            const int nc = sys.m_nComponents, ns = sys.m_nSpecies, np = sys.m_nPoints;
            const CBlocks before(sys);
            // The recorder keeps the messages of all steps; the difference from this count gives
            // those of the current one.
            const size_t nMessages = rec.m_entries.size();
            size_t nExpectMessages = 0;
            int nOp = rnd.Int(0, 8);
            // Removing without moving names breaks the titration totals by
            // design (the run restores the component); not in titration mode.
            if (nOp == 8 && (sys.m_nFlags & SF_TITRATION))
                nOp = 1;
            bool bDone = false;
            switch (nOp) {
            case 0: {
                const int q = rnd.Int(-2, nc + 2);
                bDone = sys.AddComponent(q);
                ASSERT_TRUE(bDone);
                // With nc = 3, a q of -2 inserts at 0 and a q of 5 at 3, behind the last
                // component.
                const int qAt = std::clamp(q, 0, nc);
                m.AddComponent(qAt);
                ASSERT_TRUE(Same(m.s, Take(sys))) << "AddComponent(" << q << ")";
                rnd.TagSpecies(sys, m, qAt);
                rnd.TagComponent(sys, m, qAt);
                break;
            }
            case 1: {
                const int q = rnd.Int(-2, nc + 2);
                bDone = sys.RemoveComponent(q, true);
                // The last component cannot be removed.
                ASSERT_EQ(bDone, nc >= 2);
                if (bDone)
                    m.RemoveComponent(std::clamp(q, 0, nc - 1));
                break;
            }
            case 2: {
                const int after = rnd.Int(-3, ns + 2);
                bDone = sys.AddSpecies(after);
                ASSERT_TRUE(bDone);
                // The argument names the species to insert behind, but never a place among the
                // components. With nc = 2 and ns = 5, -3 gives 2, 3 gives 4 and 7 gives 5.
                const int p = std::clamp(after + 1, nc, ns);
                m.AddSpecies(p);
                ASSERT_TRUE(Same(m.s, Take(sys))) << "AddSpecies(" << after << ")";
                rnd.TagSpecies(sys, m, p);
                break;
            }
            case 3: {
                const int q = rnd.Int(-2, ns + 2);
                bDone = sys.RemoveSpecies(q);
                // Refused when only components are left; they are never removed through this call.
                ASSERT_EQ(bDone, ns > nc);
                if (bDone)
                    m.RemoveSpecies(std::clamp(q, nc, ns - 1));
                break;
            }
            case 4: {
                const int after = rnd.Int(-3, np + 2);
                bDone = sys.InsertPoint(after);
                ASSERT_TRUE(bDone);
                // An argument of -1 or less puts the new point first.
                const int k = std::clamp(after + 1, 0, np);
                m.InsertPoint(k);
                ASSERT_TRUE(Same(m.s, Take(sys))) << "InsertPoint(" << after << ")";
                rnd.TagPoint(sys, m, k);
                // InsertPoint computed the row for volume 0; the tag has just given the point
                // another volume.
                if (sys.m_nFlags & SF_TITRATION) {
                    sys.RecalcTitrationTotals();
                    m.Totals();
                }
                break;
            }
            case 5: {
                const int q = rnd.Int(-2, np + 2);
                bDone = sys.RemovePoint(q);
                ASSERT_EQ(bDone, np >= 2);
                if (bDone)
                    m.RemovePoint(std::clamp(q, 0, np - 1));
                break;
            }
            case 6: {
                // Results of a calculation are there; a refused change keeps them.
                tavo_test::FakeResults(sys);
                // The made-up results are copied, not predicted: a refused change must leave
                // exactly these, and an accepted one must zero them.
                m.s.conc = Take(sys).conc;
                m.s.bResultsValid = true;
                const int k = rnd.Int(-1, nc);
                // Usually a species behind the components. One time in ten the range also covers
                // components and both invalid ends. If there are no further species, nc is drawn,
                // which is then out of range.
                const int s =
                    rnd.Chance(0.1) ? rnd.Int(-1, ns) : rnd.Int(nc, ns - 1 < nc ? nc : ns - 1);
                const CSnapshot old = Take(sys);
                const bool bInRange = k >= 0 && k < nc && s >= 0 && s < ns && s != k;
                // The exchange divides by this coefficient, so it must not be near zero. Another
                // component as s has 0 here from its unit row and is refused as well. bInRange is
                // tested first because it guards the index.
                const bool bCross = bInRange && std::fabs(old.matrix[s * nc + k]) >= 1e-5;
                bDone = sys.ChangeBasis(k, s);
                ASSERT_EQ(bDone, bCross) << "ChangeBasis(" << k << "," << s << ")";
                // A bad index is refused silently; only a missing coefficient is reported to the
                // user.
                if (bInRange && !bCross)
                    nExpectMessages = 1;
                if (bDone) {
                    CheckBasisChange(old, sys, k, s);
                    // A failed ASSERT inside the helper returns only from the helper, so the test
                    // has to stop itself.
                    if (HasFatalFailure())
                        return;
                    // The model takes over the rewritten numbers; names and
                    // charges were checked to have swapped.
                    const CSnapshot now = Take(sys);
                    std::swap(m.s.names[k], m.s.names[s]);
                    std::swap(m.s.charges[k], m.s.charges[s]);
                    m.s.matrix = now.matrix;
                    m.s.lnk = now.lnk;
                    m.s.ta = now.ta;
                    m.s.ic = now.ic;
                    m.s.plan = now.plan;
                    m.ZeroConc();
                    // In titration mode this replaces the plan just copied from the system with
                    // one computed from the settings, so the comparison below still tests the
                    // system's own plan.
                    m.Totals();
                }
                break;
            }
            case 7: {
                // The user switches titration mode; the views recompute the plan.
                sys.m_nFlags ^= SF_TITRATION;
                m.s.nFlags = sys.m_nFlags;
                // Switching the mode off needs no recalculation: the last totals stay as ordinary
                // plan data.
                if (sys.m_nFlags & SF_TITRATION) {
                    sys.RecalcTitrationTotals();
                    m.Totals();
                }
                bDone = true;
                break;
            }
            case 8: {
                const int q = rnd.Int(-2, nc + 2);
                bDone = sys.RemoveComponent(q, false);
                ASSERT_EQ(bDone, nc >= 2);
                if (bDone) {
                    // Names and titration settings keep their places: the
                    // records past the new counts drop out of sight.
                    const std::vector<std::string> names(m.s.names.begin(), m.s.names.end() - 1);
                    const std::vector<double> ta(m.s.ta.begin(), m.s.ta.end() - 1);
                    const std::vector<double> ic(m.s.ic.begin(), m.s.ic.end() - 1);
                    m.RemoveComponent(std::clamp(q, 0, nc - 1));
                    // Everything else moves up as usual. With names A, B, C, D and q = 0 the model
                    // has B, C, D at this point, while A, B, C is expected.
                    m.s.names = names;
                    m.s.ta = ta;
                    m.s.ic = ic;
                }
                break;
            }
            }
            (bDone ? nAccepted : nRefused)[nOp]++;
            SCOPED_TRACE(testing::Message()
                         << "system " << nSystem << " step " << nStep << " op " << nOp);
            ASSERT_TRUE(Same(m.s, Take(sys)));
            ASSERT_TRUE(Invariants(sys));
            if (sys.m_nFlags & SF_TITRATION) {
                // A second model filled from the system alone, so this checks that its plan agrees
                // with its own settings and volumes. The comparison is exact, so Totals must keep
                // the same order of arithmetic as the system.
                CModel titration;
                titration.s = Take(sys);
                titration.Totals();
                ASSERT_EQ(titration.s.plan, Take(sys).plan)
                    << "plan differs from the titration totals";
            }
            ASSERT_TRUE(GrowOnly(before, CBlocks(sys)));
            ASSERT_EQ(rec.m_entries.size() - nMessages, nExpectMessages);
            if (nExpectMessages) {
                ASSERT_EQ(rec.m_entries.back().strText, res::LoadStr(114));
            }
            if (TooLarge(sys))
                break; // repeated basis changes can blow numbers up; start afresh
        }
    }
    int nSteps = 0;
    for (int nOp = 0; nOp < 9; ++nOp)
        nSteps += nAccepted[nOp] + nRefused[nOp];
    // The most possible is 120 * 250 = 30000; systems given up early because of large numbers
    // lower that.
    EXPECT_GT(nSteps, 20000);
    // Every operation was exercised both ways where it can be refused.
    for (int nOp = 0; nOp < 9; ++nOp)
        EXPECT_GT(nAccepted[nOp], 100) << nOp;
    // Only these five can be refused; the others must succeed for any index.
    for (int nOp : {1, 3, 5, 6, 8})
        EXPECT_GT(nRefused[nOp], 20) << nOp;
}

} // namespace
