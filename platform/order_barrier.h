// A barrier for timed loops: the value must exist, computed, in a register at this point, so
// the optimiser can neither reassociate the operations on either side of it (into partial
// sums, say) nor drop or hoist them. It emits no instruction.
#pragma once
#include <cstdint>

static inline void order_barrier(std::int32_t& value)
{
    asm volatile("" : "+r"(value));
}

static inline void order_barrier(std::uint32_t& value)
{
    asm volatile("" : "+r"(value));
}

static inline void order_barrier(double& value)
{
    asm volatile("" : "+x"(value));
}

static inline void order_barrier(float& value)
{
    asm volatile("" : "+x"(value));
}
