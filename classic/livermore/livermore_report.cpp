// The reported runs and their figures: the table heading, the kernel lines, the six rate
// statistics per part and over all parts, and the table of the results file.
#include "livermore.h"

#include "frame.h"

#include <cmath>

#if defined(LIVERMORE_OPTIMISED_FORMS)
#include "livermore_x87.h"
#endif

namespace
{

// The optimised build multiplies by reciprocals and takes ln and exp from the x87 unit.
#if defined(LIVERMORE_OPTIMISED_FORMS)
double mean_of(double sum, double count)
{
    // The reciprocal is rounded before the multiplication, and 1/24 has no exact double, so the
    // result can differ from sum / count in its last bit.
    return sum * (1.0 / count);
}
double natural_log(double value)
{
    return static_cast<double>(x87_ln(value));
}
double natural_exp(double value)
{
    return static_cast<double>(x87_exp(value));
}
#else
double mean_of(double sum, double count)
{
    return sum / count;
}
double natural_log(double value)
{
    return std::log(value);
}
double natural_exp(double value)
{
    return std::exp(value);
}
#endif

// Used for both the screen and the results file, so the two show the same block. The weights are
// literal text here: a change to part_weight needs the same change in these lines.
void write_overall(std::FILE* file, const rate_statistics& overall)
{
    std::fprintf(file, "                Overall\n\n");
    std::fprintf(file, "                Part 1 weight 1\n");
    std::fprintf(file, "                Part 2 weight 2\n");
    std::fprintf(file, "                Part 3 weight 1\n\n");
    write_statistics(file, overall);
}

} // namespace

// Reads the part's rows of kernel_mflops and span_used, so every kernel of the part must have
// finished first; entry 0 is no kernel and is skipped. For two rates of 2 and 8 the formulas would
// give an average of 5, a geometric mean of exp((ln 2 + ln 8) / 2) = 4 and a harmonic mean of 2 /
// (1/2 + 1/8) = 3.2.
void compute_part_statistics(int part, rate_statistics& out)
{
    const double* m = kernel_mflops[part];
    double maximum = 0.0;
    // Seeded with a real rate, because a start of 0 would stay below every positive rate and be
    // reported as the minimum.
    double minimum = m[1];
    double sum = 0.0;
    double log_sum = 0.0;
    double inverse_sum = 0.0;
    int span_sum = 0;
    for (int k = 1; k <= KERNELS; ++k) {
        if (m[k] > maximum) {
            maximum = m[k];
        }
        if (m[k] < minimum) {
            minimum = m[k];
        }
        sum = sum + m[k];
        // Needs rates above zero: the logarithm and the reciprocal of a zero rate are infinite.
        // Summing logarithms also avoids a product of 24 rates.
        log_sum = log_sum + natural_log(m[k]);
        inverse_sum = inverse_sum + 1.0 / m[k];
        span_sum = span_sum + span_used[part][k];
    }
    out.maximum = maximum;
    out.average = mean_of(sum, 24.0);
    out.geometric = natural_exp(mean_of(log_sum, 24.0));
    out.harmonic = 24.0 / inverse_sum;
    out.minimum = minimum;
    // Integer division drops the fraction: the first part's spans add up to 11313, and 11313 / 24
    // = 471.375 gives 471.
    out.do_span = span_sum / 24;
}

void compute_overall_statistics(rate_statistics& out)
{
    double total_weight = 0.0;
    for (int part = 0; part < PARTS; ++part) {
        total_weight = total_weight + part_weight[part];
    }
    // With weights 1, 2 and 1 this is 4 x 24 = 96, the number of rates as if each kernel of the
    // middle part had been counted twice. All the means below divide by it, so it has to follow
    // part_weight.
    const double count = total_weight * 24.0;
    double maximum = 0.0;
    double minimum = kernel_mflops[0][1];
    double sum = 0.0;
    double log_sum = 0.0;
    double inverse_sum = 0.0;
    double span_sum = 0.0;
    for (int part = 0; part < PARTS; ++part) {
        const double weight = part_weight[part];
        for (int k = 1; k <= KERNELS; ++k) {
            const double m = kernel_mflops[part][k];
            if (m > maximum) {
                maximum = m;
            }
            if (m < minimum) {
                minimum = m;
            }
            sum = sum + weight * m;
            // Weighting the logarithm raises the rate to that power in the geometric mean, the
            // same as entering it weight times.
            log_sum = log_sum + natural_log(m) * weight;
            inverse_sum = inverse_sum + weight / m;
            span_sum = span_sum + span_used[part][k] * weight;
        }
    }
    out.maximum = maximum;
    out.average = mean_of(sum, count);
    out.geometric = natural_exp(mean_of(log_sum, count));
    out.harmonic = count / inverse_sum;
    out.minimum = minimum;
    // The cast truncates like the integer division for one part: (11313 + 2 x 2169 + 460) / 96 =
    // 167.8 gives 167.
    out.do_span = static_cast<int>(mean_of(span_sum, count));
}

void write_statistics(std::FILE* file, const rate_statistics& statistics)
{
    std::fprintf(file, "                     Maximum   Rate%8.2f \n", statistics.maximum);
    std::fprintf(file, "                     Average   Rate%8.2f \n", statistics.average);
    std::fprintf(file, "                     Geometric Mean%8.2f \n", statistics.geometric);
    std::fprintf(file, "                     Harmonic  Mean%8.2f \n", statistics.harmonic);
    std::fprintf(file, "                     Minimum   Rate%8.2f \n\n", statistics.minimum);
    std::fprintf(file, "                     Do Span   %4d\n\n", statistics.do_span);
}

// The column titles are spaced to fit the field widths in write_kernel_line, so change the two
// together.
void write_part_heading(std::FILE* file, int part)
{
    std::fprintf(file, "Loops  200 x %2d x Passes\n\n", part_multiplier[part]);
    std::fprintf(file, "Kernel       Floating Pt ops\n");
    std::fprintf(file, "No  Passes E No    Total      Secs.  MFLOPS Span     Checksums          OK\n");
    write_separator(file, livermore_profile);
}

void write_kernel_line(std::FILE* file, int part, int k)
{
    // passes_used is the table's count without loop_multiplier, while total_flops includes that
    // factor. The printed passes times repeats therefore falls short of the work done whenever
    // loop_multiplier is above 1.
    std::fprintf(file, "%2d %3d x%4d %2d %13.6e %5.2f%8.2f %4d %22.15e %2d\n", k, passes_used[part][k],
                 repeat_count[part][k], flops_per_pass_int[k], total_flops[part][k], kernel_seconds[part][k],
                 kernel_mflops[part][k], span_used[part][k], kernel_checksum[part][k], ok_digits[part][k]);
}

// Needs current_part already set to the same part: start_kernel and finish_pass take their row
// from that global, while the heading and the statistics use the parameter.
void run_reported_part(int part, rate_statistics& statistics)
{
    std::printf("\n");
    write_part_heading(stdout, part);
    // A value above 0 makes finish_pass grade each kernel's checksum and print its line, so the
    // table's rows appear while run_kernels is working.
    run_state = 1;
    // start_kernel reads the clock only when this is 0, so a leftover count would leave the first
    // kernel with an old start time.
    repeats_done = 0;
    run_kernels();
    compute_part_statistics(part, statistics);
    std::printf("\n");
    write_statistics(stdout, statistics);
}

void print_overall(const rate_statistics& overall)
{
    write_overall(stdout, overall);
}

// Prints from the same arrays that finish_pass filled during the reported runs. Each part has its
// own rows there, so later parts do not overwrite earlier ones.
void write_results_table(std::FILE* file, const rate_statistics part_statistics[PARTS],
                         const rate_statistics& overall)
{
    for (int part = 0; part < PARTS; ++part) {
        write_part_heading(file, part);
        for (int k = 1; k <= KERNELS; ++k) {
            write_kernel_line(file, part, k);
        }
        std::fprintf(file, "\n");
        write_statistics(file, part_statistics[part]);
    }
    write_overall(file, overall);
}
