// Block read of the fault-finding test build: after every read of data file 2 (".tm3") at
// the block of repeat 1 and pattern 48, bit 0 of data words 5 and 100 is flipped, as a disk
// that returns damaged data would do. Each read pass then costs 5 + 2 = 7. Built with
// STALL_AT_SECOND_DAMAGE, the second read of that block never returns, as a disk that hangs
// would do: the run stays in its second pass, after its first has found the damage.
#include "disk_blocks_kernels.h"

#include <unistd.h>

namespace
{
constexpr int DAMAGED_FILE = 2;
constexpr long DAMAGED_OFFSET = 47L * BLOCK_BYTES; // repeat 1, pattern 48 (no header block)
constexpr int DAMAGED_WORDS[] = {5, 100};
int damaged_reads = 0;
} // namespace

std::size_t read_block(std::FILE* stream, int file_number)
{
    long offset = std::ftell(stream);
    std::size_t bytes = std::fread(read_block_buffer, 1, BLOCK_BYTES, stream);
    if (file_number == DAMAGED_FILE && offset == DAMAGED_OFFSET) {
        ++damaged_reads;
#ifdef STALL_AT_SECOND_DAMAGE
        while (damaged_reads == 2) {
            pause();
        }
#endif
        for (int w : DAMAGED_WORDS) {
            read_block_buffer[w + 2] ^= 1;
        }
    }
    return bytes;
}
