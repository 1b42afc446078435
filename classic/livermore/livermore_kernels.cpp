// The 24 Livermore kernels in their plain loop forms: the measured work of the benchmark.
// Each kernel: start_kernel, its set-up once, then passes of its body, each ended by
// finish_pass, until the bookkeeping says the kernel's last repetition is over.
#include "livermore.h"
#include "livermore_data.h"

#include <cmath>
#include <emmintrin.h>

#if defined(LIVERMORE_OPTIMISED_FORMS)
#include "livermore_x87.h"
#endif

using namespace kernel_names;

namespace
{

// Truncation to a 32-bit integer as the processor does it: a value outside the range gives
// -2147483648 (kernel 13's coordinates grow that far in long calibration rounds).
inline int truncate_to_int32(double value)
{
    // An ordinary cast of an out-of-range double to int is undefined in C++, so the intrinsic
    // supplies the fixed result. In range it drops the fraction towards zero, so -1.5 gives -1.
    // The out-of-range value masked with 63 is 0, which keeps kernel 13's table indices valid.
    return _mm_cvttsd_si32(_mm_set_sd(value));
}

// The exponential used by kernel 22, chosen at compile time. The two forms may differ in the last
// bits, and the x87 result is narrowed to double before the caller subtracts 1.
inline double planck_exp(double value)
{
#if defined(LIVERMORE_OPTIMISED_FORMS)
    return static_cast<double>(x87_exp(value));
#else
    return std::exp(value);
#endif
}

} // namespace

// Runs the kernels in ascending order on the shared block and scalars. No body writes passes_done
// or passes_per_repeat, so each do loop relies on finish_pass to end it. Several kernels overwrite
// shared scalars such as q, r, s and t, so a value left by one kernel is not a constant for the
// next.
void run_kernels()
{
    // Read again after each start_kernel call, because the span belongs to the kernel just
    // started.
    int n;
    // Clears only the row of the current part; the checksums of other parts stay as they are.
    for (int k = 0; k < KERNEL_ENTRIES; ++k) {
        kernel_checksum[current_part][k] = 0.0;
    }

    /* --- kernel 1: hydro fragment --- */
    start_kernel(1);
    n = current_span;
    do {
        for (int k = 0; k < n; ++k) {
            // Reads z up to index n + 10, so a span of 1001 reaches z[1011], which lies in g.
            x[k] = q + y[k] * (r * z[k + 10] + t * z[k + 11]);
        }
        finish_pass(1);
    } while (passes_done < passes_per_repeat);

    /* --- kernel 2: incomplete Cholesky conjugate gradient excerpt --- */
    start_kernel(2);
    n = current_span;
    do {
        // Each round reads one stretch of x and writes a stretch half as long right behind it.
        // With n = 8 the first round reads around k = 1, 3, 5, 7 and writes x[9] to x[12], the
        // next writes x[13] and x[14], and the last writes x[15]. The rounds must stay in order,
        // since each reads what the one before wrote.
        int ii = n;
        int ipntp = 0;
        do {
            const int ipnt = ipntp;
            ipntp = ipntp + ii;
            ii = ii / 2;
            int i = ipntp;
            for (int k = ipnt + 1; k < ipntp; k = k + 2) {
                // Incremented before use, so the first write of a round goes to ipntp + 1 and
                // x[ipntp] keeps its old value.
                i = i + 1;
                x[i] = (x[k] - v[k] * x[k - 1]) - v[k + 1] * x[k + 1];
            }
        } while (ii > 0);
        finish_pass(2);
    } while (passes_done < passes_per_repeat);

    /* --- kernel 3: inner product --- */
    start_kernel(3);
    n = current_span;
    do {
        // q is the shared scalar, not a local, so the sum replaces the coefficient that kernels 1
        // and 7 read. Clearing it here makes each pass a fresh sum.
        q = 0.0;
        for (int k = 0; k < n; ++k) {
            q = z[k] * x[k] + q;
        }
        finish_pass(3);
    } while (passes_done < passes_per_repeat);

    /* --- kernel 4: banded linear equations --- */
    start_kernel(4);
    n = current_span;
    {
        // m is 497, so k takes the values 6, 503 and 1000, and lw starts at 0, 497 and 994.
        const int m = (1001 - 7) / 2;
        do {
            for (int k = 6; k < 1001; k = k + m) {
                int lw = k - 6;
                // The sum is held in temp because lw reaches k - 1 on the sixth step, where the
                // old x[k - 1] must still be read.
                double temp = x[k - 1];
                for (int j = 4; j < n; j = j + 5) {
                    temp = temp - x[lw] * y[j];
                    lw = lw + 1;
                }
                x[k - 1] = y[4] * temp;
            }
            finish_pass(4);
        } while (passes_done < passes_per_repeat);
    }

    /* --- kernel 5: tri-diagonal elimination, below diagonal --- */
    start_kernel(5);
    n = current_span;
    do {
        for (int i = 1; i < n; ++i) {
            // Uses the x[i - 1] written one step earlier, so the iterations cannot be reordered or
            // run side by side.
            x[i] = z[i] * (y[i] - x[i - 1]);
        }
        finish_pass(5);
    } while (passes_done < passes_per_repeat);

    /* --- kernel 6: general linear recurrence equations --- */
    start_kernel(6);
    n = current_span;
    do {
        for (int i = 1; i < n; ++i) {
            w[i] = 0.01;
            for (int k = 0; k < i; ++k) {
                // Needs every earlier w: as k rises from 0 to i - 1, the index of w falls from i -
                // 1 to 0. w[0] is never written here and seeds the recurrence.
                w[i] = b[k][i] * w[(i - k) - 1] + w[i];
            }
        }
        finish_pass(6);
    } while (passes_done < passes_per_repeat);

    /* --- kernel 7: equation of state fragment --- */
    start_kernel(7);
    n = current_span;
    do {
        for (int k = 0; k < n; ++k) {
            // Looks ahead as far as u[k + 6], so u must be readable for six elements past the
            // span. x is a separate region from u, y and z, and no step depends on an earlier one.
            x[k] = u[k] + r * (z[k] + r * y[k]) +
                   t * (u[k + 3] + r * (u[k + 2] + r * u[k + 1]) +
                        t * (u[k + 6] + q * (u[k + 5] + q * u[k + 4])));
        }
        finish_pass(7);
    } while (passes_done < passes_per_repeat);

    /* --- kernel 8: ADI integration --- */
    start_kernel(8);
    n = current_span;
    {
        // Plane 0 is only read and plane 1 only written, so a further pass on unchanged input
        // gives the same results.
        const int nl1 = 0;
        const int nl2 = 1;
        do {
            for (int kx = 1; kx < 3; ++kx) {
                for (int ky = 1; ky < n; ++ky) {
                    // The three differences are taken before any update because each of the
                    // updates below combines all of them.
                    du1[ky] = u1[nl1][ky + 1][kx] - u1[nl1][ky - 1][kx];
                    du2[ky] = u2[nl1][ky + 1][kx] - u2[nl1][ky - 1][kx];
                    du3[ky] = u3[nl1][ky + 1][kx] - u3[nl1][ky - 1][kx];
                    u1[nl2][ky][kx] =
                        u1[nl1][ky][kx] + a11 * du1[ky] + a12 * du2[ky] + a13 * du3[ky] +
                        sig * (u1[nl1][ky][kx + 1] - 2.0 * u1[nl1][ky][kx] + u1[nl1][ky][kx - 1]);
                    u2[nl2][ky][kx] =
                        u2[nl1][ky][kx] + a21 * du1[ky] + a22 * du2[ky] + a23 * du3[ky] +
                        sig * (u2[nl1][ky][kx + 1] - 2.0 * u2[nl1][ky][kx] + u2[nl1][ky][kx - 1]);
                    u3[nl2][ky][kx] =
                        u3[nl1][ky][kx] + a31 * du1[ky] + a32 * du2[ky] + a33 * du3[ky] +
                        sig * (u3[nl1][ky][kx + 1] - 2.0 * u3[nl1][ky][kx] + u3[nl1][ky][kx - 1]);
                }
            }
            finish_pass(8);
        } while (passes_done < passes_per_repeat);
    }

    /* --- kernel 9: integrate predictors --- */
    start_kernel(9);
    n = current_span;
    do {
        for (int i = 0; i < n; ++i) {
            // Only column 0 is written and it is not among the columns read, so the rows are
            // independent and repeated passes do not build on each other.
            px[i][0] = dm28 * px[i][12] + dm27 * px[i][11] + dm26 * px[i][10] + dm25 * px[i][9] +
                       dm24 * px[i][8] + dm23 * px[i][7] + dm22 * px[i][6] + c0 * (px[i][4] + px[i][5]) +
                       px[i][2];
        }
        finish_pass(9);
    } while (passes_done < passes_per_repeat);

    /* --- kernel 10: difference predictors --- */
    start_kernel(10);
    n = current_span;
    do {
        for (int i = 0; i < n; ++i) {
            // Columns 4 to 13 receive the new value and its successive differences against the old
            // columns. ar, br and cr take turns holding the latest difference, so each old column
            // is read before it is overwritten. With cx 10 and old columns 4 and 5 holding 7 and
            // 1, column 4 becomes 10, column 5 becomes 3, and the next difference is 2.
            double ar = cx[i][4];
            double br = ar - px[i][4];
            px[i][4] = ar;
            double cr = br - px[i][5];
            px[i][5] = br;
            ar = cr - px[i][6];
            px[i][6] = cr;
            br = ar - px[i][7];
            px[i][7] = ar;
            cr = br - px[i][8];
            px[i][8] = br;
            ar = cr - px[i][9];
            px[i][9] = cr;
            br = ar - px[i][10];
            px[i][10] = ar;
            cr = br - px[i][11];
            px[i][11] = br;
            px[i][13] = cr - px[i][12];
            px[i][12] = cr;
        }
        finish_pass(10);
    } while (passes_done < passes_per_repeat);

    /* --- kernel 11: first sum --- */
    start_kernel(11);
    n = current_span;
    do {
        x[0] = y[0];
        for (int k = 1; k < n; ++k) {
            // A running sum: y values 1, 2, 3 give 1, 3, 6. Each step needs the previous x, and
            // the order of additions fixes the rounding.
            x[k] = x[k - 1] + y[k];
        }
        finish_pass(11);
    } while (passes_done < passes_per_repeat);

    /* --- kernel 12: first difference --- */
    start_kernel(12);
    n = current_span;
    do {
        for (int k = 0; k < n; ++k) {
            // Reads y[n] on the last step, one element more than it writes.
            x[k] = y[k + 1] - y[k];
        }
        finish_pass(12);
    } while (passes_done < passes_per_repeat);

    /* --- kernel 13: 2-D particle in cell --- */
    start_kernel(13);
    n = current_span;
    do {
        for (int ip = 0; ip < n; ++ip) {
            int i1 = truncate_to_int32(p[ip][0]);
            int j1 = truncate_to_int32(p[ip][1]);
            // The mask wraps a coordinate onto the 64 by 64 grid, negative ones included: 65
            // becomes 1 and -1 becomes 63.
            i1 = i1 & 63;
            j1 = j1 & 63;
            // The tables change the velocity in columns 2 and 3 first, and the position then moves
            // by the updated velocity.
            p[ip][2] = p[ip][2] + b[j1][i1];
            p[ip][3] = p[ip][3] + c[j1][i1];
            p[ip][0] = p[ip][0] + p[ip][2];
            p[ip][1] = p[ip][1] + p[ip][3];
            int i2 = truncate_to_int32(p[ip][0]);
            int j2 = truncate_to_int32(p[ip][1]);
            // The range is now -1 to 62, so the offset of 32 below gives indices 31 to 94, inside
            // the 96 elements of e and f.
            i2 = (i2 & 63) - 1;
            j2 = (j2 & 63) - 1;
            // This shift comes after the cell was computed, so it moves the particle for the next
            // pass but not the cell counted below.
            p[ip][0] = p[ip][0] + y[i2 + 32];
            p[ip][1] = p[ip][1] + z[j2 + 32];
            // e and f are filled with 1, which undoes the subtraction above and brings the indices
            // of h back to 0 to 63.
            i2 = i2 + e[i2 + 32];
            j2 = j2 + f[j2 + 32];
            h[j2][i2] = h[j2][i2] + 1.0;
        }
        finish_pass(13);
    } while (passes_done < passes_per_repeat);

    /* --- kernel 14: 1-D particle in cell --- */
    start_kernel(14);
    n = current_span;
    do {
        for (int k = 0; k < n; ++k) {
            vx[k] = 0.0;
            xx[k] = 0.0;
            // grd was filled from ix, so this restores the same indices. They count from 1, hence
            // the - 1 in the lookups below.
            ix[k] = static_cast<int>(grd[k]);
            xi[k] = static_cast<double>(ix[k]);
            ex1[k] = ex[ix[k] - 1];
            dex1[k] = dex[ix[k] - 1];
        }
        for (int k = 0; k < n; ++k) {
            // With vx and xx just cleared, this amounts to ex1[k] - xi[k] * dex1[k].
            vx[k] = vx[k] + ex1[k] + (xx[k] - xi[k]) * dex1[k];
            xx[k] = xx[k] + vx[k] + flx;
            ir[k] = static_cast<int>(xx[k]);
            // The fraction must be taken before ir is masked. A position of 5.25 gives ir 5 and rx
            // 0.25; ir then becomes 6 and the position 6.25.
            rx[k] = xx[k] - ir[k];
            ir[k] = (ir[k] & 2047) + 1;
            xx[k] = rx[k] + ir[k];
        }
        for (int k = 0; k < n; ++k) {
            // Each particle shares a weight of 1 between two neighbouring cells: ir 6 with rx 0.25
            // adds 0.75 to rh[5] and 0.25 to rh[6]. Several particles may hit the same cell, so
            // these updates must accumulate one after another.
            rh[ir[k] - 1] = rh[ir[k] - 1] + (1.0 - rx[k]);
            rh[ir[k]] = rh[ir[k]] + rx[k];
        }
        finish_pass(14);
    } while (passes_done < passes_per_repeat);

    /* --- kernel 15: conditional grid sweep --- */
    start_kernel(15);
    n = current_span;
    do {
        const int ng = 7;
        const int nz = n;
        const double ar = 0.053;
        const double br = 0.073;
        for (int j = 1; j < ng; ++j) {
            for (int k = 1; k < nz; ++k) {
                // The last row has no row j + 1 to compare with, so vy is set to zero there and vs
                // is left untouched.
                if (j + 1 >= ng) {
                    vy[j][k] = 0.0;
                    continue;
                }
                if (vh[j + 1][k] > vh[j][k]) {
                    t = ar;
                } else {
                    t = br;
                }
                // Takes the side with the larger vf: s becomes that vf, and r the larger of the
                // two vh values on the same side. r, s and t are the shared scalars and keep their
                // last values after the kernel.
                if (vf[j][k] < vf[j][k - 1]) {
                    if (vh[j][k - 1] > vh[j + 1][k - 1]) {
                        r = vh[j][k - 1];
                    } else {
                        r = vh[j + 1][k - 1];
                    }
                    s = vf[j][k - 1];
                } else {
                    if (vh[j][k] > vh[j + 1][k]) {
                        r = vh[j][k];
                    } else {
                        r = vh[j + 1][k];
                    }
                    s = vf[j][k];
                }
                // With vg 3, r 4, t 0.053 and s 0.5 this gives 5 * 0.053 / 0.5 = 0.53.
                vy[j][k] = std::sqrt(vg[j][k] * vg[j][k] + r * r) * t / s;
                // The last column has no k + 1 neighbour for the vg comparison, so only vs is
                // zeroed; vy was already computed.
                if (k + 1 >= nz) {
                    vs[j][k] = 0.0;
                    continue;
                }
                // The same choice between rows j - 1 and j, except that here t follows the chosen
                // side instead of a separate comparison.
                if (vf[j][k] < vf[j - 1][k]) {
                    if (vg[j - 1][k] > vg[j - 1][k + 1]) {
                        r = vg[j - 1][k];
                    } else {
                        r = vg[j - 1][k + 1];
                    }
                    s = vf[j - 1][k];
                    t = br;
                } else {
                    if (vg[j][k] > vg[j][k + 1]) {
                        r = vg[j][k];
                    } else {
                        r = vg[j][k + 1];
                    }
                    s = vf[j][k];
                    t = ar;
                }
                vs[j][k] = std::sqrt(vh[j][k] * vh[j][k] + r * r) * t / s;
            }
        }
        finish_pass(15);
    } while (passes_done < passes_per_repeat);

    /* --- kernel 16: Monte Carlo search loop --- */
    start_kernel(16);
    n = current_span;
    {
        // ii and lb split the zone values below n into thirds. With n = 75, values under 25 are
        // compared with t, 25 to 49 with s, and 50 to 74 with r.
        const int ii = n / 3;
        const int lb = ii + ii;
        // Cleared once per start of the kernel, not per pass, so both counters accumulate over all
        // its passes.
        k16_steps = 0;
        k16_evals = 0;
        do {
            // k16_outer is the stage index m, k16_zone_value the zone value j5.
            k16_outer = 1;
            const int i1 = k16_outer;
            double tmp = 0.0;
        new_stage:
            // Each stage owns 2n entries of zone, read in pairs: the second of a pair is the zone
            // value and the first decides what the sign of tmp means. In stage 1 with k = 1, j4 is
            // 3, so the pair is zone[1] and zone[2].
            const int j2 = (n + n) * (k16_outer - 1) + 1;
            for (int k = 1; k <= n; ++k) {
                k16_steps = k16_steps + 1;
                const int j4 = j2 + k + k;
                k16_zone_value = zone[j4 - 1];
                const int j5 = k16_zone_value;
                if (j5 < n) {
                    if (j5 + lb < n) {
                        tmp = plan[j5 - 1] - t;
                    } else if (j5 + ii < n) {
                        tmp = plan[j5 - 1] - s;
                    } else {
                        tmp = plan[j5 - 1] - r;
                    }
                }
                // Reaching zone n ends the search; neither tmp nor the first entry of the pair is
                // looked at.
                if (j5 == n) {
                    goto pass_over;
                }
                if (j5 > n) {
                    k16_evals = k16_evals + 1;
                    tmp = d[j5 - 1] - ((t - d[j5 - 3]) * d[j5 - 2] * (t - d[j5 - 3]) +
                                       (s - d[j5 - 4]) * (s - d[j5 - 4]) + (r - d[j5 - 5]) * (r - d[j5 - 5]));
                }
                // A negative tmp with a positive first entry changes stage, and a positive tmp
                // with a positive entry goes on to the next k. A negative entry swaps the two, and
                // zero in either place ends the pass. The fill stores only positive entries.
                if (tmp < 0.0) {
                    if (zone[j4 - 2] < 0) {
                        continue;
                    }
                    if (zone[j4 - 2] == 0) {
                        goto pass_over;
                    }
                    goto stage_change;
                }
                if (tmp == 0.0) {
                    goto pass_over;
                }
                if (zone[j4 - 2] > 0) {
                    continue;
                }
                if (zone[j4 - 2] == 0) {
                    goto pass_over;
                }
                goto stage_change;
            }
            goto pass_over;
        stage_change:
            k16_outer = k16_outer + 1;
            // zone[0] is the number of stages, which the fill sets to 2. Stage 1 leads to 2, and 3
            // wraps back to 1, which equals i1 and ends the pass.
            if (k16_outer > zone[0]) {
                k16_outer = 1;
            }
            if (k16_outer != i1) {
                goto new_stage;
            }
        pass_over:
            finish_pass(16);
        } while (passes_done < passes_per_repeat);
    }

    /* --- kernel 17: implicit, conditional computation --- */
    start_kernel(17);
    n = current_span;
    do {
        // scale is one unit in the last place above the double nearest to 5/3.
        const double scale = 7505999378950828.0 / 4503599627370496.0;
        const int j = 0;
        const int ink = -1;
        // i runs down from n - 1 to 1. It is compared with 0 only after a decrement, so n must be
        // at least 2.
        int i = n - 1;
        double e3;
        double xnei;
        double xnc;
        xnm = 1.0 / 3.0;
        double e6 = 1.03 / 3.07;
        // The first element enters at the test, because step3 is only the fallback for an element
        // that fails it.
        goto step4;
    step3:
        e6 = xnm * vsp[i] + vstp[i];
        vxne[i] = e6;
        xnm = e6;
        ve3[i] = e6;
        i = i + ink;
        if (i == j) {
            goto pass_over17;
        }
    step4:
        e3 = xnm * vlr[i] + vlin[i];
        xnei = vxne[i];
        // Stores the e6 carried in from the element before, or the starting 1.03 / 3.07 for the
        // first one, before e6 is replaced.
        vxnd[i] = e6;
        xnc = scale * e3;
        if (xnm > xnc) {
            goto step3;
        }
        if (xnei > xnc) {
            goto step3;
        }
        ve3[i] = e3;
        // Extrapolates through e3: with xnm 0.3 and e3 0.2 the limit xnc is about 0.333, the test
        // passes, and the value carried on is 0.1.
        e6 = e3 + e3 - xnm;
        vxne[i] = e3 + e3 - xnei;
        xnm = e6;
        i = i + ink;
        if (i != j) {
            goto step4;
        }
    pass_over17:
        finish_pass(17);
    } while (passes_done < passes_per_repeat);

    /* --- kernel 18: 2-D explicit hydrodynamics fragment --- */
    start_kernel(18);
    n = current_span;
    do {
        t = 0.0037;
        s = 0.0041;
        const int kn = 6;
        const int jn = n;
        // The sweeps must stay separate: this one derives za and zb, the second uses them to
        // update zu and zv, and the third moves zr and zz. Moving points earlier would feed new
        // positions into neighbours that still need the old ones.
        for (int k = 1; k < kn; ++k) {
            for (int j = 1; j < jn; ++j) {
                za[k][j] = (zp[k + 1][j - 1] + zq[k + 1][j - 1] - zp[k][j - 1] - zq[k][j - 1]) *
                           (zr[k][j] + zr[k][j - 1]) / (zm[k][j - 1] + zm[k + 1][j - 1]);
                zb[k][j] = (zp[k][j - 1] + zq[k][j - 1] - zp[k][j] - zq[k][j]) * (zr[k][j] + zr[k - 1][j]) /
                           (zm[k][j] + zm[k][j - 1]);
            }
        }
        for (int k = 1; k < kn; ++k) {
            for (int j = 1; j < jn; ++j) {
                zu[k][j] =
                    zu[k][j] +
                    s * (za[k][j] * (zz[k][j] - zz[k][j + 1]) - za[k][j - 1] * (zz[k][j] - zz[k][j - 1]) -
                         zb[k][j] * (zz[k][j] - zz[k - 1][j]) + zb[k + 1][j] * (zz[k][j] - zz[k + 1][j]));
                zv[k][j] =
                    zv[k][j] +
                    s * (za[k][j] * (zr[k][j] - zr[k][j + 1]) - za[k][j - 1] * (zr[k][j] - zr[k][j - 1]) -
                         zb[k][j] * (zr[k][j] - zr[k - 1][j]) + zb[k + 1][j] * (zr[k][j] - zr[k + 1][j]));
            }
        }
        for (int k = 1; k < kn; ++k) {
            for (int j = 1; j < jn; ++j) {
                zr[k][j] = zr[k][j] + t * zu[k][j];
                zz[k][j] = zz[k][j] + t * zv[k][j];
            }
        }
        finish_pass(18);
    } while (passes_done < passes_per_repeat);

    /* --- kernel 19: general linear recurrence equations --- */
    start_kernel(19);
    n = current_span;
    {
        const int kb5i = 0;
        do {
            for (int k = 0; k < n; ++k) {
                b5[k + kb5i] = sa[k] + stb5 * sb[k];
                // stb5 carries the recurrence from element to element. With sa 1, sb 2 and stb5
                // 0.5, b5 becomes 2 and stb5 becomes 1.5.
                stb5 = b5[k + kb5i] - stb5;
            }
            // The return sweep goes from n - 1 down to 0, starting from the stb5 the forward sweep
            // left, and overwrites every b5 written there.
            for (int i = 1; i <= n; ++i) {
                const int k = n - i;
                b5[k + kb5i] = sa[k] + stb5 * sb[k];
                stb5 = b5[k + kb5i] - stb5;
            }
            finish_pass(19);
        } while (passes_done < passes_per_repeat);
    }

    /* --- kernel 20: discrete ordinates transport --- */
    start_kernel(20);
    n = current_span;
    do {
        for (int k = 0; k < n; ++k) {
            const double di = y[k] - g[k] / (xx[k] + dk);
            // Stays in force when di is zero, which avoids the division. Otherwise the quotient is
            // capped at t and then raised to at least s, so s wins if the two conflict.
            double dn = 0.2;
            if (di != 0.0) {
                dn = z[k] / di;
                if (t < dn) {
                    dn = t;
                }
                if (s > dn) {
                    dn = s;
                }
            }
            x[k] = ((w[k] + v[k] * dn) * xx[k] + u[k]) / (vx[k] + v[k] * dn);
            // Produces the xx that the next step reads, so the loop is sequential and writes one
            // element past the span, xx[n].
            xx[k + 1] = (x[k] - xx[k]) * dn + xx[k];
        }
        finish_pass(20);
    } while (passes_done < passes_per_repeat);

    /* --- kernel 21: matrix * matrix product --- */
    start_kernel(21);
    n = current_span;
    do {
        for (int k = 0; k < 25; ++k) {
            for (int i = 0; i < 25; ++i) {
                for (int j = 0; j < n; ++j) {
                    // Adds to px instead of replacing it, so products pile up from pass to pass
                    // until px is restored. Each element receives its terms in order of k, which
                    // fixes the rounding.
                    px[j][i] = px[j][i] + vy[k][i] * cx[j][k];
                }
            }
        }
        finish_pass(21);
    } while (passes_done < passes_per_repeat);

    /* --- kernel 22: Planckian distribution --- */
    start_kernel(22);
    n = current_span;
    expmax = 20.0;
    // Makes the last quotient y[n - 1] about 19.8, just under expmax.
    u[n - 1] = (expmax * 0.99) * v[n - 1];
    do {
        for (int k = 0; k < n; ++k) {
            y[k] = u[k] / v[k];
            // A y of zero would make the divisor zero, so u must not contain zeros within the
            // span.
            w[k] = x[k] / (planck_exp(y[k]) - 1.0);
        }
        finish_pass(22);
    } while (passes_done < passes_per_repeat);

    /* --- kernel 23: 2-D implicit hydrodynamics fragment --- */
    start_kernel(23);
    n = current_span;
    do {
        for (int j = 1; j < 6; ++j) {
            for (int k = 1; k < n; ++k) {
                // Works in place: the neighbours at j - 1 and k - 1 already hold this pass's
                // values, those at j + 1 and k + 1 still the old ones. Changing the loop order
                // changes the result.
                const double qa = za[j + 1][k] * zr[j][k] + za[j - 1][k] * zb[j][k] +
                                  za[j][k + 1] * zu[j][k] + za[j][k - 1] * zv[j][k] + zz[j][k];
                // Moves only part of the way to qa: from 1 towards 3 gives 1.35.
                za[j][k] = za[j][k] + 0.175 * (qa - za[j][k]);
            }
        }
        finish_pass(23);
    } while (passes_done < passes_per_repeat);

    /* --- kernel 24: find location of first minimum in array --- */
    start_kernel(24);
    n = current_span;
    // Plants the expected minimum in the middle of the span; with n = 1001 it sits at index 500.
    x[n / 2] = -1.0e10;
    do {
        int m = 0;
        for (int k = 1; k < n; ++k) {
            // The strict comparison keeps the earliest index when equal minima occur.
            if (x[k] < x[m]) {
                m = k;
            }
        }
        min_location = m;
        finish_pass(24);
    } while (passes_done < passes_per_repeat);
}
