// Block read of the fault-finding test build: after every read of data file 2 (".tm3") at
// the block of repeat 1 and pattern 48, bit 0 of data words 5 and 100 is flipped, as a disk
// that returns damaged data would do. Each read pass then costs 5 + 2 = 7.
#include "disk_blocks_kernels.h"

namespace
{
constexpr int DAMAGED_FILE = 2;
constexpr long DAMAGED_OFFSET = 47L * BLOCK_BYTES; // repeat 1, pattern 48 (no header block)
constexpr int DAMAGED_WORDS[] = {5, 100};
} // namespace

std::size_t read_block(std::FILE* stream, int file_number)
{
    long offset = std::ftell(stream);
    std::size_t bytes = std::fread(read_block_buffer, 1, BLOCK_BYTES, stream);
    if (file_number == DAMAGED_FILE && offset == DAMAGED_OFFSET) {
        for (int w : DAMAGED_WORDS) {
            read_block_buffer[w + 2] ^= 1;
        }
    }
    return bytes;
}
