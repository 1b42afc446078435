// The nine groups of identities of jostrel and their sumchecks.
//
// The x87 unit runs at 53-bit precision (control word 0x127F), so every + - * / and square
// root rounds to a double's significand, on the x87 unit or in SSE2 alike. FSIN, FCOS,
// FPATAN, FYL2X and F2XM1 deliver 64-bit significands: their results are held in long double
// until they enter an arithmetic operation (rounded there to 53 bits) or are stored in a
// double. The answers, and so the sumchecks, depend on every one of these roundings and on
// the order of evaluation, which follows the formulas as written.
#include "functions_kernels.h"

#include "answer_seam.h"
#include "platform/x87.h"

#include <climits>
#include <cmath>
#include <complex>

int first_pass_sumchecks[10];
int error_count = 0;
std::FILE* results_file = nullptr;

namespace
{

constexpr int LAST_OUTER_VALUE = 50001;

// p * q with every product rounded before the sum or difference.
std::complex<double> complex_product(std::complex<double> p, std::complex<double> q)
{
    double re = p.real() * q.real() - p.imag() * q.imag();
    double im = p.imag() * q.real() + p.real() * q.imag();
    return {re, im};
}

// ln v and log10 v in one FYL2X each, with the unit's 64-bit constants.
long double natural_log(double v)
{
    return x87_fyl2x(x87_fldln2(), v);
}

long double common_log(double v)
{
    return x87_fyl2x(x87_fldlg2(), v);
}

// atan z as FPATAN of z over 1.
long double arc_tangent(double z)
{
    return x87_fpatan(z, 1.0);
}

} // namespace

double exponential(double v)
{
    double y = v * x87_fldl2e();   // rounded to 53 bits
    double n = std::trunc(y);      // whole part toward zero
    double f = y - n;              // exact
    double r = 1.0 + x87_f2xm1(f); // rounded to 53 bits
    return x87_fscale(r, n);       // exact scaling
}

double sin_cos_answer(int step, int inner_count)
{
    double pi = 3.14159265;
    double pi_step = pi / 100000.0;
    double answer = 1.0;
    for (int i = 1; i <= LAST_OUTER_VALUE; i += step) {
        double x = (i - 1) * pi_step;
        for (int j = 1; j <= inner_count; ++j) {
            long double Sx = x87_fsin(x);
            double sx = Sx;
            double cx = x87_fcos(x);
            double sin_square = Sx * sx;
            double term = sin_square + cx * cx;
            answer = answer * term;
        }
    }
    return answer;
}

double exp_tanh_answer(int step, int inner_count)
{
    double answer = 1.0;
    for (int i = 1; i <= LAST_OUTER_VALUE; i += step) {
        double x = i / 300.0;
        for (int j = 1; j <= inner_count; ++j) {
            double term =
                ((exponential(x) - exponential(-x)) / (exponential(-x) + exponential(x))) / std::tanh(x);
            answer = answer * term;
        }
    }
    return answer;
}

double log_exp_answer(int step, int inner_count)
{
    double answer = 1.0;
    for (int i = 1; i <= LAST_OUTER_VALUE; i += step) {
        double x = i / 300.0;
        for (int j = 1; j <= inner_count; ++j) {
            double e = exponential(x);
            double term = natural_log(e) / x;
            answer = answer * term;
        }
    }
    return answer;
}

double log10_sqrt_answer(int step, int inner_count)
{
    double answer = 1.0;
    for (int i = 1; i <= LAST_OUTER_VALUE; i += step) {
        for (int j = 1; j <= inner_count; ++j) {
            double x = static_cast<double>(i) * j;
            double y = common_log(x) * 2.0;
            double p = std::pow(10.0, y);
            double root = x87_fsqrt(p);
            double term = root / x;
            answer = answer * term;
        }
    }
    return answer;
}

double complex_answer(int step, int inner_count)
{
    double pi = 3.14159265;
    double pi_step = pi / 100000.0;
    double answer = 1.0;
    for (int i = 1; i <= LAST_OUTER_VALUE; i += step) {
        double x = (i + (-0.8)) * pi_step;
        for (int j = 1; j <= inner_count; ++j) {
            std::complex<double> z = std::exp(std::complex<double>(x, x));
            long double Sx = x87_fsin(x);
            double sx = Sx;
            double cx = x87_fcos(x);
            double twice_sin = Sx * 2.0;
            std::complex<double> u(cx * cx - sx * sx, twice_sin * cx);
            std::complex<double> w = complex_product(z, std::conj(z));
            std::complex<double> v = complex_product(u, w);
            z = std::sqrt(v);
            z = std::log(z);
            double term = (std::fabs(z.real()) + std::fabs(z.imag())) / (x * 2.0);
            answer = answer * term;
        }
    }
    return answer;
}

double imag_real_answer(int step, int inner_count)
{
    double answer = 1.0;
    for (int i = 1; i <= LAST_OUTER_VALUE; i += step) {
        std::complex<double> z(i, LAST_OUTER_VALUE - i);
        for (int j = 1; j <= inner_count; ++j) {
            double d = x87_fsqrt(z.imag() * z.imag() + z.real() * z.real());
            double term = std::abs(z) / d;
            answer = answer * term;
        }
    }
    return answer;
}

void max_min_arrays(int i, double a[11], double b[11])
{
    for (int k = 1; k <= 10; ++k) {
        int product = (i < k ? i : k) * (i > k ? i : k);
        a[k] = product;
        b[k] = 1.0 / product;
    }
}

double max_min_term(double a[11], double b[11], int k)
{
    double mn = 1000000.0;
    for (int l = 1; l <= 10; ++l) {
        if (!(mn < a[l])) {
            mn = a[l];
        }
    }
    double mx = 0.000001;
    for (int l = 1; l <= 10; ++l) {
        if (!(mx > b[l])) {
            mx = b[l];
        }
    }
    double term = mx * mn;
    a[k] = 1000000.0;
    b[k] = 0.000001;
    return term;
}

double max_min_answer(int step, int inner_count)
{
    double a[11];
    double b[11];
    double answer = 1.0;
    for (int i = 1; i <= LAST_OUTER_VALUE; i += step) {
        max_min_arrays(i, a, b);
        for (int j = 1; j <= inner_count; ++j) {
            for (int k = 1; k <= 10; ++k) {
                answer = answer * max_min_term(a, b, k);
            }
        }
    }
    return answer;
}

double atan_fmod_answer(int step, int inner_count)
{
    double answer = 1.0;
    for (int i = 1; i <= LAST_OUTER_VALUE; i += step) {
        double x = (i * 0.000003142) * 2.0;
        for (int j = 1; j <= inner_count; ++j) {
            long double Sx = x87_fsin(x);
            double sx = Sx;
            double cx = x87_fcos(x);
            double tangent = Sx / cx;
            double t = arc_tangent(tangent) / x;
            t = t * std::atan2(sx, cx);
            double t1 = t / x;
            // The remainder is exactly 1.
            double v = std::fmod(i + 5000, i + 4999) * ((-t1) * (-1.0));
            double g = std::floor(t1 * 0.5 + i);
            double term = (g * v) / i;
            answer = answer * term;
        }
    }
    return answer;
}

void build_binomial_row(int n, double C[BINOMIAL_LAST_ROW + 2])
{
    C[1] = 1.0;
    C[n + 1] = 1.0;
    int half = (n + 1) / 2;
    int k = n + 1;
    int i;
    for (i = 2; i <= half; ++i) {
        k = k - 1;
        C[i] = (static_cast<double>(k) / (i - 1)) * C[i - 1];
        C[k] = C[i];
    }
    // n even: the middle element, from k and i - 1 as the last round left them.
    if ((n + 1) % 2 == 1) {
        i = i - 1;
        C[k - 1] = (static_cast<double>(k - 1) / (1 + (i - 1))) * C[k];
    }
}

double binomial_answer(int, int)
{
    double C[BINOMIAL_LAST_ROW + 2];
    double answer = 1.0;
    for (int n = 3; n <= BINOMIAL_LAST_ROW; ++n) {
        build_binomial_row(n, C);
        for (int m = 120; m <= 1080; m += 4) {
            double p = m / 1200.0;
            double q = 1.0 - p;
            double term = std::pow(p, static_cast<double>(n));
            double sum = term;
            for (int i = 2; i <= n + 1; ++i) {
                term = term * C[i] / C[i - 1] * q / p;
                sum = sum + term;
            }
            // sum is (p + q)^n = 1
            answer = answer * sum;
        }
    }
    return answer;
}

int sumcheck(double answer)
{
    double x = answer;
    double prev = 0.0;
    int sum = 0;
    for (int d = 1; d <= 50; ++d) {
        x = (x - prev) * 10.0;
        // To nearest in single precision, so 9.999... counts as 10, then toward zero.
        int digit = static_cast<int>(static_cast<float>(x));
        sum = sum + digit * d;
        prev = digit;
    }
    return sum;
}

void check_result(const char* label, double answer, int result_index, int example_pentium, int example_486)
{
    int sum = sumcheck(answer);
    std::printf("%s%20.17f %9d ", label, answer, sum);
    if (result_index < 10) {
        std::printf("%11d%11d\n", example_pentium, example_486);
        std::fprintf(results_file, "%s%20.17f %9d ", label, answer, sum);
        std::fprintf(results_file, "%11d%11d\n", example_pentium, example_486);
        first_pass_sumchecks[result_index] = sum;
    } else if (sum == first_pass_sumchecks[result_index - 10]) {
        std::printf("       Result OK \n");
    } else {
        std::printf("       Result wrong ************** \n");
        std::fprintf(results_file, "%s%20.17f %9d ", label, answer, sum);
        std::fprintf(results_file, "  ******************  Result wrong \n");
        if (error_count < INT_MAX) { // held at its limit: nine a pass over 2^31 - 1 passes would wrap
            error_count = error_count + 1;
        }
    }
}

void functions_test(int outer_count, int inner_count, int result_index)
{
    struct group {
        const char* label;
        double (*answer)(int step, int inner_count);
        int example_pentium;
        int example_486;
    };
    static const group groups[] = {
        {" Sin, Cos   ", sin_cos_answer, -5532, -5532}, {" Exp, Tanh  ", exp_tanh_answer, 5776, 5776},
        {" Log, Exp   ", log_exp_answer, -6174, -6789}, {" Log10, Sqrt", log10_sqrt_answer, 3440, 4263},
        {" Complex    ", complex_answer, 5038, 4551},   {" Imag, Real ", imag_real_answer, 4756, 4756},
        {" Max, Min   ", max_min_answer, -6210, -6210}, {" Atan, Fmod ", atan_fmod_answer, -5941, -5508},
        {" Binomial   ", binomial_answer, 4574, 4574},
    };
    std::printf(" Functions         Answer           Sumcheck\n\n");
    if (result_index < 10) {
        std::fprintf(results_file, " Functions         Answer           Sumcheck\n\n");
    }
    int step = 50000 / outer_count;
    for (int g = 1; g <= 9; ++g) {
        const group& entry = groups[g - 1];
        double answer = reported_answer(g, result_index, entry.answer(step, inner_count));
        check_result(entry.label, answer, result_index + g - 1, entry.example_pentium, entry.example_486);
    }
}
