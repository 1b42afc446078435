// The data of the 24 Livermore kernels: one block of doubles cut into named regions, the
// scalars, the integer arrays, the saved copies that the bookkeeping restores, and the fill.
#pragma once

// Regions of kernel_block in storage order, each right after the one before; 2-D and 3-D
// regions are stored row by row. Kernels index past the end of a region on purpose (kernel 1
// reads z into g, kernel 4 reads x into y), so the block is one array with named offsets.
namespace kernel_offset
{
constexpr int u = 0, v = u + 1001, w = v + 1001, x = w + 1001, y = x + 1001, z = y + 1001, g = z + 1001;
constexpr int du1 = g + 1001, du2 = du1 + 101, du3 = du2 + 101;
constexpr int grd = du3 + 101, dex = grd + 1001, xi = dex + 1001, ex = xi + 1001, ex1 = ex + 1001;
constexpr int dex1 = ex1 + 1001, vx = dex1 + 1001, xx = vx + 1001, rx = xx + 1001, rh = rx + 1001;
constexpr int vsp = rh + 2048, vstp = vsp + 101, vxne = vstp + 101, vxnd = vxne + 101, ve3 = vxnd + 101;
constexpr int vlr = ve3 + 101, vlin = vlr + 101, b5 = vlin + 101, plan = b5 + 101, d = plan + 300;
constexpr int sa = d + 300, sb = sa + 101;
constexpr int p = sb + 101; // start of the second generator run
constexpr int px = p + 2048, cx = px + 2525, vy = cx + 2525, vh = vy + 2525;
constexpr int vf = vh + 707, vg = vf + 707, vs = vg + 707, za = vs + 707, zp = za + 707, zq = zp + 707;
constexpr int zr = zq + 707, zm = zr + 707, zb = zm + 707, zu = zb + 707, zv = zu + 707, zz = zv + 707;
constexpr int b = zz + 707, c = b + 4096, h = c + 4096, u1 = h + 4096, u2 = u1 + 1010, u3 = u2 + 1010;
constexpr int end = u3 + 1010;
} // namespace kernel_offset

static_assert(kernel_offset::p == 19977 && kernel_offset::px == 22025 && kernel_offset::u3 == 53099);

constexpr int KERNEL_BLOCK_SIZE = kernel_offset::end;
static_assert(KERNEL_BLOCK_SIZE == 54109);
constexpr int KERNEL_SCALARS_SIZE = 40;
constexpr int SECOND_RUN_START = kernel_offset::p;

extern double kernel_block[KERNEL_BLOCK_SIZE];
extern double kernel_scalars[KERNEL_SCALARS_SIZE]; // positions 1 to 39 are filled

// Saved copies, taken at the end of every fill.
extern double x_saved[1001];
extern double w_saved[1001];
extern double px_saved[101][25];
extern double p_saved[512][4];
extern double h_saved[64][64];
extern double rh_saved[2048];
extern double vxne_saved[101];
extern double zr_saved[7][101];
extern double zu_saved[7][101];
extern double zv_saved[7][101];
extern double zz_saved[7][101];
extern double za_saved[7][101];
extern double stb5_saved;
extern double xx0_saved;

// The names the kernels use. They are short, so they live in a namespace of their own.
namespace kernel_names
{

template <typename T> inline T* region_at(int offset)
{
    return reinterpret_cast<T*>(kernel_block + offset);
}

inline double* const u = kernel_block + kernel_offset::u;
inline double* const v = kernel_block + kernel_offset::v;
inline double* const w = kernel_block + kernel_offset::w;
inline double* const x = kernel_block + kernel_offset::x;
inline double* const y = kernel_block + kernel_offset::y;
inline double* const z = kernel_block + kernel_offset::z;
inline double* const g = kernel_block + kernel_offset::g;
inline double* const du1 = kernel_block + kernel_offset::du1;
inline double* const du2 = kernel_block + kernel_offset::du2;
inline double* const du3 = kernel_block + kernel_offset::du3;
inline double* const grd = kernel_block + kernel_offset::grd;
inline double* const dex = kernel_block + kernel_offset::dex;
inline double* const xi = kernel_block + kernel_offset::xi;
inline double* const ex = kernel_block + kernel_offset::ex;
inline double* const ex1 = kernel_block + kernel_offset::ex1;
inline double* const dex1 = kernel_block + kernel_offset::dex1;
inline double* const vx = kernel_block + kernel_offset::vx;
inline double* const xx = kernel_block + kernel_offset::xx;
inline double* const rx = kernel_block + kernel_offset::rx;
inline double* const rh = kernel_block + kernel_offset::rh;
inline double* const vsp = kernel_block + kernel_offset::vsp;
inline double* const vstp = kernel_block + kernel_offset::vstp;
inline double* const vxne = kernel_block + kernel_offset::vxne;
inline double* const vxnd = kernel_block + kernel_offset::vxnd;
inline double* const ve3 = kernel_block + kernel_offset::ve3;
inline double* const vlr = kernel_block + kernel_offset::vlr;
inline double* const vlin = kernel_block + kernel_offset::vlin;
inline double* const b5 = kernel_block + kernel_offset::b5;
inline double* const plan = kernel_block + kernel_offset::plan;
inline double* const d = kernel_block + kernel_offset::d;
inline double* const sa = kernel_block + kernel_offset::sa;
inline double* const sb = kernel_block + kernel_offset::sb;
inline double (*const p)[4] = region_at<double[4]>(kernel_offset::p);
inline double (*const px)[25] = region_at<double[25]>(kernel_offset::px);
inline double (*const cx)[25] = region_at<double[25]>(kernel_offset::cx);
inline double (*const vy)[101] = region_at<double[101]>(kernel_offset::vy);
inline double (*const vh)[101] = region_at<double[101]>(kernel_offset::vh);
inline double (*const vf)[101] = region_at<double[101]>(kernel_offset::vf);
inline double (*const vg)[101] = region_at<double[101]>(kernel_offset::vg);
inline double (*const vs)[101] = region_at<double[101]>(kernel_offset::vs);
inline double (*const za)[101] = region_at<double[101]>(kernel_offset::za);
inline double (*const zp)[101] = region_at<double[101]>(kernel_offset::zp);
inline double (*const zq)[101] = region_at<double[101]>(kernel_offset::zq);
inline double (*const zr)[101] = region_at<double[101]>(kernel_offset::zr);
inline double (*const zm)[101] = region_at<double[101]>(kernel_offset::zm);
inline double (*const zb)[101] = region_at<double[101]>(kernel_offset::zb);
inline double (*const zu)[101] = region_at<double[101]>(kernel_offset::zu);
inline double (*const zv)[101] = region_at<double[101]>(kernel_offset::zv);
inline double (*const zz)[101] = region_at<double[101]>(kernel_offset::zz);
inline double (*const b)[64] = region_at<double[64]>(kernel_offset::b);
inline double (*const c)[64] = region_at<double[64]>(kernel_offset::c);
inline double (*const h)[64] = region_at<double[64]>(kernel_offset::h);
inline double (*const u1)[101][5] = region_at<double[101][5]>(kernel_offset::u1);
inline double (*const u2)[101][5] = region_at<double[101][5]>(kernel_offset::u2);
inline double (*const u3)[101][5] = region_at<double[101][5]>(kernel_offset::u3);

// Named positions of kernel_scalars; the others are filled and never read.
inline double& a11 = kernel_scalars[1];
inline double& a12 = kernel_scalars[2];
inline double& a13 = kernel_scalars[3];
inline double& a21 = kernel_scalars[4];
inline double& a22 = kernel_scalars[5];
inline double& a23 = kernel_scalars[6];
inline double& a31 = kernel_scalars[7];
inline double& a32 = kernel_scalars[8];
inline double& a33 = kernel_scalars[9];
inline double& c0 = kernel_scalars[12];
inline double& dk = kernel_scalars[15];
inline double& dm22 = kernel_scalars[16];
inline double& dm23 = kernel_scalars[17];
inline double& dm24 = kernel_scalars[18];
inline double& dm25 = kernel_scalars[19];
inline double& dm26 = kernel_scalars[20];
inline double& dm27 = kernel_scalars[21];
inline double& dm28 = kernel_scalars[22];
inline double& expmax = kernel_scalars[26];
inline double& flx = kernel_scalars[27];
inline double& q = kernel_scalars[28];
inline double& r = kernel_scalars[30];
inline double& s = kernel_scalars[32];
inline double& sig = kernel_scalars[34];
inline double& stb5 = kernel_scalars[35];
inline double& t = kernel_scalars[36];
inline double& xnm = kernel_scalars[39];

// Integer arrays: e and f hold 1 (kernel 13), ix the random index list, ir kernel 14's work
// array, zone kernel 16's table.
extern int e[96];
extern int f[96];
extern int ix[1001];
extern int ir[1001];
extern int zone[301];

} // namespace kernel_names

// The generator of the fill: start afresh, then one value per call.
struct value_generator {
    double delta;
    double level;
    double offset;
    double tenth;
};
void generator_start(value_generator& generator);
double generator_next(value_generator& generator);

// Fills all of the data for kernel which (1 to 24) from current_part, current_span and
// k16_span, then takes the saved copies.
void init_kernel_data(int which);

// ix[0] to ix[1000] from the Lehmer sequence seeded by random_seed[current_part].
void fill_random_indices();
