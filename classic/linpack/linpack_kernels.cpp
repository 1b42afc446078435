// The Linpack routines in their rolled form. Every floating-point operation is done in the
// order written: the residual figures printed by the benchmark depend on it.
#include "linpack_kernels.h"

#include <cmath>

void matgen(double* a, int lda, int n, double* b, double& norm)
{
    // 3125 * init stays below 2^31 because init stays below 65536.
    int init = 1325;
    norm = 0.0;
    for (int j = 0; j < n; j++) {
        for (int i = 0; i < n; i++) {
            init = 3125 * init % 65536;
            // A multiple of 2^-14 in -2.0 to 1.99993896484375, so the row sums are exact.
            a[lda * j + i] = (init - 32768.0) * 0.00006103515625;
            if (a[lda * j + i] > norm) {
                norm = a[lda * j + i];
            }
        }
    }
    for (int i = 0; i < n; i++) {
        b[i] = 0.0;
    }
    for (int j = 0; j < n; j++) {
        for (int i = 0; i < n; i++) {
            b[i] = b[i] + a[lda * j + i];
        }
    }
}

void dgefa(double* a, int lda, int n, int* ipvt, int& info)
{
    info = 0;
    for (int k = 0; k < n - 1; k++) {
        double* col_k = &a[lda * k];

        int l = idamax(n - k, &col_k[k], 1) + k;
        ipvt[k] = l;

        // All candidates zero: the step leaves its columns as they are.
        if (col_k[l] == 0.0) {
            info = k;
            continue;
        }

        if (l != k) {
            double t = col_k[l];
            col_k[l] = col_k[k];
            col_k[k] = t;
        }

        // The negated multipliers replace the column below the diagonal.
        double t = -1.0 / col_k[k];
        dscal(n - k - 1, t, &col_k[k + 1], 1);

        // Row exchange and elimination, one column at a time.
        for (int j = k + 1; j < n; j++) {
            double* col_j = &a[lda * j];
            t = col_j[l];
            if (l != k) {
                col_j[l] = col_j[k];
                col_j[k] = t;
            }
            daxpy(n - k - 1, t, &col_k[k + 1], 1, &col_j[k + 1], 1);
        }
    }
    // An empty matrix has no last pivot to record.
    if (n < 1) {
        return;
    }
    ipvt[n - 1] = n - 1;
    if (a[lda * (n - 1) + n - 1] == 0.0) {
        info = n - 1;
    }
}

void dgesl(const double* a, int lda, int n, const int* ipvt, double* b, int job)
{
    if (job == 0) {
        // Forward elimination: b = L^-1 P b, with the exchanges dgefa recorded.
        for (int k = 0; k < n - 1; k++) {
            int l = ipvt[k];
            double t = b[l];
            if (l != k) {
                b[l] = b[k];
                b[k] = t;
            }
            daxpy(n - k - 1, t, &a[lda * k + k + 1], 1, &b[k + 1], 1);
        }
        // Back substitution with U.
        for (int k = n - 1; k >= 0; k--) {
            b[k] = b[k] / a[lda * k + k];
            double t = -b[k];
            daxpy(k, t, &a[lda * k], 1, &b[0], 1);
        }
        return;
    }

    // Transposed system: first trans(U) y = b, then x = trans(L) y with the exchanges undone.
    for (int k = 0; k < n; k++) {
        double t = ddot(k, &a[lda * k], 1, &b[0], 1);
        b[k] = (b[k] - t) / a[lda * k + k];
    }
    for (int k = n - 2; k >= 0; k--) {
        b[k] = b[k] + ddot(n - k - 1, &a[lda * k + k + 1], 1, &b[k + 1], 1);
        int l = ipvt[k];
        if (l != k) {
            double t = b[l];
            b[l] = b[k];
            b[k] = t;
        }
    }
}

void daxpy(int n, double da, const double* dx, int incx, double* dy, int incy)
{
    if (n <= 0 || da == 0.0) {
        return;
    }
    if (incx == 1 && incy == 1) {
        for (int i = 0; i < n; i++) {
            dy[i] = da * dx[i] + dy[i];
        }
        return;
    }
    // Other increments: a negative one walks its vector from the far end.
    int ix = incx < 0 ? (1 - n) * incx : 0;
    int iy = incy < 0 ? (1 - n) * incy : 0;
    for (int i = 0; i < n; i++) {
        dy[iy] = da * dx[ix] + dy[iy];
        ix += incx;
        iy += incy;
    }
}

double ddot(int n, const double* dx, int incx, const double* dy, int incy)
{
    double dtemp = 0.0;
    if (n <= 0) {
        return dtemp;
    }
    if (incx == 1 && incy == 1) {
        for (int i = 0; i < n; i++) {
            dtemp = dtemp + dx[i] * dy[i];
        }
        return dtemp;
    }
    int ix = incx < 0 ? (1 - n) * incx : 0;
    int iy = incy < 0 ? (1 - n) * incy : 0;
    for (int i = 0; i < n; i++) {
        dtemp = dtemp + dx[ix] * dy[iy];
        ix += incx;
        iy += incy;
    }
    return dtemp;
}

void dscal(int n, double da, double* dx, int incx)
{
    // A non-positive increment names no vector.
    if (n <= 0 || incx <= 0) {
        return;
    }
    for (int i = 0; i < n; i++) {
        dx[i * incx] = da * dx[i * incx];
    }
}

int idamax(int n, const double* dx, int incx)
{
    if (n < 1 || incx <= 0) {
        return -1;
    }
    if (n == 1) {
        return 0;
    }
    // Only a strictly greater magnitude moves the index, so ties keep the earliest.
    int itemp = 0;
    double dmax = std::fabs(dx[0]);
    for (int i = 1; i < n; i++) {
        if (std::fabs(dx[i * incx]) > dmax) {
            itemp = i;
            dmax = std::fabs(dx[i * incx]);
        }
    }
    return itemp;
}

double machine_epsilon(double x)
{
    // volatile keeps the estimate a run-time computation, as the published routine meant it.
    volatile double a = 4.0 / 3.0;
    volatile double b = 0.0;
    volatile double s = 0.0;
    double eps = 0.0;
    while (eps == 0.0) {
        b = a - 1.0;
        s = b + b + b;
        eps = std::fabs(s - 1.0);
    }
    return eps * std::fabs(x);
}

namespace
{

// y[i] = y[i] + x[c] * m(i, c) over the columns first to first + count - 1, added in
// increasing column order and stored back once per row.
void add_column_group(int rows, double* y, int first, int count, int ldm, const double* x, const double* m)
{
    for (int i = 0; i < rows; i++) {
        double sum = y[i];
        for (int c = first; c < first + count; c++) {
            sum = sum + x[c] * m[ldm * c + i];
        }
        y[i] = sum;
    }
}

} // namespace

void matvec_accumulate(int rows, double* y, int cols, int ldm, const double* x, const double* m)
{
    // Groups of 1, 2, 4 and 8 columns take the remainder, then groups of sixteen.
    int r = cols % 2;
    if (r >= 1) {
        add_column_group(rows, y, r - 1, 1, ldm, x, m);
    }
    r = cols % 4;
    if (r >= 2) {
        add_column_group(rows, y, r - 2, 2, ldm, x, m);
    }
    r = cols % 8;
    if (r >= 4) {
        add_column_group(rows, y, r - 4, 4, ldm, x, m);
    }
    r = cols % 16;
    if (r >= 8) {
        add_column_group(rows, y, r - 8, 8, ldm, x, m);
    }
    for (int j = cols % 16 + 15; j < cols; j += 16) {
        add_column_group(rows, y, j - 15, 16, ldm, x, m);
    }
}
