// Buffer, load kernels, calibration rule and figures of the bus read test.
#include "bus_kernels.h"

#include "bus_loads.h"

#include <limits>

// Reads memory in passes of unrolled 64-load blocks and turns pass counts and times into rates.
// The caller fills load_buffer and sets check_value, then run_load_passes picks one kernel and
// hands it a start address and a block count. The checking kernels carry their result between
// passes in the global check_value, so runs must not overlap. A calibration round goes through
// total_loops_after and split_total_loops to give the final run's counts, which figures_of rates.
alignas(64) std::uint32_t load_buffer[LOAD_BUFFER_WORDS];
std::uint32_t check_value;

void fill_load_buffer(std::uint32_t data_pattern, std::uint32_t alt_pattern)
{
    for (int g = 0; g < FILLED_GROUPS; ++g) {
        for (int w = 0; w < 8; ++w) {
            load_buffer[16 * g + w] = data_pattern;
            load_buffer[16 * g + 8 + w] = alt_pattern;
        }
    }
}

void derive_block_counts(int block_dwords, float kb_factor, int block_counts[SIZE_SLOTS])
{
    // 1.0 with Inc 4 and 0.125 with Inc 32; every product here is exact.
    double u = 1.0 / (block_dwords * 0.015625);
    // Truncates to whole blocks. Inc 4 at factor 1.0 gives 16 blocks of 256 bytes, Inc 32 gives 2
    // blocks of 2048 bytes, both 4 KB; Inc 32 at factor 1.25 gives 2.5, hence 2.
    block_counts[0] = static_cast<int>(16.0 * u * kb_factor);
    block_counts[1] = static_cast<int>(256.0 * u);
    block_counts[2] = static_cast<int>(8192.0 * u);
}

namespace
{

constexpr int SHORT_SPAN = 64 * 4;   // bytes a block of Inc 4 advances the pointer
constexpr int STRIDE_SPAN = 64 * 32; // and of Inc 32

// The checking kernels read check_value at the start of every pass and store it once at its
// end, as real memory accesses.
std::uint32_t load_check_value()
{
    return *static_cast<volatile std::uint32_t*>(&check_value);
}

void store_check_value(std::uint32_t value)
{
    *static_cast<volatile std::uint32_t*>(&check_value) = value;
}

void mov_kernel_1(std::int64_t passes, const unsigned char* start, int blocks)
{
    for (std::int64_t n = passes; n > 0; --n) {
        const unsigned char* p = start;
        for (int y = blocks; y > 0; --y) {
            mov_block_1(p);
            p += SHORT_SPAN;
        }
    }
}

void mov_kernel_2(std::int64_t passes, const unsigned char* start, int blocks)
{
    for (std::int64_t n = passes; n > 0; --n) {
        const unsigned char* p = start;
        for (int y = blocks; y > 0; --y) {
            mov_block_2(p);
            p += SHORT_SPAN;
        }
    }
}

// AND can only clear bits, so check_value stays at data_pattern only while every word read has all
// of that pattern's bits set. A bit lost in one pass stays lost in later ones.
void and_kernel_1(std::int64_t passes, const unsigned char* start, int blocks)
{
    for (std::int64_t n = passes; n > 0; --n) {
        std::uint32_t r = load_check_value();
        const unsigned char* p = start;
        for (int y = blocks; y > 0; --y) {
            r = and_block_1(p, r);
            p += SHORT_SPAN;
        }
        store_check_value(r);
    }
}

void and_kernel_2(std::int64_t passes, const unsigned char* start, int blocks)
{
    for (std::int64_t n = passes; n > 0; --n) {
        std::uint32_t r1 = load_check_value();
        std::uint32_t r2 = r1;
        const unsigned char* p = start;
        for (int y = blocks; y > 0; --y) {
            and_block_2(p, r1, r2);
            p += SHORT_SPAN;
        }
        // Both registers started from the same value, so a bit cleared in either one is missing
        // from the stored result.
        store_check_value(r1 & r2);
    }
}

// On blocks aligned with the fill's 64-byte groups, the eight ANDs with data_pattern leave r
// unchanged and the eight XORs with alt_pattern cancel in pairs, so r ends each block as it began.
void and_xor_kernel_1(std::int64_t passes, const unsigned char* start, int blocks)
{
    for (std::int64_t n = passes; n > 0; --n) {
        std::uint32_t r = load_check_value();
        const unsigned char* p = start;
        for (int y = blocks; y > 0; --y) {
            r = and_xor_block_1(p, r);
            p += SHORT_SPAN;
        }
        store_check_value(r);
    }
}

// Each register gets four of a row's eight words, still an even number of XORs, so the patterns
// cancel here too.
void and_xor_kernel_2(std::int64_t passes, const unsigned char* start, int blocks)
{
    for (std::int64_t n = passes; n > 0; --n) {
        std::uint32_t r1 = load_check_value();
        std::uint32_t r2 = r1;
        const unsigned char* p = start;
        for (int y = blocks; y > 0; --y) {
            and_xor_block_2(p, r1, r2);
            p += SHORT_SPAN;
        }
        store_check_value(r1 & r2);
    }
}

void stride_kernel(std::int64_t passes, const unsigned char* start, int blocks)
{
    for (std::int64_t n = passes; n > 0; --n) {
        const unsigned char* p = start;
        for (int y = blocks; y > 0; --y) {
            stride_block_1(p);
            p += STRIDE_SPAN;
        }
    }
}

using kernel = void (*)(std::int64_t passes, const unsigned char* start, int blocks);

kernel kernel_for(const load_setup& setup)
{
    // Tested first: the 32-byte stride has a single kernel, which ignores register_count and
    // check_mode and never touches check_value.
    if (setup.load_increment == 32) {
        return stride_kernel;
    }
    bool two = setup.register_count == 2;
    switch (setup.check_mode) {
    case 1:
        return two ? and_kernel_2 : and_kernel_1;
    case 2:
        return two ? and_xor_kernel_2 : and_xor_kernel_1;
    default:
        return two ? mov_kernel_2 : mov_kernel_1;
    }
}

} // namespace

void run_load_passes(const load_setup& setup, std::int64_t passes)
{
    // The cast comes before the addition so that data_offset counts bytes, not words.
    const unsigned char* start = reinterpret_cast<const unsigned char*>(load_buffer) + setup.data_offset;
    kernel_for(setup)(passes, start, setup.blocks);
}

// Short rounds grow faster. For example, 100 passes in 5 ms become 10,000, then 60 ms gives
// 100,000 and 600 ms gives 500,000. Above 1500 ms doubling is enough to pass the 2000 ms that ends
// calibration if time grows in step.
std::int64_t grown_calibration_loops(std::int64_t loops, std::int32_t elapsed_ms)
{
    std::int64_t factor;
    if (elapsed_ms > 1500) {
        factor = 2;
    } else if (elapsed_ms < 10) {
        factor = 100;
    } else if (elapsed_ms < 100) {
        factor = 10;
    } else {
        factor = 5;
    }
    std::int64_t grown;
    if (__builtin_mul_overflow(loops, factor, &grown)) {
        return std::numeric_limits<std::int64_t>::max();
    }
    return grown;
}

double total_loops_after(double previous_total, std::int32_t target_ms, calibration_result round)
{
    // Avoids dividing by zero. For the first size the caller's previous total is 0.0, which leads
    // to a final run of no passes.
    if (round.elapsed_ms <= 0) {
        return previous_total;
    }
    return static_cast<double>(target_ms) / static_cast<double>(round.elapsed_ms) *
           static_cast<double>(round.loops);
}

// A total of 2,500,000 becomes 2 outer runs of 1,250,000. Outer is the whole millions, so inner
// stays below 2,000,000; fractions are dropped in both counts.
final_loops split_total_loops(double total_loops)
{
    if (total_loops > 1000000.0) {
        std::int64_t outer = static_cast<std::int64_t>(total_loops * 0.000001);
        return {outer, static_cast<std::int64_t>(total_loops / static_cast<double>(outer))};
    }
    return {1, static_cast<std::int64_t>(total_loops)};
}

// Loads per millisecond times 0.001 are millions per second: 16 blocks, 1 x 1,000,000 passes and
// 5000 ms give 204.8 MIPS and 819.2 MB/s. The division needs a nonzero elapsed_ms.
bus_figures figures_of(int blocks, final_loops loops, std::int32_t elapsed_ms)
{
    bus_figures f;
    f.secs = elapsed_ms * 0.001;
    // Formed in floating point from the first factor on, so it cannot overflow.
    f.mips = static_cast<double>(LOADS_PER_BLOCK) * blocks * static_cast<double>(loops.outer) *
             static_cast<double>(loops.inner) * 0.001 / elapsed_ms;
    f.mb_per_sec = BYTES_PER_LOAD * f.mips;
    return f;
}
