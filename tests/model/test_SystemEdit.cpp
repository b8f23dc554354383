/*
 * Checks the edits of CSystem: adding and removing components, species and points, the refusals,
 * and the totals computed from titration settings. The components are the first species, so a
 * component edit has to move the species arrays, the matrix columns, the plan columns and the
 * titration settings together. Matrix rows belong to species and plan rows to points, and both are
 * as wide as the component count, so a changed count shifts the cells behind the first row.
 * Successful edits are expected to zero the results, which is why FakeResults runs before many of
 * them. Refused edits are compared with a snapshot taken beforehand.
 */
#include "SystemSnapshot.h"
#include "tests/AddressSpaceCap.h"

#include "model/System.h"
#include "platform/CodePage.h"
#include "platform/MessageSink.h"
#include "resources/StringTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using tavo_test::AllZero;
using tavo_test::BuildDiacid;
using tavo_test::CSnapshot;
using tavo_test::FakeResults;
using tavo_test::Same;
using tavo_test::Take;

std::string Utf8(const std::string& str) {
    return platform::Cp1251ToUtf8(str);
}

// Copies out one species' coefficients. The row start is worked out from the current component
// count, so call it after an edit to see the new layout; with two components, species 3 starts at
// cell 6.
std::vector<double> Row(const CSystem& sys, int j) {
    const double* p = sys.m_pMatrix + j * sys.m_nComponents;
    return {p, p + sys.m_nComponents};
}

// The same for one point's totals. The copy stays valid when a later edit moves the plan block.
std::vector<double> PlanRow(const CSystem& sys, int p) {
    const double* r = sys.m_pPlan + p * sys.m_nComponents;
    return {r, r + sys.m_nComponents};
}

// ---- Components ----

TEST(AddComponent, AtZeroOnTheNewSystemPutsTheNewComponentFirst) {
    CSystem sys;
    FakeResults(sys);
    ASSERT_TRUE(sys.AddComponent(0));
    EXPECT_EQ(sys.m_nComponents, 2);
    // A component is a species too, so both counts go up by one.
    EXPECT_EQ(sys.m_nSpecies, 3);
    EXPECT_EQ(Utf8(sys.GetName(0)), "Новый компонент");
    EXPECT_STREQ(sys.GetName(1), "H^+");
    EXPECT_STREQ(sys.GetName(2), "OH^-");
    EXPECT_EQ(Row(sys, 0), (std::vector<double>{1, 0}));
    EXPECT_EQ(Row(sys, 1), (std::vector<double>{0, 1}));
    // The row of OH^- was {-1}; the new component adds a zero column in front of it and the
    // coefficient for H^+ moves to the second place.
    EXPECT_EQ(Row(sys, 2), (std::vector<double>{0, -1}));
    EXPECT_EQ(sys.m_pLnK[0], 0.0);
    EXPECT_EQ(sys.m_pLnK[1], 0.0);
    EXPECT_EQ(sys.m_pLnK[2], -32.242);
    EXPECT_EQ(sys.m_pCharges[0], 0.0);
    EXPECT_EQ(PlanRow(sys, 0), (std::vector<double>{0, 0}));
    EXPECT_EQ(sys.m_pTitrantAmount[0], 0.0);
    EXPECT_EQ(sys.m_pInitialConc[0], 0.0);
    EXPECT_TRUE(AllZero(Take(sys).conc));
}

// Where the new component lands for a requested position, on the diacid
// system with a titration setting and a plan row that show every column move.
TEST(AddComponent, RequestedPositionIsClampedAndEveryComponentArrayMoves) {
    struct Case {
        int q;
        int nAt; // resulting component position
    };
    // With two components the possible positions are 0 to 2. 99 becomes 2, directly behind the
    // last component and still ahead of the other species, and -5 becomes 0.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {99, 2}, {-5, 0}};
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.q);
        CSystem sys;
        BuildDiacid(sys);
        // Different values in each place, so that a column left behind or swapped cannot pass for
        // a moved one.
        sys.m_pTitrantAmount[0] = 1;
        sys.m_pTitrantAmount[1] = 2;
        sys.m_pInitialConc[0] = 0.1;
        sys.m_pInitialConc[1] = 0.2;
        sys.m_nBufferComponent = 1;
        ASSERT_TRUE(sys.AddComponent(tc.q));
        ASSERT_EQ(sys.m_nComponents, 3);
        ASSERT_EQ(sys.m_nSpecies, 6);
        std::vector<std::string> names;
        for (int j = 0; j < 6; ++j)
            names.emplace_back(sys.GetName(j));
        std::vector<std::string> expectNames = {"H^+", "B^{2-}", "OH^-", "HB^-", "H_2B"};
        expectNames.insert(expectNames.begin() + tc.nAt, res::LoadStr(140));
        EXPECT_EQ(names, expectNames);

        // Builds the expected array by putting a zero at the new component's position: with nAt =
        // 1, {2, 1} becomes {2, 0, 1}.
        auto withZero = [&](std::vector<double> v) {
            v.insert(v.begin() + tc.nAt, 0.0);
            return v;
        };
        // Whatever the position, the components keep unit rows and zero constants, since each one
        // is formed from itself alone.
        for (int c = 0; c < 3; ++c) {
            std::vector<double> unit(3, 0.0);
            unit[c] = 1.0;
            EXPECT_EQ(Row(sys, c), unit);
            EXPECT_EQ(sys.m_pLnK[c], 0.0);
        }
        EXPECT_EQ(Row(sys, 3), withZero({-1, 0}));
        EXPECT_EQ(Row(sys, 4), withZero({1, 1}));
        EXPECT_EQ(Row(sys, 5), withZero({2, 1}));
        EXPECT_DOUBLE_EQ(sys.m_pLnK[5], 10 * TAVO_LN10);
        std::vector<double> charges(sys.m_pCharges, sys.m_pCharges + 6);
        // Charges are stored per species, but the same helper fits, because a component has the
        // same index among the components and among the species.
        EXPECT_EQ(charges, withZero({1, -2, -1, -1, 0}));
        EXPECT_EQ(PlanRow(sys, 0), withZero({0.01, 0.005}));
        EXPECT_EQ(std::vector<double>(sys.m_pTitrantAmount, sys.m_pTitrantAmount + 3),
                  withZero({1, 2}));
        EXPECT_EQ(std::vector<double>(sys.m_pInitialConc, sys.m_pInitialConc + 3),
                  withZero({0.1, 0.2}));
        EXPECT_EQ(sys.m_nBufferComponent, 1); // never adjusted
    }
}

TEST(RemoveComponent, RemovingHydrogenLeavesEachSpeciesInTheRemainingBasis) {
    CSystem sys;
    BuildDiacid(sys);
    // Index 4 is H_2B; two components and two other species remain.
    sys.RemoveSpecies(4); // {H^+, B^{2-}; OH^-, HB^-}
    sys.m_pTitrantAmount[0] = 1;
    sys.m_pInitialConc[1] = 0.005;
    FakeResults(sys);
    ASSERT_TRUE(sys.RemoveComponent(0, true));
    EXPECT_EQ(sys.m_nComponents, 1);
    EXPECT_EQ(sys.m_nSpecies, 3);
    EXPECT_STREQ(sys.GetName(0), "B^{2-}");
    EXPECT_STREQ(sys.GetName(1), "OH^-");
    EXPECT_STREQ(sys.GetName(2), "HB^-");
    // One component is left, so the three rows are single cells: {0, 1} becomes {1}, {-1, 0}
    // becomes {0} and {1, 1} becomes {1}.
    EXPECT_EQ((std::vector<double>(sys.m_pMatrix, sys.m_pMatrix + 3)),
              (std::vector<double>{1, 0, 1}));
    EXPECT_EQ(sys.m_pLnK[0], 0.0);
    // Removing a component drops its column but does not recalculate the constants: lgK stays -14
    // for OH^- and 4 for HB^-.
    EXPECT_DOUBLE_EQ(sys.m_pLnK[1], -14 * TAVO_LN10);
    EXPECT_DOUBLE_EQ(sys.m_pLnK[2], 4 * TAVO_LN10);
    EXPECT_EQ(sys.m_pCharges[0], -2.0);
    EXPECT_EQ(sys.m_pCharges[2], -1.0);
    EXPECT_EQ(sys.m_pPlan[0], 0.005);
    // The 1 set above belonged to the removed H^+; what moved into its place is the zero of
    // B^{2-}.
    EXPECT_EQ(sys.m_pTitrantAmount[0], 0.0);
    EXPECT_EQ(sys.m_pInitialConc[0], 0.005);
    EXPECT_TRUE(AllZero(Take(sys).conc));
}

TEST(RemoveComponent, PositionIsClampedToTheComponents) {
    struct Case {
        int q;
        const char* pszKept;
        std::vector<double> rowOH, rowHB;
    };
    // Positions are clamped to 0 and 1. In the full basis OH^- is {-1, 0} and HB^- is {1, 1}, so
    // removing component 0 leaves the second column, 0 and 1, and removing component 1 leaves the
    // first, -1 and 1.
    const Case cases[] = {{-3, "B^{2-}", {0}, {1}},
                          {0, "B^{2-}", {0}, {1}},
                          {1, "H^+", {-1}, {1}},
                          {7, "H^+", {-1}, {1}}};
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.q);
        CSystem sys;
        BuildDiacid(sys);
        ASSERT_TRUE(sys.RemoveComponent(tc.q, true));
        EXPECT_STREQ(sys.GetName(0), tc.pszKept);
        EXPECT_EQ(Row(sys, 1), tc.rowOH);
        EXPECT_EQ(Row(sys, 2), tc.rowHB);
        EXPECT_EQ(sys.m_nSpecies, 4);
    }
}

TEST(RemoveComponent, WithoutMovingNamesTheNamesAndTitrationStayInPlace) {
    CSystem sys;
    BuildDiacid(sys);
    sys.m_pTitrantAmount[0] = 1;
    sys.m_pTitrantAmount[1] = 2;
    sys.m_pInitialConc[0] = 0.1;
    sys.m_pInitialConc[1] = 0.2;
    // With false, the names, titrant amounts and initial concentrations keep their positions,
    // while charges, constants, matrix rows and the plan close the gap. Position 0 therefore holds
    // the charge of B^{2-} under the name H^+ until names are set again.
    ASSERT_TRUE(sys.RemoveComponent(0, false));
    EXPECT_EQ(sys.m_nSpecies, 4);
    // Names by position as before; the other species arrays moved.
    EXPECT_STREQ(sys.GetName(0), "H^+");
    EXPECT_STREQ(sys.GetName(1), "B^{2-}");
    EXPECT_STREQ(sys.GetName(3), "HB^-");
    EXPECT_EQ(sys.m_pCharges[0], -2.0);
    EXPECT_DOUBLE_EQ(sys.m_pLnK[1], -14 * TAVO_LN10);
    EXPECT_EQ(Row(sys, 3), (std::vector<double>{1}));
    EXPECT_EQ(sys.m_pPlan[0], 0.005);
    EXPECT_EQ(sys.m_pTitrantAmount[0], 1.0);
    // Index 1 lies beyond the one component left, but still inside the block, which is sized by
    // capacity and not by the component count.
    EXPECT_EQ(sys.m_pTitrantAmount[1], 2.0);
    EXPECT_EQ(sys.m_pInitialConc[0], 0.1);
}

// ---- Species ----

TEST(AddSpecies, PositionIsAfterPlusOneNeverAmongTheComponents) {
    struct Case {
        int after;
        int nAt;
    };
    // Three components, two other species: positions 3..5 are possible.
    const Case cases[] = {{0, 3}, {-7, 3}, {2, 3}, {3, 4}, {4, 5}, {50, 5}};
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.after);
        CSystem sys;
        // Each entry gives a name, lgK, a row and a charge. The components leave their rows empty,
        // and the charges 1 to 5 serve as tags that show the order after the edit.
        tavo_test::Build(sys, 3,
                         {{"A", 0, {}, 1},
                          {"B", 0, {}, 2},
                          {"C", 0, {}, 3},
                          {"AB", 1, {1, 1, 0}, 4},
                          {"BC", 2, {0, 1, 1}, 5}},
                         {{0.1, 0.2, 0.3}});
        FakeResults(sys);
        ASSERT_TRUE(sys.AddSpecies(tc.after));
        ASSERT_EQ(sys.m_nSpecies, 6);
        EXPECT_EQ(sys.m_nComponents, 3);
        EXPECT_EQ(Utf8(sys.GetName(tc.nAt)), "Новая частица");
        EXPECT_EQ(sys.m_pLnK[tc.nAt], 0.0);
        EXPECT_EQ(sys.m_pCharges[tc.nAt], 0.0);
        EXPECT_EQ(Row(sys, tc.nAt), (std::vector<double>{0, 0, 0}));
        std::vector<std::string> names;
        // Collects the old species without the new one; their order and charges must be what they
        // were.
        std::vector<double> charges;
        for (int j = 0; j < 6; ++j)
            if (j != tc.nAt) {
                names.emplace_back(sys.GetName(j));
                charges.push_back(sys.m_pCharges[j]);
            }
        EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C", "AB", "BC"}));
        EXPECT_EQ(charges, (std::vector<double>{1, 2, 3, 4, 5}));
        // BC stood at index 4 and moves to 5, unless the new species is itself put at 5, behind
        // it.
        const int nBC = tc.nAt == 5 ? 4 : 5;
        EXPECT_EQ(Row(sys, nBC), (std::vector<double>{0, 1, 1}));
        EXPECT_DOUBLE_EQ(sys.m_pLnK[nBC], 2 * TAVO_LN10);
        EXPECT_TRUE(AllZero(Take(sys).conc));
    }
}

TEST(RemoveSpecies, PositionIsClampedToTheNonComponents) {
    struct Case {
        int q;
        std::vector<std::string> left;
    };
    // Only indices 2 to 4 can be removed: 0 and 1 are components and are raised to 2, which
    // removes OH^-, and 40 is lowered to 4, which removes H_2B.
    const Case cases[] = {{0, {"H^+", "B^{2-}", "HB^-", "H_2B"}},
                          {1, {"H^+", "B^{2-}", "HB^-", "H_2B"}},
                          {3, {"H^+", "B^{2-}", "OH^-", "H_2B"}},
                          {4, {"H^+", "B^{2-}", "OH^-", "HB^-"}},
                          {40, {"H^+", "B^{2-}", "OH^-", "HB^-"}}};
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.q);
        CSystem sys;
        BuildDiacid(sys);
        ASSERT_TRUE(sys.RemoveSpecies(tc.q));
        std::vector<std::string> names;
        for (int j = 0; j < sys.m_nSpecies; ++j)
            names.emplace_back(sys.GetName(j));
        EXPECT_EQ(names, tc.left);
        // Row, constant and charge went with the name.
        for (int j = 2; j < 4; ++j) {
            // The expected values are looked up by name, not by index, so one loop serves every
            // case and catches a constant, row or charge that stayed behind when the name moved.
            const std::string strName = sys.GetName(j);
            const double dLgK = strName == "OH^-" ? -14 : strName == "HB^-" ? 4 : 10;
            EXPECT_DOUBLE_EQ(sys.m_pLnK[j], dLgK * TAVO_LN10) << strName;
            EXPECT_EQ(Row(sys, j)[0], strName == "OH^-"   ? -1
                                      : strName == "HB^-" ? 1
                                                          : 2)
                << strName;
            EXPECT_EQ(sys.m_pCharges[j], strName == "H_2B" ? 0 : -1) << strName;
        }
    }
}

// ---- Points ----

TEST(Points, InsertIsClampedAndMovesPlanVolumeAndPxTogether) {
    struct Case {
        int after;
        int nAt;
    };
    // The new point goes to after + 1, held between 0 and 3: -1 puts it first, 0 behind the first
    // point, and 30 at the end.
    const Case cases[] = {{-1, 0}, {-9, 0}, {0, 1}, {1, 2}, {2, 3}, {30, 3}};
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.after);
        CSystem sys;
        BuildDiacid(sys);
        // The diacid system comes with one point; two insertions make the three that the loop
        // below fills.
        ASSERT_TRUE(sys.InsertPoint(0));
        ASSERT_TRUE(sys.InsertPoint(1));
        for (int p = 0; p < 3; ++p) {
            // Two components make a plan row two cells wide. Point p gets p + 1 and 10 * (p + 1),
            // so a row that lost its volume or pX is noticed.
            sys.m_pPlan[p * 2] = p + 1;
            sys.m_pPlan[p * 2 + 1] = 10 * (p + 1);
            sys.m_pVolumes[p] = 0.001 * (p + 1);
            sys.m_pPX[p] = p + 1;
        }
        FakeResults(sys);
        ASSERT_TRUE(sys.InsertPoint(tc.after));
        ASSERT_EQ(sys.m_nPoints, 4);
        EXPECT_EQ(PlanRow(sys, tc.nAt), (std::vector<double>{0, 0}));
        EXPECT_EQ(sys.m_pVolumes[tc.nAt], 0.0);
        // A new point starts at pX 7, like the point of a new system, and not at zero like its
        // plan and volume.
        EXPECT_EQ(sys.m_pPX[tc.nAt], 7.0);
        // nOld counts the old points met so far. With the new point at index 1, the points at 0, 2
        // and 3 must carry the values 1, 2 and 3.
        for (int p = 0, nOld = 0; p < 4; ++p) {
            if (p == tc.nAt)
                continue;
            ++nOld;
            EXPECT_EQ(PlanRow(sys, p), (std::vector<double>{double(nOld), 10.0 * nOld}));
            EXPECT_EQ(sys.m_pVolumes[p], 0.001 * nOld);
            EXPECT_EQ(sys.m_pPX[p], nOld);
        }
        EXPECT_TRUE(AllZero(Take(sys).conc));
    }
}

TEST(Points, RemoveIsClampedAndMovesPlanVolumeAndPxTogether) {
    struct Case {
        int q;
        std::vector<double> left; // pX values of the points that remain
    };
    // The position is clamped to 0 to 2, so -4 removes the first point and leaves 2 and 3, and 9
    // removes the last and leaves 1 and 2.
    const Case cases[] = {{-4, {2, 3}}, {0, {2, 3}}, {1, {1, 3}}, {2, {1, 2}}, {9, {1, 2}}};
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.q);
        CSystem sys;
        BuildDiacid(sys);
        sys.InsertPoint(0);
        sys.InsertPoint(1);
        for (int p = 0; p < 3; ++p) {
            sys.m_pPlan[p * 2] = p + 1;
            sys.m_pPlan[p * 2 + 1] = 10 * (p + 1);
            sys.m_pVolumes[p] = p + 1;
            sys.m_pPX[p] = p + 1;
        }
        FakeResults(sys);
        ASSERT_TRUE(sys.RemovePoint(tc.q));
        ASSERT_EQ(sys.m_nPoints, 2);
        for (int p = 0; p < 2; ++p) {
            EXPECT_EQ(sys.m_pPX[p], tc.left[p]);
            EXPECT_EQ(sys.m_pVolumes[p], tc.left[p]);
            // The plan row must match the pX kept at the same place: where pX is 3, the row is {3,
            // 30}.
            EXPECT_EQ(PlanRow(sys, p), (std::vector<double>{tc.left[p], 10 * tc.left[p]}));
        }
        EXPECT_TRUE(AllZero(Take(sys).conc));
    }
}

// ---- Refusals ----

TEST(Refusals, SilentRefusalsChangeNothing) {
    platform::CMessageRecorder rec;
    CSystem sys; // one component, one point
    FakeResults(sys);
    ASSERT_TRUE(sys.RemoveSpecies(1)); // now only the component is left
    // The successful removal above cleared the results, so they are filled again. Otherwise the
    // snapshot could not show a refused edit that zeroes them.
    FakeResults(sys);
    const CSnapshot before = Take(sys);
    // The address is kept as well as the contents, since a refused edit should not replace a block
    // either.
    const double* pMatrix = sys.m_pMatrix;
    EXPECT_FALSE(sys.RemoveComponent(0, true));
    EXPECT_FALSE(sys.RemoveComponent(0, false));
    // The one species left is a component, so there is nothing that the clamped position could
    // refer to.
    EXPECT_FALSE(sys.RemoveSpecies(0));
    EXPECT_FALSE(sys.RemovePoint(0));
    EXPECT_TRUE(Same(before, Take(sys)));
    EXPECT_EQ(sys.m_pMatrix, pMatrix);
    EXPECT_TRUE(rec.m_entries.empty());
}

TEST(Refusals, NoSpeciesBeyondTheLimitWithMessage117) {
    CSystem sys;
    // Starts with the two species of a new system and adds one for each j from 2 to 958, which
    // makes 959, one short of the limit.
    for (int j = 2; j < MAX_SPECIES - 1; ++j)
        ASSERT_TRUE(sys.AddSpecies(j));
    platform::CMessageRecorder rec;
    ASSERT_TRUE(sys.AddSpecies(0)); // the 960th
    EXPECT_TRUE(rec.m_entries.empty());
    ASSERT_EQ(sys.m_nSpecies, MAX_SPECIES);
    FakeResults(sys);
    const CSnapshot before = Take(sys);
    const char* pNames = sys.m_pNames;
    const double* pMatrix = sys.m_pMatrix;

    EXPECT_FALSE(sys.AddSpecies(3));
    // A component also counts as a species, so at 960 it is refused too, and each of the two
    // refusals leaves its own message.
    EXPECT_FALSE(sys.AddComponent(0));
    EXPECT_TRUE(Same(before, Take(sys)));
    EXPECT_EQ(sys.m_pNames, pNames);
    EXPECT_EQ(sys.m_pMatrix, pMatrix);
    ASSERT_EQ(rec.m_entries.size(), 2u);
    for (const auto& e : rec.m_entries) {
        EXPECT_EQ(Utf8(e.strText), "Операция невозможна! Вы превысили ограничения программы. В "
                                   "системе не может быть более 960 частиц.");
        EXPECT_EQ(e.nIcon, platform::MSG_ICON_STOP);
    }
    // Below the limit again, a component may be added and brings it back to 960.
    ASSERT_TRUE(sys.RemoveSpecies(5));
    EXPECT_TRUE(sys.AddComponent(1));
    EXPECT_EQ(sys.m_nSpecies, MAX_SPECIES);
}

// An edit whose blocks cannot grow is refused with a message and changes
// nothing, where an exception would have ended the program.
TEST(Refusals, AnEditWithoutMemoryChangesNothing) {
    if (tavotest::kSanitized)
        GTEST_SKIP() << "a sanitizer's own address-space reservations defeat the cap";
    // In the fast style the child process is forked and runs the statement directly. The memory
    // cap and the exit inside the lambda therefore stay in the child and do not touch the tests
    // that follow.
    GTEST_FLAG_SET(death_test_style, "fast");
    auto edit = [](int nEdit) {
        // 100 000 points: a component more needs almost a megabyte more of
        // plan, a point more a row, a species more a column of results.
        CSystem sys;
        // The plan takes 100000 doubles, or 800000 bytes. A second component doubles that to
        // 1600000 bytes, and a third species needs 2400000 bytes of results, both far above the
        // 262144 bytes given to the cap.
        sys.Resize(1, 2, 100000);
        for (int p = 0; p < sys.m_nPoints; ++p)
            sys.m_pPlan[p] = 0.001 * p;
        const CSnapshot before = Take(sys); // no copy may be taken under the cap
        platform::CMessageRecorder rec;
        // Room for the messages and the expected text is set up before the cap, so that the check
        // itself need not allocate them when memory is short.
        rec.m_entries.reserve(4);
        const std::string strExpected =
            platform::Utf8ToCp1251("Не хватает памяти: изменение не выполнено.");
        // Exit code 2 means that the cap could not be set, 1 that an expectation failed and 0 that
        // the edit was refused as it should be.
        if (!tavotest::CapAddressSpace(256 << 10))
            std::_Exit(2);
        const bool bDone = nEdit == 0 ? sys.AddComponent(0) : sys.AddSpecies(1);
        const bool bTold = rec.m_entries.size() == 1 &&
                           rec.m_entries[0].strText == strExpected &&
                           rec.m_entries[0].nIcon == platform::MSG_ICON_STOP;
        // The counts are compared first, and the plan loop runs only if they agree, so it does not
        // read past the snapshot. Comparing in place also avoids a second snapshot under the cap.
        bool bSame = sys.m_nComponents == before.nc && sys.m_nSpecies == before.ns &&
                     sys.m_nPoints == before.np;
        for (int p = 0; bSame && p < sys.m_nPoints; ++p)
            bSame = before.plan[p] == sys.m_pPlan[p];
        // Leaves at once without destructors or exit handlers; the exit code is the child's answer
        // to the parent.
        std::_Exit(!bDone && bTold && bSame ? 0 : 1);
    };
    EXPECT_EXIT(edit(0), testing::ExitedWithCode(0), "") << "AddComponent";
    EXPECT_EXIT(edit(1), testing::ExitedWithCode(0), "") << "AddSpecies";
}

// ---- Titration ----

TEST(Titration, TotalsFollowFromVolumesAndTitrationSettings) {
    CSystem sys;
    BuildDiacid(sys);
    sys.m_dInitialVolume = 0.05;
    sys.m_dTitrantConc = 0.1;
    sys.m_pTitrantAmount[0] = 1;
    sys.m_pTitrantAmount[1] = 0;
    sys.m_pInitialConc[0] = 0;
    sys.m_pInitialConc[1] = 0.005;
    sys.m_pVolumes[0] = 0.3125;
    sys.RecalcTitrationTotals();
    // The total is (amount * titrant concentration * volume + initial concentration * initial
    // volume) / (volume + initial volume). Here 1 * 0.1 * 0.3125 = 0.03125 over 0.3625, and for
    // the second component 0.005 * 0.05 = 0.00025 over the same sum.
    EXPECT_NEAR(sys.m_pPlan[0], 0.03125 / 0.3625, 1e-17);
    EXPECT_NEAR(sys.m_pPlan[0], 0.0862068965517, 1e-12);
    EXPECT_NEAR(sys.m_pPlan[1], 0.00025 / 0.3625, 1e-18);
    EXPECT_NEAR(sys.m_pPlan[1], 0.000689655172414, 1e-15);
}

TEST(Titration, TotalsAreEvaluatedInTheFixedOrderOfOperations) {
    // For these inputs a*(c*v), a*v*c, a division per term or a multiplication
    // by the reciprocal all round differently from (a*c*v + c0*V0)/(v + V0).
    CSystem sys;
    sys.m_dInitialVolume = 0.025;
    sys.m_dTitrantConc = 0.1;
    sys.m_pTitrantAmount[0] = 3;
    sys.m_pInitialConc[0] = 0.003;
    sys.m_pVolumes[0] = 0.0211;
    sys.RecalcTitrationTotals();
    // The hexadecimal literal fixes each bit of the quotient, about 0.006405 / 0.0461 = 0.13894,
    // so a reordered formula that differs in the last place fails here.
    EXPECT_EQ(sys.m_pPlan[0], 0x1.1c8b0cfe8e621p-3);
}

// Every component count, with point counts that leave the unrolled loops a
// remainder, and volumes that give zeros, infinities, NaNs and subnormals:
// each total has the bits of the formula evaluated on its own, and the plan
// so computed is known for the titration's (one bit off is not).
TEST(Titration, TotalsHaveTheFormulasBitsForEveryComponentCount) {
    std::mt19937_64 rng(4);
    std::uniform_real_distribution<double> value(-2.0, 2.0);
    const double adSpecial[] = {0.0, -0.0, -0.05, 1e-310, -1e-310, 1e300, -1e300,
                                std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN()};
    for (int nc = 1; nc <= 5; ++nc) {
        for (int np : {1, 2, 7, 64}) {
            SCOPED_TRACE(testing::Message() << nc << " components, " << np << " points");
            CSystem sys;
            sys.Resize(nc, nc, np);
            sys.m_dInitialVolume = 0.05;
            sys.m_dTitrantConc = value(rng);
            for (int c = 0; c < nc; ++c) {
                sys.m_pTitrantAmount[c] = value(rng);
                sys.m_pInitialConc[c] = value(rng) * 1e-3;
            }
            // Odd points take the special volumes in turn: point 1 gets 0.0, point 5 gets -0.05
            // and point 19 starts the list again. -0.05 cancels the initial volume, so the divisor
            // is zero.
            for (int p = 0; p < np; ++p)
                sys.m_pVolumes[p] =
                    p % 2 == 1 ? adSpecial[static_cast<size_t>(p / 2) % std::size(adSpecial)]
                               : value(rng) * 0.1;
            sys.RecalcTitrationTotals();
            for (int p = 0; p < np; ++p)
                for (int c = 0; c < nc; ++c) {
                    const double v = sys.m_pVolumes[p];
                    const double dExpected =
                        (sys.m_pTitrantAmount[c] * sys.m_dTitrantConc * v +
                         sys.m_pInitialConc[c] * sys.m_dInitialVolume) /
                        (v + sys.m_dInitialVolume);
                    const double dGot = sys.m_pPlan[static_cast<size_t>(p) * nc + c];
                    // Bytes are compared because == would reject two equal NaNs and accept 0.0 for
                    // -0.0.
                    ASSERT_EQ(std::memcmp(&dGot, &dExpected, sizeof dGot), 0)
                        << "point " << p << ", component " << c << ": " << dGot << " "
                        << dExpected;
                }
            EXPECT_TRUE(sys.IsPlanFromTitration());
            uint64_t nBits;
            // Changes the lowest bit of the last total, so the comparison has to reach the final
            // cell to notice. The bits go through memcpy, as reading a double through an integer
            // pointer is not allowed.
            double& dLast = sys.m_pPlan[static_cast<size_t>(np) * nc - 1];
            std::memcpy(&nBits, &dLast, sizeof nBits);
            nBits ^= 1;
            std::memcpy(&dLast, &nBits, sizeof nBits);
            EXPECT_FALSE(sys.IsPlanFromTitration());
        }
    }
}

TEST(Titration, InsertingAPointRecomputesThePlanOnlyInTitrationMode) {
    CSystem sys;
    BuildDiacid(sys);
    sys.m_dInitialVolume = 0.05;
    sys.m_dTitrantConc = 0.1;
    sys.m_pTitrantAmount[0] = 1;
    sys.m_pInitialConc[1] = 0.005;
    sys.m_pVolumes[0] = 0.01;
    sys.InsertPoint(0);
    sys.m_pVolumes[1] = 0.02;
    // Point 1 was given a volume, yet its totals stay zero, because without SF_TITRATION the plan
    // is the user's own data.
    EXPECT_EQ(PlanRow(sys, 1), (std::vector<double>{0, 0})); // not in titration mode

    sys.m_nFlags |= SF_TITRATION;
    sys.RecalcTitrationTotals();
    const std::vector<double> row0 = PlanRow(sys, 0), row1 = PlanRow(sys, 1);
    // 1 * 0.1 * 0.02 = 0.002 over 0.02 + 0.05 = 0.07.
    EXPECT_NEAR(row1[0], 0.002 / 0.07, 1e-15);
    ASSERT_TRUE(sys.InsertPoint(1));
    // The insertion recalculates the plan from unchanged volumes and settings, so the earlier rows
    // must come out exactly equal.
    EXPECT_EQ(PlanRow(sys, 0), row0);
    EXPECT_EQ(PlanRow(sys, 1), row1);
    // Volume 0: the totals are the initial concentrations.
    EXPECT_EQ(sys.m_pPlan[4], 0.0);
    // Cells 4 and 5 are the row of point 2. Its volume is 0, so 0.005 * 0.05 / 0.05 gives back
    // 0.005, apart from possible rounding.
    EXPECT_DOUBLE_EQ(sys.m_pPlan[5], 0.005);
}

} // namespace
