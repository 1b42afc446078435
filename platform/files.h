// Results files: appended to, with a buffer large enough that every flush writes whole lines.
#pragma once
#include <cstdio>

// fopen(name, "a+") with a 64 KiB full buffer; null when the file cannot be opened.
std::FILE* platform_open_results(const char* name);
