// Results files opened for appending.
#include "files.h"

std::FILE* platform_open_results(const char* name)
{
    std::FILE* file = std::fopen(name, "a+");
    if (file != nullptr) {
        std::setvbuf(file, nullptr, _IOFBF, 64 * 1024);
    }
    return file;
}
