// wyvernock: the block read of the real program.
#include "disk_blocks_kernels.h"

std::size_t read_block(std::FILE* stream, int /*file_number*/)
{
    return std::fread(read_block_buffer, 1, BLOCK_BYTES, stream);
}
