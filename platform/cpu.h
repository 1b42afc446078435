// Processor features (a seam: test builds can link a processor without MMX).
#pragma once

enum class cpu_mmx { no_cpuid, absent, present };

cpu_mmx platform_cpu_mmx();
