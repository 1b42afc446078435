// The Linpack routines against their known values, built with each program's flags.
#include "linpack_kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{

constexpr int N = 100;

TEST(Matgen, KnownElementsNormAndRowSums)
{
    std::vector<double> a(201 * N);
    std::vector<double> b(N);
    double norm = -1.0;
    matgen(a.data(), 201, N, b.data(), norm);
    EXPECT_EQ(a[0], -1.27630615234375);
    EXPECT_EQ(a[1], -0.45672607421875);
    EXPECT_EQ(a[2], 0.73101806640625);
    EXPECT_EQ(norm, 1.99859619140625);
    EXPECT_EQ(b[0], -14.175537109375);
    EXPECT_EQ(b[99], 15.218017578125);

    // The generator starts again at every call, and the leading dimension only spaces the columns.
    std::vector<double> aa(200 * N);
    std::vector<double> bb(N);
    double norm2 = 0.0;
    matgen(aa.data(), 200, N, bb.data(), norm2);
    matgen(aa.data(), 200, N, bb.data(), norm2);
    for (int j = 0; j < N; j++) {
        for (int i = 0; i < N; i++) {
            ASSERT_EQ(aa[200 * j + i], a[201 * j + i]) << i << "," << j;
        }
    }
    EXPECT_EQ(bb, b);
    EXPECT_EQ(norm2, norm);
}

TEST(MachineEpsilon, UnitRoundOffTimesMagnitude)
{
    struct {
        double x;
        double expected;
    } cases[] = {{1.0, 2.220446049250313e-16}, {-2.0, 0x1p-51}, {0.0, 0.0}};
    for (const auto& c : cases) {
        EXPECT_EQ(machine_epsilon(c.x), c.expected) << c.x;
    }
}

TEST(Idamax, FirstLargestMagnitude)
{
    struct {
        std::vector<double> dx;
        int incx;
        int expected;
    } cases[] = {
        {{3, -5, 5}, 1, 1},      // a tie keeps the earliest index
        {{}, 1, -1},             // empty vector
        {{-9}, 1, 0},            // one element
        {{-7, 2, 7, 6.5}, 1, 0}, // magnitude, not value
        {{0, 0, 0}, 1, 0},
        {{1, -8, -4, 9, 3}, 2, 1}, // every other element: 1, -4, 3
    };
    for (const auto& c : cases) {
        int n = c.incx == 1 ? static_cast<int>(c.dx.size()) : static_cast<int>(c.dx.size() + 1) / c.incx;
        EXPECT_EQ(idamax(n, c.dx.data(), c.incx), c.expected) << c.dx.size();
    }
}

TEST(Daxpy, AddsAScaledVectorOrLeavesItAlone)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct {
        int n;
        double da;
        std::vector<double> dx;
        int incx;
        std::vector<double> dy;
        int incy;
        std::vector<double> expected;
    } cases[] = {
        {3, 2.0, {1, 2, 3}, 1, {10, 20, 30}, 1, {12, 24, 36}},
        {3, 0.0, {nan, 1, 1}, 1, {1, 2, 3}, 1, {1, 2, 3}},  // da = 0 does not touch dy
        {3, -0.0, {nan, 1, 1}, 1, {1, 2, 3}, 1, {1, 2, 3}}, // nor does -0
        {0, 2.0, {1}, 1, {5}, 1, {5}},
        {-1, 2.0, {1}, 1, {5}, 1, {5}},
        {2, 1.0, {1, 0, 2}, 2, {10, 20}, 1, {11, 22}},
        {2, 1.0, {1, 2}, 1, {10, 20}, -1, {12, 21}}, // a negative increment starts at the far end
    };
    for (const auto& c : cases) {
        std::vector<double> dy = c.dy;
        daxpy(c.n, c.da, c.dx.data(), c.incx, dy.data(), c.incy);
        EXPECT_EQ(dy, c.expected) << c.n << " " << c.da;
    }
}

TEST(DdotAndDscal, InOrderAndEmpty)
{
    // Summed left to right from 0.0: the 1.0 is lost against 1e16 before -1e16 arrives.
    double dx[] = {1e16, 1.0, -1e16};
    double ones[] = {1.0, 1.0, 1.0};
    EXPECT_EQ(ddot(3, dx, 1, ones, 1), 0.0);
    EXPECT_EQ(ddot(0, dx, 1, ones, 1), 0.0);
    EXPECT_EQ(ddot(2, dx, 2, ones, 1), 0.0);

    double v[] = {1.0, -2.0, 4.0};
    dscal(0, 3.0, v, 1);
    EXPECT_EQ(v[0], 1.0);
    dscal(2, -0.5, v, 1);
    EXPECT_EQ(v[0], -0.5);
    EXPECT_EQ(v[1], 1.0);
    EXPECT_EQ(v[2], 4.0);
}

// Column-major small matrices: columns listed one after the other.
TEST(Dgefa, ZeroPivotsAreReportedAndSkipped)
{
    struct {
        const char* name;
        int n;
        std::vector<double> a;
        std::vector<double> factors;
        std::vector<int> ipvt;
        int info;
    } cases[] = {
        // Step 1 finds only zeros below the diagonal of column 1: columns 1 and 2 keep what
        // step 0 left, and step 2 still records its pivot.
        {"middle", 3, {2, 4, 2, 1, 2, 1, 1, 3, 5}, {4, -0.5, -0.5, 2, 0, 0, 3, -0.5, 3.5}, {1, 1, 2}, 1},
        {"last", 2, {1, 2, 2, 4}, {2, -0.5, 4, 0}, {1, 1}, 1},
        {"regular", 2, {1, 3, 2, 4}, {3, -1.0 / 3.0, 4, 2 - 4.0 / 3.0}, {1, 1}, 0},
        {"one zero element", 1, {0}, {0}, {0}, 0},
    };
    for (const auto& c : cases) {
        std::vector<double> a = c.a;
        std::vector<int> ipvt(c.n, -7);
        int info = -7;
        dgefa(a.data(), c.n, c.n, ipvt.data(), info);
        EXPECT_EQ(a, c.factors) << c.name;
        EXPECT_EQ(ipvt, c.ipvt) << c.name;
        EXPECT_EQ(info, c.info) << c.name;
    }
}

TEST(Dgesl, SolvesBothSystemsOfOrder100)
{
    // b holds the row sums (job 0) or the column sums (transposed solve): x is all ones.
    for (int job : {0, 1}) {
        std::vector<double> a(201 * N);
        std::vector<double> b(N);
        std::vector<int> ipvt(N);
        double norm = 0.0;
        matgen(a.data(), 201, N, b.data(), norm);
        if (job != 0) {
            for (int j = 0; j < N; j++) {
                b[j] = 0.0;
                for (int i = 0; i < N; i++) {
                    b[j] += a[201 * j + i];
                }
            }
        }
        int info = -1;
        dgefa(a.data(), 201, N, ipvt.data(), info);
        EXPECT_EQ(info, 0);
        dgesl(a.data(), 201, N, ipvt.data(), b.data(), job);
        for (int i = 0; i < N; i++) {
            ASSERT_NEAR(b[i], 1.0, 1e-12) << "job " << job << " x[" << i << "]";
        }
    }
}

TEST(MatvecAccumulate, EveryColumnOnceInColumnOrder)
{
    // Products of very different sizes, so that a lost, repeated or reordered column shows
    // in the rounded sums; the rows past `rows` are NaN, so a wrong leading dimension shows too.
    const int rows = 5;
    const int ldm = 8;
    for (int cols : {1, 2, 3, 4, 7, 8, 15, 16, 17, 31, 100}) {
        std::vector<double> m(ldm * cols, std::numeric_limits<double>::quiet_NaN());
        std::vector<double> x(cols);
        for (int c = 0; c < cols; c++) {
            x[c] = (c % 2 == 0 ? 1.0 : -1.0) * (1.0 + c / 7.0) * (c % 5 == 0 ? 1e15 : 1.0);
            for (int i = 0; i < rows; i++) {
                m[ldm * c + i] = 1.0 + (i + 2.0 * c) / 13.0;
            }
        }
        std::vector<double> y(rows);
        std::vector<double> expected(rows);
        for (int i = 0; i < rows; i++) {
            y[i] = expected[i] = 0.1 * (i + 1);
            for (int c = 0; c < cols; c++) {
                expected[i] = expected[i] + x[c] * m[ldm * c + i];
            }
        }
        matvec_accumulate(rows, y.data(), cols, ldm, x.data(), m.data());
        EXPECT_EQ(y, expected) << cols << " columns";
    }
}

} // namespace
