// The fill of the kernel data: two generator runs over the block, the scalars, the particle
// table, the random index list, kernel 16's tables and the saved copies. Every value is
// produced in double precision in the order written; the expected checksums depend on it.
#include "livermore_data.h"

#include "livermore.h"

#include <cstring>

double kernel_block[KERNEL_BLOCK_SIZE];
double kernel_scalars[KERNEL_SCALARS_SIZE];

double x_saved[1001];
double w_saved[1001];
double px_saved[101][25];
double p_saved[512][4];
double h_saved[64][64];
double rh_saved[2048];
double vxne_saved[101];
double zr_saved[7][101];
double zu_saved[7][101];
double zv_saved[7][101];
double zz_saved[7][101];
double za_saved[7][101];
double stb5_saved;
double xx0_saved;

namespace kernel_names
{
int e[96];
int f[96];
int ix[1001];
int ir[1001];
int zone[301];
} // namespace kernel_names

using namespace kernel_names;

void generator_start(value_generator& generator)
{
    generator.delta = 0.0012345;
    generator.level = 1.0 + generator.delta;
    generator.offset = generator.delta * 1.1;
    generator.tenth = 1.0 / 10.0;
}

double generator_next(value_generator& generator)
{
    generator.level = (1.0 - generator.delta) * generator.level + generator.delta;
    generator.delta = -generator.delta;
    return (generator.level - generator.offset) * generator.tenth;
}

void fill_random_indices()
{
    const int lo = 1;
    const int hi = 1001;
    const double range = static_cast<double>(hi - lo);
    const double modulus = 2147483647.0;
    const double step = (range / 1001.0) * 1.00001;
    double state = static_cast<double>(random_seed[current_part]);
    for (int i = 0; i <= 1000; ++i) {
        // Every product and difference here is exact, so this is 16807 * state mod (2^31 - 1).
        const double product = state * 16807.0;
        const double quotient = static_cast<double>(static_cast<long long>(product / modulus));
        state = product - quotient * modulus;
        ix[i] = static_cast<int>((state * range) / modulus + 1.0);
        if (ix[i] < lo || ix[i] > hi) {
            ix[i] = static_cast<int>(static_cast<double>(1 + i) + step);
        }
    }
}

void init_kernel_data(int which)
{
    const int n = current_span;
    const int m16 = k16_span;
    value_generator generator;

    /* --- two generator runs over the block, one over the scalars --- */
    generator_start(generator);
    for (int i = 0; i < KERNEL_BLOCK_SIZE; ++i) {
        if (i == SECOND_RUN_START) {
            generator_start(generator);
        }
        kernel_block[i] = generator_next(generator);
    }
    generator_start(generator);
    for (int i = 1; i < KERNEL_SCALARS_SIZE; ++i) {
        kernel_scalars[i] = generator_next(generator);
    }

    /* --- particles, unit arrays, random indices --- */
    double pv = 1.0;
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 512; ++i) {
            p[i][j] = pv;
            pv = pv + 0.5;
        }
    }
    for (int i = 0; i < 96; ++i) {
        e[i] = 1;
        f[i] = 1;
    }
    fill_random_indices();
    for (int i = 0; i <= 1000; ++i) {
        dex[i] = -100.0 * dex[i];
        grd[i] = static_cast<double>(ix[i]);
    }
    flx = 0.001;

    /* --- d and kernel 16's tables --- */
    d[0] = 1.01980486428764;
    for (int i = 1; i < 300; ++i) {
        d[i] = 0.0001 / d[i - 1] + d[i - 1];
    }
    const double d16 = d[m16 - 1];
    int j4 = 0;
    for (int l = 1; l <= 2; ++l) {
        j4 = 2 * m16 * (l - 1);
        for (int j = 1; j <= 2; ++j) {
            for (int i = 1; i <= m16; ++i) {
                j4 = j4 + 1;
                plan[j4 - 1] = ((1.0 + i) / i) * d16;
                zone[j4 - 1] = 2 * i;
            }
        }
    }
    zone[2 * m16] = m16;

    /* --- per-kernel values --- */
    if (which == 16) {
        r = d[n - 1];
        s = d[n - 2];
        t = d[n - 3];
        k16_steps = 0;
        k16_evals = 0;
    }
    expmax = 20.0;
    if (which == 22) {
        u[n - 1] = (expmax * 0.99) * v[n - 1];
    }
    if (which == 24) {
        x[n / 2] = -1.0e10;
    }

    /* --- saved copies for the restores between repetitions --- */
    std::memcpy(x_saved, x, sizeof x_saved);
    std::memcpy(w_saved, w, sizeof w_saved);
    std::memcpy(px_saved, px, sizeof px_saved);
    std::memcpy(p_saved, p, sizeof p_saved);
    std::memcpy(h_saved, h, sizeof h_saved);
    std::memcpy(rh_saved, rh, sizeof rh_saved);
    std::memcpy(vxne_saved, vxne, sizeof vxne_saved);
    std::memcpy(zr_saved, zr, sizeof zr_saved);
    std::memcpy(zu_saved, zu, sizeof zu_saved);
    std::memcpy(zv_saved, zv, sizeof zv_saved);
    std::memcpy(zz_saved, zz, sizeof zz_saved);
    std::memcpy(za_saved, za, sizeof za_saved);
    stb5_saved = stb5;
    xx0_saved = xx[0];
}
