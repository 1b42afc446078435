// The bookkeeping after every pass of a kernel: repetitions, the restores between them, and at
// the kernel's end its checksum, flop count, net time, rate and (in reported runs) its line.
#include "livermore.h"
#include "livermore_data.h"

#include "clock_seconds.h"
#include "overhead_rounds.h"

#include <cstring>

using namespace kernel_names;

namespace
{

// Copies back what kernel k changes, so every repetition starts from the same data.
void restore_kernel_data(int k, int n)
{
    switch (k) {
    case 2:
    case 5:
        std::memcpy(x, x_saved, sizeof(double) * n);
        break;
    case 4:
        x[5] = x_saved[5];
        x[502] = x_saved[502];
        x[999] = x_saved[999];
        break;
    case 6:
        std::memcpy(w, w_saved, sizeof(double) * n);
        break;
    case 10:
        for (int i = 0; i < n; ++i) {
            for (int j = 4; j <= 12; ++j) {
                px[i][j] = px_saved[i][j];
            }
        }
        break;
    case 13:
        std::memcpy(p, p_saved, sizeof(p_saved[0]) * n);
        std::memcpy(h, h_saved, sizeof h_saved);
        break;
    case 14:
        // Every pass computes the same ir, so these are all the cells kernel 14 adds to.
        for (int i = 0; i < n; ++i) {
            rh[ir[i] - 1] = rh_saved[ir[i] - 1];
            rh[ir[i]] = rh_saved[ir[i]];
        }
        break;
    case 17:
        std::memcpy(vxne, vxne_saved, sizeof(double) * n);
        break;
    case 18:
        for (int i = 1; i <= 5; ++i) {
            for (int j = 1; j < n; ++j) {
                zr[i][j] = zr_saved[i][j];
                zu[i][j] = zu_saved[i][j];
                zv[i][j] = zv_saved[i][j];
                zz[i][j] = zz_saved[i][j];
            }
        }
        break;
    case 21:
        std::memcpy(px, px_saved, sizeof(px_saved[0]) * n);
        break;
    case 23:
        for (int i = 1; i <= 5; ++i) {
            for (int j = 1; j < n; ++j) {
                za[i][j] = za_saved[i][j];
            }
        }
        break;
    default:
        break;
    }
}

// Sum of m * a[i][j] over rows 0 to rows - 1 of a region of the given width, read flat, with m the
// position counted from 1, only where m < limit.
double weighted_sum(const double* region, int rows, int width, int limit, double sum)
{
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < width; ++j) {
            const int m = width * i + j + 1;
            if (m < limit) {
                sum = m * region[width * i + j] + sum;
            }
        }
    }
    return sum;
}

// Sum of (a[i][j] + b[i][j]) * m over the seven rows of two 7 x 101 regions, where m < limit.
double paired_sum(const double (*a)[101], const double (*b)[101], int limit)
{
    double sum = 0.0;
    for (int i = 0; i < 7; ++i) {
        for (int j = 0; j < 101; ++j) {
            const int m = 101 * i + j + 1;
            if (m < limit) {
                sum = (a[i][j] + b[i][j]) * m + sum;
            }
        }
    }
    return sum;
}

double kernel_checksum_of(int k, int n)
{
    double sum = 0.0;
    switch (k) {
    case 1:
    case 7:
        for (int i = 0; i < n; ++i) {
            sum = (i + 1) * x[i] + sum;
        }
        break;
    case 2:
        for (int i = 0; i < 2 * n; ++i) {
            sum = (i + 1) * x[i] + sum;
        }
        break;
    case 3:
        sum = q;
        break;
    case 4:
        // v, not x: the same value in every part.
        for (int i = 0; i < 3; ++i) {
            sum = (i + 1) * v[i] + sum;
        }
        break;
    case 5:
    case 11:
        for (int i = 1; i < n; ++i) {
            sum = i * x[i] + sum;
        }
        break;
    case 6:
        for (int i = 0; i < n; ++i) {
            sum = (i + 1) * w[i] + sum;
        }
        break;
    case 8:
        for (int l = 0; l < 2; ++l) {
            for (int j = 0; j < 101; ++j) {
                for (int kk = 0; kk < 5; ++kk) {
                    const int m = 505 * l + 5 * j + kk + 1;
                    if (m < 10 * n + 1) {
                        sum = ((m * u1[l][j][kk] + sum) + m * u2[l][j][kk]) + m * u3[l][j][kk];
                    }
                }
            }
        }
        break;
    case 9:
    case 10:
        sum = weighted_sum(kernel_block + kernel_offset::px, n, 25, 15 * n + 1, sum);
        break;
    case 12:
        for (int i = 0; i < n - 1; ++i) {
            sum = (i + 1) * x[i] + sum;
        }
        break;
    case 13:
        sum = weighted_sum(kernel_block + kernel_offset::p, 2 * n, 4, 4 * 2 * n + 1, sum);
        sum = weighted_sum(kernel_block + kernel_offset::h, n / 64, 64, n + 1, sum);
        break;
    case 14:
        for (int i = 0; i < n; ++i) {
            sum = (xx[i] + vx[i]) * (i + 1) + sum;
        }
        for (int i = 0; i < 67; ++i) {
            sum = (i + 1) * rh[i] + sum;
        }
        break;
    case 15:
        sum = paired_sum(vs, vy, 7 * n + 1);
        break;
    case 16:
        sum = static_cast<double>(k16_evals + k16_steps + k16_zone_value + k16_outer);
        break;
    case 17:
        sum = xnm;
        for (int i = 0; i < n; ++i) {
            sum = (vxne[i] + vxnd[i]) * (i + 1) + sum;
        }
        break;
    case 18:
        sum = paired_sum(zz, zr, 7 * n + 1);
        break;
    case 19:
        sum = stb5;
        for (int i = 0; i < n; ++i) {
            sum = (i + 1) * b5[i] + sum;
        }
        break;
    case 20:
        for (int i = 1; i <= n; ++i) {
            sum = i * xx[i] + sum;
        }
        break;
    case 21:
        sum = weighted_sum(kernel_block + kernel_offset::px, n, 25, 25 * n + 1, sum);
        break;
    case 22:
        for (int i = 0; i < n; ++i) {
            sum = (i + 1) * w[i] + sum;
        }
        break;
    case 23:
        sum = weighted_sum(kernel_block + kernel_offset::za, 7, 101, 7 * n + 1, sum);
        break;
    case 24:
        sum = static_cast<double>(min_location);
        break;
    default:
        break;
    }
    return sum;
}

// Inner iterations of one pass that flops_table[k] counts.
pass_count flop_count(int k, int n)
{
    switch (k) {
    case 2:
        return n - 4;
    case 4:
        return 3 * ((n - 5) / 5 + 1);
    case 5:
    case 11:
    case 24:
        return n - 1;
    case 6:
        return ((n - 1) / 2) * n;
    case 8:
        return 2 * (n - 1);
    case 15:
    case 18:
    case 23:
        return 5 * (n - 1);
    case 21:
        return 625 * n;
    default:
        return n;
    }
}

} // namespace

void finish_pass(int k)
{
    passes_done = passes_done + 1;
    if (passes_done < passes_per_repeat) {
        return;
    }
    repeats_done = repeats_done + 1;
    const int part = current_part;
    const int n = current_span;
    if (repeats_done != repeat_count[part][k]) {
        passes_done = 0;
        restore_kernel_data(k, n);
        k16_steps = 0;
        k16_evals = 0;
        stb5 = stb5_saved;
        xx[0] = xx0_saved;
        return;
    }
    repeats_done = 0;

    /* --- checksum and flops of the kernel, then its net time --- */
    double flops = 0.0;
    if (k > 0 && k <= KERNELS) {
        kernel_checksum[part][k] = kernel_checksum_of(k, n);
        if (k == 16) {
            flops = static_cast<double>(2 * k16_steps + 10 * k16_evals);
        } else {
            flops = static_cast<double>(flop_count(k, n) * passes_per_repeat) * current_flops;
        }
    }
    kernel_end_time = clock_seconds();
    kernel_seconds[part][k] = kernel_end_time - kernel_start_time;
    const double bookkeeping =
        static_cast<double>(passes_per_repeat * repeat_count[part][k]) * overhead_seconds;
    if (k > 0 && kernel_seconds[part][k] >= 0.07 && bookkeeping > kernel_seconds[part][k]) {
        overhead_disproved = true;
    }
    // Never negative: a calibration would never see such a kernel reach its threshold, however
    // far its loop count grew.
    kernel_seconds[part][k] = net_seconds(kernel_seconds[part][k], bookkeeping);
    total_flops[part][k] = static_cast<double>(repeat_count[part][k]) * flops;
    kernel_mflops[part][k] = (total_flops[part][k] / 1000000.0) / kernel_seconds[part][k];

    /* --- grading and the kernel's line, outside its time --- */
    if (run_state > 0) {
        count_matching_digits(k);
        write_kernel_line(stdout, part, k);
    }
}
