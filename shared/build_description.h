// The build description, generated for each program from the flags it is compiled with.
#pragma once

extern const char compiler_text[];     // compiler, version and target, e.g. "GCC 12.2.0 x86-64 Linux"
extern const char optimisation_text[]; // "   No optimisation", or the optimisation options used
