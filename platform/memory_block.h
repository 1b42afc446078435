// Blocks of memory as large as a command line may ask for, taken from the system directly:
// a request the system cannot grant is refused (null), however large it is.
#pragma once
#include <cstddef>

void* platform_take_memory(std::size_t bytes);
void platform_give_back_memory(void* block, std::size_t bytes);
