// Block read of a test build that sees two data files cut short, as a disk that lost their
// ends would show them (in a run of 1 repeat): file 1 (".tm2") ends 512 bytes before the end
// of its last block, which reads 1536 bytes; file 3 (".tm4") ends before its last block,
// which reads nothing.
#include "disk_blocks_kernels.h"

#include <algorithm>

namespace
{
long end_of(int file_number)
{
    const long whole = 164L * BLOCK_BYTES;
    switch (file_number) {
    case 1:
        return whole - 512;
    case 3:
        return whole - BLOCK_BYTES;
    default:
        return -1;
    }
}
} // namespace

std::size_t read_block(std::FILE* stream, int file_number)
{
    long end = end_of(file_number);
    if (end < 0) {
        return std::fread(read_block_buffer, 1, BLOCK_BYTES, stream);
    }
    long left = std::max(0L, end - std::ftell(stream));
    return std::fread(read_block_buffer, 1, static_cast<std::size_t>(std::min<long>(left, BLOCK_BYTES)),
                      stream);
}
