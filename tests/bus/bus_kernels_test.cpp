// pordimax's buffer, checking kernels, derived sizes, calibration rule, figures and the
// layout of its result lines.
#include "bus_kernels.h"
#include "bus_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{

// Returns what a writer prints. The callback is a plain function pointer, so lambdas passed here
// cannot capture; they receive their data through the untyped pointer and cast it back to the type
// the caller passed.
std::string written(void (*write)(std::FILE*, const void*), const void* what)
{
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* file = open_memstream(&data, &size);
    write(file, what);
    // Closing makes data and size final, so it comes before the copy; the buffer remains the
    // caller's to free.
    std::fclose(file);
    std::string text(data, size);
    std::free(data);
    return text;
}

// The word at a byte offset of the buffer, read as the processor reads it.
std::uint32_t word_at(std::size_t byte_offset)
{
    std::uint32_t w;
    // memcpy because the offset may be odd, where reading through a uint32_t pointer would be
    // undefined.
    std::memcpy(&w, reinterpret_cast<const unsigned char*>(load_buffer) + byte_offset, sizeof w);
    return w;
}

// The check value after passes of a checking kernel, computed word by word from the buffer.
std::uint32_t expected_check_value(const load_setup& s, std::uint32_t start, int passes)
{
    std::uint32_t value = start;
    for (int pass = 0; pass < passes; ++pass) {
        // Both registers start a pass from the value the previous pass left, so a lost bit carries
        // on into later passes.
        std::uint32_t r[2] = {value, value};
        for (int y = 0; y < s.blocks; ++y) {
            for (int k = 0; k < 64; ++k) {
                // A block is 64 words or 256 bytes. With offset 5, word 2 of block 1 is at 5 + 256
                // + 8 = 269.
                std::uint32_t w = word_at(static_cast<std::size_t>(s.data_offset) + 256u * y + 4u * k);
                // With two registers the even words go to the first and the odd words to the
                // second.
                std::uint32_t& reg = r[s.register_count == 2 ? k % 2 : 0];
                // Mode 1 ANDs every word. Mode 2 ANDs the first 8 words of each 16 and XORs the
                // other 8, counted from the start of the block and not from the buffer's address.
                if (s.check_mode == 1 || k % 16 < 8) {
                    reg &= w;
                } else {
                    reg ^= w;
                }
            }
        }
        // Joining by AND means a bit cleared in either register stays cleared, while a bit wrongly
        // set in only one of them disappears.
        value = s.register_count == 2 ? r[0] & r[1] : r[0];
    }
    return value;
}

class LoadKernels : public ::testing::Test
{
  protected:
    // load_buffer is shared by all tests of this group, and some leave altered words behind.
    // check_value is not reset here, so each test sets it before a run.
    void SetUp() override { std::fill(std::begin(load_buffer), std::end(load_buffer), 0u); }
};

TEST_F(LoadKernels, BufferAlternatesThePatternsEvery32Bytes)
{
    fill_load_buffer(0x11111111u, 0x22222222u);
    // Samples the first two groups, one further in and the last, instead of walking the whole
    // buffer.
    for (int g : {0, 1, 4096, FILLED_GROUPS - 1}) {
        for (int w = 0; w < 16; ++w) {
            EXPECT_EQ(load_buffer[16 * g + w], w < 8 ? 0x11111111u : 0x22222222u) << g << " " << w;
        }
    }
    // The words past the last group must stay as SetUp left them. There are 16, or 64 bytes, which
    // equals the largest Offset the command line accepts.
    for (int w = 16 * FILLED_GROUPS; w < LOAD_BUFFER_WORDS; ++w) {
        EXPECT_EQ(load_buffer[w], 0u) << w;
    }
    EXPECT_EQ(LOAD_BUFFER_WORDS - 16 * FILLED_GROUPS, 16);
}

// ANDing data_pattern with itself changes nothing, and the XOR half applies alt_pattern an even
// number of times per group: 8 for one register, 4 each for two. A5A5A5A5 turns to FFFFFFFF after
// one XOR with 5A5A5A5A and back after the second.
TEST_F(LoadKernels, SoundMemoryKeepsTheCheckValue)
{
    struct {
        std::uint32_t data, alt;
        int check_mode;
    } patterns[] = {
        {0xA5A5A5A5u, 0x5A5A5A5Au, 2}, // the default alternating patterns
        {0x000000FFu, 0xFFFFFF00u, 2}, // Alt ff
        {0x12345678u, 0x12345678u, 1}, // Pattern 12345678
        {0xFFFFFFFFu, 0xFFFFFFFFu, 1},
    };
    for (const auto& pt : patterns) {
        fill_load_buffer(pt.data, pt.alt);
        for (int registers : {1, 2}) {
            for (int blocks : {1, 3, 16}) {
                // The values are increment, check mode, register count, byte offset and blocks, in
                // that order.
                load_setup s{4, pt.check_mode, registers, 0, blocks};
                // The kernels continue from the current check_value, so it has to hold the data
                // pattern before the run.
                check_value = pt.data;
                run_load_passes(s, 5);
                EXPECT_EQ(check_value, pt.data)
                    << std::hex << pt.data << " reg " << registers << " blocks " << blocks;
            }
        }
    }
}

// Word 64 + 56 is in block 1, and 56 % 16 = 8 puts it in the XOR half of the last group. Its value
// differs from alt_pattern by 2, a bit that data_pattern lacks, so A5A5A5A5 ends as A5A5A5A7.
TEST_F(LoadKernels, AlteredWordsChangeTheCheckValue)
{
    struct {
        const char* what;
        int check_mode;
        int registers;
        int blocks;
        int word;          // buffer word altered before the run
        std::uint32_t now; // its altered value
        std::uint32_t check;
    } cases[] = {
        // An AND word without a one-bit of data_pattern loses that bit for good.
        {"AND half, bit 0 missing", 2, 1, 1, 3, 0xA5A5A5A4u, 0xA5A5A5A4u},
        {"AND half, two registers", 2, 2, 2, 64 + 6, 0x25A5A5A5u, 0x25A5A5A5u},
        {"AND check", 1, 1, 4, 200, 0xA5A5A505u, 0xA5A5A505u},
        {"AND check, odd word", 1, 2, 4, 201, 0xA5A5A505u, 0xA5A5A505u},
        // An XOR word flips the bits of its difference from alt_pattern.
        {"XOR half, bit inside data_pattern", 2, 1, 1, 8, 0x5A5A5B5Au, 0xA5A5A4A5u},
        {"XOR half, two registers", 2, 2, 1, 9, 0x5A5A5B5Au, 0xA5A5A4A5u},
        // A bit outside data_pattern is cleared by the next group's AND half...
        {"XOR half, bit outside, group follows", 2, 1, 1, 8, 0x5A5A5A58u, 0xA5A5A5A5u},
        // ...but stays when no group follows in the pass.
        {"XOR half, bit outside, last group", 2, 1, 2, 64 + 56, 0x5A5A5A58u, 0xA5A5A5A7u},
        {"outside the pass: not read", 2, 1, 1, 64, 0u, 0xA5A5A5A5u},
    };
    for (const auto& c : cases) {
        // In mode 1 every word is ANDed, so both halves need the same pattern; the alternate one
        // would clear the check value.
        fill_load_buffer(0xA5A5A5A5u, c.check_mode == 1 ? 0xA5A5A5A5u : 0x5A5A5A5Au);
        load_buffer[c.word] = c.now;
        load_setup s{4, c.check_mode, c.registers, 0, c.blocks};
        check_value = 0xA5A5A5A5u;
        // One pass only: a second would begin with an AND half and clear the stray bit of the
        // last-group case.
        run_load_passes(s, 1);
        EXPECT_EQ(check_value, c.check) << c.what << std::hex << ": " << check_value;
        // Holding the model to the same hand-worked values lets the next test rely on it.
        EXPECT_EQ(check_value, expected_check_value(s, 0xA5A5A5A5u, 1)) << c.what;
    }
}

TEST_F(LoadKernels, KernelsReadLittleEndianWordsAtAnyByteOffset)
{
    // Every byte different, so a word read from the wrong place or in the wrong order shows.
    auto* bytes = reinterpret_cast<unsigned char*>(load_buffer);
    // 37 is odd, so 256 bytes in a row take 256 different values. The first four are 0B, 30, 55
    // and 7A, which makes the word at offset 0 equal to 7A55300B. The 4096 bytes more than cover
    // the 3 blocks plus offset 64 read below.
    for (int i = 0; i < 4096; ++i) {
        bytes[i] = static_cast<unsigned char>(i * 37 + 11);
    }
    // 1, 2, 3 and 5 are not multiples of the word size; 64 is the largest Offset accepted.
    for (int offset : {0, 1, 2, 3, 5, 64}) {
        for (int check_mode : {1, 2}) {
            for (int registers : {1, 2}) {
                for (int passes : {1, 2}) {
                    load_setup s{4, check_mode, registers, offset, 3};
                    check_value = 0xFFFFFFFFu;
                    run_load_passes(s, passes);
                    EXPECT_EQ(check_value, expected_check_value(s, 0xFFFFFFFFu, passes))
                        << "offset " << offset << " mode " << check_mode << " reg " << registers << " passes "
                        << passes;
                }
            }
        }
    }
}

TEST_F(LoadKernels, PlainKernelsLeaveTheCheckValueAndReachTheLargestSize)
{
    fill_load_buffer(0xA5A5A5A5u, 0x5A5A5A5Au);
    // KB 4096 with Offset 64, the furthest any kernel reads.
    const load_setup setups[] = {
        {4, 0, 1, 64, 16384}, {4, 0, 2, 64, 16384}, {32, 0, 1, 64, 2048}, {32, 0, 1, 3, 1}};
    // Mode 0 loads without checking, so an arbitrary value has to survive. 16384 blocks of 256
    // bytes and 2048 blocks of 2048 bytes both come to 4 MB.
    for (const auto& s : setups) {
        check_value = 0x12345678u;
        run_load_passes(s, 2);
        EXPECT_EQ(check_value, 0x12345678u);
    }
    check_value = 0xA5A5A5A5u;
    // The checking kernel covers the same 4 MB, at offset 0 because the command line refuses Check
    // together with an Offset.
    run_load_passes({4, 2, 2, 0, 16384}, 1);
    EXPECT_EQ(check_value, 0xA5A5A5A5u);
    run_load_passes({4, 2, 1, 0, 1}, 0); // no passes, no change
    EXPECT_EQ(check_value, 0xA5A5A5A5u);
}

// A block is 64 dwords at Inc 4 and 512 at Inc 32. The KB factor scales the first size only, and a
// part block is dropped: KB 3 at Inc 32 gives 2 x 0.75 = 1.5, so 1 block.
TEST(BusSizes, BlockCountsOfTheThreeSizes)
{
    struct {
        int increment;
        int kb; // 0: no KB keyword
        int counts[3];
        int first_dwords, first_kb;
    } cases[] = {
        {32, 0, {2, 32, 1024}, 1024, 4},
        {4, 0, {16, 256, 8192}, 1024, 4},
        {32, 2, {1, 32, 1024}, 512, 2},
        {32, 3, {1, 32, 1024}, 512, 2},
        {4, 3, {12, 256, 8192}, 768, 3},
        {32, 32, {16, 32, 1024}, 8192, 32},
        {4, 2, {8, 256, 8192}, 512, 2},
        {4, 4096, {16384, 256, 8192}, 1048576, 4096},
        {32, 4095, {2047, 32, 1024}, 1048064, 4094},
    };
    for (const auto& c : cases) {
        float kb_factor = c.kb == 0 ? 1.0f : static_cast<float>(c.kb) * 0.25f;
        int counts[SIZE_SLOTS];
        derive_block_counts(block_dwords_of(c.increment), kb_factor, counts);
        for (int s = 0; s < SIZE_SLOTS; ++s) {
            EXPECT_EQ(counts[s], c.counts[s]) << "Inc " << c.increment << " KB " << c.kb << " size " << s;
        }
        // The size is worked back from whole blocks, so it may be below the KB asked for: 4095 at
        // Inc 32 gives 2047 blocks, or 4094 KB.
        int dwords = block_dwords_of(c.increment) * counts[0];
        EXPECT_EQ(dwords, c.first_dwords);
        EXPECT_EQ(kb_of(dwords), c.first_kb);
    }
    // The arguments are the check request and the pattern count. Without a request the mode is 0;
    // one pattern selects AND alone, two select AND with XOR.
    EXPECT_EQ(check_mode_of(0, 2), 0);
    EXPECT_EQ(check_mode_of(1, 1), 1);
    EXPECT_EQ(check_mode_of(1, 2), 2);
}

// From 100 loops the factor is 100 below 10 ms, 10 below 100 ms, 5 up to and including 1500 ms,
// and 2 above that. A negative time counts as a very short one.
TEST(BusCalibration, GrowthOfTheCountAfterAShortRound)
{
    struct {
        std::int32_t elapsed_ms;
        std::int64_t next;
    } cases[] = {
        {-7, 10000}, {0, 10000},  {9, 10000},  {10, 1000},  {99, 1000},
        {100, 500},  {1500, 500}, {1501, 200}, {2000, 200},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(grown_calibration_loops(100, c.elapsed_ms), c.next) << c.elapsed_ms;
    }
    const std::int64_t top = std::numeric_limits<std::int64_t>::max();
    // 100 times top / 50 would pass the 64-bit range, so the count stops at the maximum instead of
    // overflowing.
    EXPECT_EQ(grown_calibration_loops(top / 50, 0), top);
    EXPECT_EQ(grown_calibration_loops(top, 1600), top);
}

// Calibration starts at 100 loops and grows by the rule above: 5, 50, 500 and 1600 ms give 10000,
// 100000, 500000 and 1000000. Exactly 2000 ms is not yet long enough. Ten rounds of 1500 ms end at
// 100 x 5^9 = 195312500.
TEST(BusCalibration, RoundsUntilOneIsLongerThanTwoSeconds)
{
    struct {
        std::vector<std::int32_t> times; // of the rounds in turn
        int rounds;
        calibration_result result;
    } cases[] = {
        {{2001}, 1, {100, 2001}},
        {{5, 50, 500, 1600, 2100}, 5, {1000000, 2100}},
        {{2000, 2000, 2500}, 3, {400, 2500}},
        // The tenth round ends it whatever its time.
        {{1500, 1500, 1500, 1500, 1500, 1500, 1500, 1500, 1500, 1500}, 10, {195312500, 1500}},
        {{1600, 1600, 1600, 1600, 1600, 1600, 1600, 1600, 1600, 0}, 10, {51200, 0}},
    };
    for (const auto& c : cases) {
        std::size_t round = 0;
        std::vector<std::int64_t> counts;
        calibration_result r = calibrate([&](std::int64_t loops) {
            counts.push_back(loops);
            // A surplus round gets a time long enough to end the calibration, so the error shows
            // in the round count rather than as a read past the list.
            return round < c.times.size() ? c.times[round++] : 99999;
        });
        EXPECT_EQ(static_cast<int>(counts.size()), c.rounds);
        EXPECT_EQ(r.loops, c.result.loops);
        EXPECT_EQ(r.elapsed_ms, c.result.elapsed_ms);
    }
}

TEST(BusCalibration, TotalAndItsSplit)
{
    // The total is the wanted time over the measured time, multiplied by the loops: 5000 / 2100 x
    // 100 is about 238.1.
    EXPECT_DOUBLE_EQ(total_loops_after(0.0, 5000, {100, 2100}), 5000.0 / 2100.0 * 100.0);
    EXPECT_EQ(total_loops_after(0.0, 5000, {1000000, 2500}), 2000000.0);
    // A round of no measurable time keeps the total of the size before (0.0 at the first).
    EXPECT_EQ(total_loops_after(0.0, 5000, {100, 0}), 0.0);
    EXPECT_EQ(total_loops_after(1234.5, 5000, {100, -4}), 1234.5);

    struct {
        // outer is the number of whole millions in the total, but at least 1, and inner is the
        // total divided by outer with the fraction dropped. 2500000 gives 2 and 1250000; 1999999
        // still gives 1, so inner can come close to two million.
        double total;
        std::int64_t outer, inner;
    } cases[] = {
        {0.0, 1, 0},
        {238.095, 1, 238},
        {999999.9, 1, 999999},
        {1000000.0, 1, 1000000},
        {1000000.5, 1, 1000000},
        {1999999.0, 1, 1999999},
        {2500000.0, 2, 1250000},
        {3333333.0, 3, 1111111},
        {5.0e12, 5000000, 1000000},
    };
    for (const auto& c : cases) {
        final_loops f = split_total_loops(c.total);
        EXPECT_EQ(f.outer, c.outer) << c.total;
        EXPECT_EQ(f.inner, c.inner) << c.total;
    }

    // The largest total a calibration can give (its count at the top of the 64-bit range, a
    // round of 1 ms, Secs 600) still splits into counts inside that range.
    const std::int64_t top = std::numeric_limits<std::int64_t>::max();
    // This total is about 5.5e24, far beyond 64 bits, so it has to stay a double until it is
    // split; outer is then 0.6 of the maximum and fits.
    double largest = total_loops_after(0.0, 600000, {top, 1});
    final_loops f = split_total_loops(largest);
    EXPECT_NEAR(static_cast<double>(f.outer), 0.6 * static_cast<double>(top),
                1e-9 * static_cast<double>(top));
    EXPECT_NEAR(static_cast<double>(f.inner), 1000000.0, 1.0);
}

TEST(BusFigures, RatesCountLoadsOfFourBytes)
{
    // 2,560,000,000 loads in 5 s are 512 million a second, and four bytes each make 2048 MB/s,
    // with a megabyte of 1,000,000 bytes. A block counts as 64 loads whatever the increment.
    bus_figures f = figures_of(16, {2, 1250000}, 5000);
    EXPECT_DOUBLE_EQ(f.secs, 5.0);
    EXPECT_DOUBLE_EQ(f.mips, 512.0); // 64 x 16 x 2 x 1,250,000 loads in 5 s
    EXPECT_DOUBLE_EQ(f.mb_per_sec, 2048.0);
    // Beyond the 32-bit range of the counts' product.
    bus_figures big = figures_of(8192, {4000, 1000000}, 600000);
    EXPECT_NEAR(big.mips, 3495253.333, 0.001);
}

// The inner count is printed before the outer one, the reverse of their order in the struct. The
// KB column follows from the dwords: 524288 x 4 / 1024 = 2048. The line has no newline, because
// write_check_ending supplies it.
TEST(BusReport, ResultLineLayout)
{
    struct {
        result_line line;
        const char* text;
    } cases[] = {
        {{1024, {2, 1250000}, 1, 4, 0, 5000, 16},
         "    1024    4 1250000   2   1   4   0    5.0   512.0    2048"},
        {{524288, {1, 1543}, 2, 4, 0, 5030, 8192},
         "  524288 2048    1543   1   2   4   0    5.0   160.8     643"},
        {{512, {40, 1000000}, 1, 32, 64, 600010, 1},
         "     512    2 1000000  40   1  32  64  600.0     4.3      17"},
        // A final run of no measurable time has no rates.
        {{1024, {1, 0}, 1, 32, 0, 0, 2}, "    1024    4       0   1   1  32   0    0.0     n/a     n/a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(written([](std::FILE* f,
                             const void* l) { write_result_line(f, *static_cast<const result_line*>(l)); },
                          &c.line),
                  c.text);
    }
}

// Mode 0 ends the line whatever the check value is. In the other modes a value equal to
// data_pattern prints OK with the kind of check; a different one prints in hex, padded to eight
// places after a space.
TEST(BusReport, LineEndings)
{
    // The struct is named, unlike in the other tables, because the lambda below has to cast back
    // to it.
    struct ending {
        int check_mode;
        std::uint32_t check_value, data_pattern;
        const char* text;
    } cases[] = {
        {0, 0x1234u, 0xA5A5A5A5u, "\n"},
        {1, 0x12345678u, 0x12345678u, "  OK AND\n"},
        {2, 0xA5A5A5A5u, 0xA5A5A5A5u, "  OK A+X\n"},
        {2, 0xA5A5A5A4u, 0xA5A5A5A5u, " a5a5a5a4\n"},
        {1, 0xFFu, 0x1FFu, "       ff\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(written(
                      [](std::FILE* f, const void* e) {
                          // This c is the lambda's own, reached through the pointer, since a
                          // lambda without captures cannot use the loop's c.
                          auto* c = static_cast<const ending*>(e);
                          write_check_ending(f, c->check_mode, c->check_value, c->data_pattern);
                      },
                      &c),
                  c.text);
    }
}

} // namespace
