/*
 * Checks the solver's routines for symmetric matrices held as a packed lower triangle: the
 * Cholesky factor, the inverse, the product with a vector, and a step that joins inverse and
 * product. The early tests use small matrices with known answers and pin the result codes: 0 for
 * success, 1 for lost significance, -1 for failure. The later ones compare the routines bit for
 * bit with plain loops, or with each other, on random matrices. The routines overwrite their
 * matrix, so each further call needs a fresh copy. The bitwise tests also switch the global
 * unrolling limit and must put it back.
 */
#include "Packed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

using zolv::FACTOR_PACKED;
using zolv::INVERT_PACKED;
using zolv::MULT_PACKED;

namespace {

// Relative tolerance: a positive radicand below kEps times the diagonal entry of its step gives
// the warning code 1.
const double kEps = 1e-7;

// Stores the rows one after the other, each up to its diagonal: (0,0), (1,0), (1,1), (2,0) and so
// on. Entries above the diagonal are dropped unread, so the input has to be symmetric.
std::vector<double> Pack(const std::vector<std::vector<double>>& s) {
    std::vector<double> a;
    for (std::size_t i = 0; i < s.size(); ++i)
        for (std::size_t k = 0; k <= i; ++k)
            a.push_back(s[i][k]);
    return a;
}

// Only entries with i >= k are stored, so the upper half is read from its mirror image.
double Unpacked(const std::vector<double>& a, int i, int k) {
    return i >= k ? a[zolv::PackedPos(i, k)] : a[zolv::PackedPos(k, i)];
}

// The odd starting values show what is written: ier must change from 99 to 0, while a and y must
// keep theirs.
TEST(Packed, EmptyMatrixIsANoOp) {
    double a[1] = {7.0};
    double x[1] = {3.0};
    double y[1] = {5.0};
    int ier = 99;
    EXPECT_EQ(FACTOR_PACKED(a, 0, &kEps, &ier), 0);
    EXPECT_EQ(ier, 0);
    ier = 99;
    EXPECT_EQ(INVERT_PACKED(a, 0, &kEps, &ier), 0);
    EXPECT_EQ(ier, 0);
    MULT_PACKED(a, x, y, 0);
    EXPECT_EQ(a[0], 7.0);
    EXPECT_EQ(y[0], 5.0);
}

TEST(Packed, NegativeOrderFails) {
    double a[1] = {4.0};
    int ier = 0;
    EXPECT_EQ(FACTOR_PACKED(a, -1, &kEps, &ier), -1);
    EXPECT_EQ(ier, -1);
    ier = 0;
    EXPECT_EQ(INVERT_PACKED(a, -1, &kEps, &ier), -1);
    EXPECT_EQ(ier, -1);
}

TEST(Packed, OneByOne) {
    double a[1] = {4.0};
    int ier = 99;
    EXPECT_EQ(FACTOR_PACKED(a, 1, &kEps, &ier), 0);
    EXPECT_EQ(a[0], 2.0);
    // The factor has replaced the 4 by 2, so the input is set again before it is inverted.
    a[0] = 4.0;
    EXPECT_EQ(INVERT_PACKED(a, 1, &kEps, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(a[0], 0.25);
}

TEST(Packed, NotPositiveDefiniteFails) {
    const std::vector<std::vector<double>> cases[] = {
        {{0.0}},
        {{-1.0}},
        {{1, 2}, {2, 1}},
        {{4, 2, 0}, {2, 1, 0}, {0, 0, 1}}, // singular: radicand exactly 0 at step 1
    };
    // For {{1, 2}, {2, 1}} the first column of the factor is 1, 2, and the next radicand is 1 - 2²
    // = -3. In the last case the column is 2, 1, 0 and the radicand is 1 - 1² = 0, which must fail
    // as a negative one does.
    for (const auto& s : cases) {
        const int n = static_cast<int>(s.size());
        std::vector<double> a = Pack(s);
        int ier = 0;
        EXPECT_EQ(FACTOR_PACKED(a.data(), n, &kEps, &ier), -1) << "n = " << n;
        EXPECT_EQ(ier, -1);
        a = Pack(s);
        ier = 0;
        EXPECT_EQ(INVERT_PACKED(a.data(), n, &kEps, &ier), -1) << "n = " << n;
        EXPECT_EQ(ier, -1);
    }
}

TEST(Packed, LossOfSignificanceWarnsAndStillInverts) {
    // Radicand at step 1 is 1e-9, below |1e-7·(1 + 1e-9)|.
    const double d = 1 + 1e-9;
    std::vector<double> a = Pack({{1, 1}, {1, d}});
    int ier = 0;
    EXPECT_EQ(FACTOR_PACKED(a.data(), 2, &kEps, &ier), 1);
    EXPECT_EQ(ier, 1);

    a = Pack({{1, 1}, {1, d}});
    EXPECT_EQ(INVERT_PACKED(a.data(), 2, &kEps, &ier), 1);
    EXPECT_EQ(ier, 1);
    // Inverse of [[1, 1], [1, d]] is [[d, -1], [-1, 1]] / (d - 1).
    const double det = d - 1;
    // The inverse has entries near 1e9; multiplied by det they are of order one, so 1e-6 acts as a
    // relative bound. Taking det from the rounded d matters, because rounding 1 + 1e-9 alone can
    // shift the difference by about one part in 1e7.
    EXPECT_NEAR(a[0] * det, d, 1e-6);
    EXPECT_NEAR(a[1] * det, -1, 1e-6);
    EXPECT_NEAR(a[2] * det, 1, 1e-6);
}

TEST(Packed, ToleranceIsRelativeToTheStepsOwnDiagonal) {
    // The radicand at step 1 is measured against |eps·S[1][1]|, the input
    // diagonal of that step, not S[0][0] nor the radicand itself.
    const struct {
        const char* what;
        double s00, s10, s11;
        int ier;
    } cases[] = {
        {"radicand 5e-6 below 1e-7·100", 1, 10, 100 + 5e-6, 1},
        {"radicand 5e-7 above 1e-7·1, though below 1e-7·100", 100, 10, 1 + 5e-7, 0},
    };
    // In the first case the factor holds 10/1 = 10, so the radicand is 100 + 5e-6 - 100 = 5e-6,
    // under the limit of 1e-5. In the second it holds 10/10 = 1, leaving 5e-7, which is above the
    // limit of 1e-7.
    for (const auto& c : cases) {
        std::vector<double> a = {c.s00, c.s10, c.s11};
        int ier = 99;
        EXPECT_EQ(FACTOR_PACKED(a.data(), 2, &kEps, &ier), c.ier) << c.what;
        EXPECT_EQ(ier, c.ier) << c.what;
    }
}

TEST(Packed, OnlyTheFirstLossIsRecorded) {
    // Steps 1 and 2 both lose significance; ier names step 1.
    const double e = 1e-9;
    // Step 1 leaves the radicand 1e-9. Entry (2,1) of the factor then becomes (1 - 1·1)/l11 = 0,
    // so step 2 is left with 1e-9 as well. A code that followed the last loss would be 2.
    std::vector<double> a = Pack({{1, 1, 1}, {1, 1 + e, 1}, {1, 1, 1 + e}});
    int ier = 0;
    EXPECT_EQ(FACTOR_PACKED(a.data(), 3, &kEps, &ier), 1);
}

TEST(Packed, FiveByFiveInverseAndProduct) {
    const int n = 5;
    std::vector<std::vector<double>> s(n, std::vector<double>(n));
    // The diagonal runs from 10 to 14 and no other entry exceeds 1/2, so the matrix is strongly
    // diagonally dominant and positive definite.
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < n; ++k)
            s[i][k] = i == k ? 10.0 + i : 1.0 / (1 + i + k);
    std::vector<double> a = Pack(s);
    const std::vector<double> packed = a;

    // Factor first: L·Lᵀ gives S back.
    std::vector<double> l = a;
    int ier = 99;
    ASSERT_EQ(FACTOR_PACKED(l.data(), n, &kEps, &ier), 0);
    for (int i = 0; i < n; ++i)
        for (int k = 0; k <= i; ++k) {
            double sum = 0;
            // The sum may stop at k because row k of the factor is zero beyond its diagonal.
            for (int t = 0; t <= k; ++t)
                sum += l[zolv::PackedPos(i, t)] * l[zolv::PackedPos(k, t)];
            EXPECT_NEAR(sum, s[i][k], 1e-13);
        }

    ASSERT_EQ(INVERT_PACKED(a.data(), n, &kEps, &ier), 0);
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < n; ++k) {
            double sum = 0;
            for (int t = 0; t < n; ++t)
                sum += s[i][t] * Unpacked(a, t, k);
            EXPECT_NEAR(sum, i == k ? 1.0 : 0.0, 1e-14) << i << "," << k;
        }

    const double x[n] = {1.0, -2.0, 0.5, 3.0, -1.5};
    double y[n];
    MULT_PACKED(packed.data(), x, y, n);
    for (int i = 0; i < n; ++i) {
        double dense = 0;
        for (int k = 0; k < n; ++k)
            dense += s[i][k] * x[k];
        EXPECT_NEAR(y[i], dense, 1e-13);
    }
}

} // namespace

namespace {

// The kernels' sums one chain at a time, in the order that defines them: the
// kernels may run several chains side by side but must give these bits.
void FactorOneChain(std::vector<double>& a, int n) {
    a[0] = std::sqrt(a[0]);
    for (int j = 1; j < n; ++j)
        a[zolv::PackedPos(j, 0)] /= a[0];
    for (int k = 1; k < n; ++k) {
        // The products are summed from zero and subtracted once. Subtracting them one by one would
        // round differently and break the bitwise comparison.
        double sum = 0;
        for (int l = 0; l < k; ++l)
            sum += a[zolv::PackedPos(k, l)] * a[zolv::PackedPos(k, l)];
        const double lkk = std::sqrt(a[zolv::PackedPos(k, k)] - sum);
        a[zolv::PackedPos(k, k)] = lkk;
        for (int j = k + 1; j < n; ++j) {
            double t = 0;
            for (int l = 0; l < k; ++l)
                t += a[zolv::PackedPos(j, l)] * a[zolv::PackedPos(k, l)];
            // This has to stay a division, since multiplying by a reciprocal of lkk may differ in
            // the last bit.
            a[zolv::PackedPos(j, k)] = (a[zolv::PackedPos(j, k)] - t) / lkk;
        }
    }
}

// Works in place in three stages: factor S = L·Lᵀ, replace L by its inverse M, then form MᵀM. For
// S = [[4, 2], [2, 2]] the packed values go from 2, 1, 1 (L) to 0.5, -0.5, 1 (M) and end as 0.5,
// -0.5, 1, the inverse of S.
void InvertOneChain(std::vector<double>& a, int n) {
    FactorOneChain(a, n);
    // Columns run backwards because column k needs the columns to its right already inverted.
    // Within a column j also falls: entry (j, k) reads L at rows k+1 to j, so the rows above it
    // must not be overwritten yet.
    for (int k = n - 1; k >= 0; --k) {
        const double mkk = 1.0 / a[zolv::PackedPos(k, k)];
        for (int j = n - 1; j > k; --j) {
            double s = 0;
            for (int t = k + 1; t <= j; ++t)
                s += a[zolv::PackedPos(j, t)] * a[zolv::PackedPos(t, k)];
            a[zolv::PackedPos(j, k)] = -mkk * s;
        }
        a[zolv::PackedPos(k, k)] = mkk;
    }
    // Entry (k, i) needs only rows k and below of columns i and k. With i and k both rising, each
    // result lands where no later sum reads M.
    for (int i = 0; i < n; ++i)
        for (int k = i; k < n; ++k) {
            double s = 0;
            for (int t = k; t < n; ++t)
                s += a[zolv::PackedPos(t, i)] * a[zolv::PackedPos(t, k)];
            a[zolv::PackedPos(k, i)] = s;
        }
}

// Orders up to the program's 40 components, through the general loops and
// the unrolled ones; Gram matrices with exact zeros, whose products are
// signed zeros.
TEST(Packed, KernelsGiveTheBitsOfOneChainPerSum) {
    std::mt19937 rng(41);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int n = 1; n <= 40; ++n) {
        for (int rep = 0; rep < 6; ++rep) {
            std::vector<double> g(static_cast<std::size_t>(n) * n);
            for (double& x : g)
                x = rng() % 3 == 0 ? (rng() % 2 == 0 ? 0.0 : -0.0) : u(rng);
            for (int i = 0; i < n; ++i)
                g[static_cast<std::size_t>(i) * n + i] = 2 + u(rng); // positive definite
            // Blocks of three: the factor and the inverse hold exact zeros
            // across the blocks, which only signed zeros reach.
            if (rep % 2 == 1)
                for (int i = 0; i < n; ++i)
                    for (int t = 0; t < n; ++t)
                        if (i / 3 != t / 3)
                            g[static_cast<std::size_t>(i) * n + t] = 0;
            std::vector<double> s(static_cast<std::size_t>(n) * (n + 1) / 2);
            for (int i = 0; i < n; ++i)
                for (int k = 0; k <= i; ++k) {
                    double sum = 0;
                    for (int t = 0; t < n; ++t)
                        sum += g[static_cast<std::size_t>(i) * n + t] *
                               g[static_cast<std::size_t>(k) * n + t];
                    s[zolv::PackedPos(i, k)] = sum;
                }
            std::vector<double> factor = s, inverse = s;
            FactorOneChain(factor, n);
            InvertOneChain(inverse, n);
            // The list is evaluated once before the loop, so its second value is the original
            // limit even though the body changes the global. With 0 the general loops do the work.
            for (const int nUnrollMax : {0, zolv::g_nUnrollMax}) {
                const int nSaved = zolv::g_nUnrollMax;
                zolv::g_nUnrollMax = nUnrollMax;
                std::vector<double> f = s, v = s;
                int ier = 0;
                // Code 1 is accepted, because a random matrix may lose significance; only a
                // failure counts against the kernel.
                EXPECT_GE(FACTOR_PACKED(f.data(), n, &kEps, &ier), 0) << n;
                EXPECT_GE(INVERT_PACKED(v.data(), n, &kEps, &ier), 0) << n;
                zolv::g_nUnrollMax = nSaved;
                // Comparing bytes also catches a zero of the wrong sign, which == would treat as
                // equal.
                EXPECT_EQ(std::memcmp(f.data(), factor.data(), sizeof(double) * f.size()), 0)
                    << n << " unrolled up to " << nUnrollMax;
                EXPECT_EQ(std::memcmp(v.data(), inverse.data(), sizeof(double) * v.size()), 0)
                    << n << " unrolled up to " << nUnrollMax;
            }
        }
    }
}

} // namespace

namespace {

// The Newton step gives the bits and the code of the inverse and the product
// made one after the other, at every order and through the unrolled bodies,
// and leaves the step alone where the matrix is not positive definite.
TEST(Packed, StepIsTheInverseAndTheProduct) {
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int n = 0; n <= 8; ++n) {
        for (int rep = 0; rep < 20; ++rep) {
            const std::size_t nPacked = static_cast<std::size_t>(n) * (n + 1) / 2;
            std::vector<double> s(nPacked), x(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i)
                for (int k = 0; k <= i; ++k)
                    s[zolv::PackedPos(i, k)] = i == k ? (rep % 7 == 3 ? -1.0 : 3 + u(rng)) : u(rng);
            if (rep % 5 == 1 && n > 1) // significance lost at the last step
                s[zolv::PackedPos(n - 1, n - 1)] = 1e-9;
            for (double& v : x)
                v = u(rng);
            // On failure product keeps its 7.0 entries. As y starts from the same value, the
            // comparison at the end then proves that the step did not write to y.
            std::vector<double> inverse = s, product(static_cast<std::size_t>(n), 7.0);
            int ierRef = 0;
            if (INVERT_PACKED(inverse.data(), n, &kEps, &ierRef) != -1)
                MULT_PACKED(inverse.data(), x.data(), product.data(), n);
            for (const int nUnrollMax : {0, zolv::g_nUnrollMax}) {
                const int nSaved = zolv::g_nUnrollMax;
                zolv::g_nUnrollMax = nUnrollMax;
                std::vector<double> a = s, y(static_cast<std::size_t>(n), 7.0);
                // A value that no expected code equals, so a call that forgets to set ier is
                // noticed.
                int ier = 12345;
                const int nCode = zolv::STEP_PACKED(a.data(), x.data(), y.data(), n, &kEps, &ier);
                zolv::g_nUnrollMax = nSaved;
                EXPECT_EQ(nCode, ierRef) << n;
                EXPECT_EQ(ier, ierRef) << n;
                if (n == 0)
                    continue; // nothing to compare, and no arrays to hand memcmp
                // After a failure the contents of the matrix are left open; only the code and y
                // are checked.
                if (ierRef != -1) {
                    EXPECT_EQ(std::memcmp(a.data(), inverse.data(), sizeof(double) * nPacked), 0)
                        << n;
                }
                EXPECT_EQ(std::memcmp(y.data(), product.data(), sizeof(double) * y.size()), 0)
                    << n;
            }
        }
    }
}

} // namespace
