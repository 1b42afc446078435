// Counts that a calibration grows by multiplication from round to round. A clock that hardly
// advances (or a machine far faster than the calibration foresaw) keeps every round short, so
// the count is held at the largest value its type can hold instead of overflowing.
#pragma once
#include <limits>

// count x factor, or the largest Count when the product does not fit; count >= 0, factor > 0.
template <typename Count> constexpr Count grown_count(Count count, int factor)
{
    constexpr Count largest = std::numeric_limits<Count>::max();
    return count > largest / factor ? largest : static_cast<Count>(count * factor);
}
