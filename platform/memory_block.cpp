// Memory blocks mapped anonymously. A heap allocator may treat a request past its own limit
// as a fault; the system simply refuses what it cannot grant.
#include "memory_block.h"

#include <sys/mman.h>

void* platform_take_memory(std::size_t bytes)
{
    if (bytes == 0) {
        bytes = 1;
    }
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}

void platform_give_back_memory(void* block, std::size_t bytes)
{
    if (block != nullptr) {
        munmap(block, bytes == 0 ? 1 : bytes);
    }
}
