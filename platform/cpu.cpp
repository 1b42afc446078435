// Real processor check: CPUID leaf 1, EDX bit 23.
#include "cpu.h"

#include <cpuid.h>

cpu_mmx platform_cpu_mmx()
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) {
        return cpu_mmx::no_cpuid;
    }
    return (edx & (1u << 23)) != 0 ? cpu_mmx::present : cpu_mmx::absent;
}
