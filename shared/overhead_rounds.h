// Rules that keep a measured overhead sound on a busy machine, for the benchmarks that time
// an overhead in rounds and subtract it from their timed spans.
#pragma once

// A round of 1 second spans 100 clock steps, which resolve its cost to 1 %; as a difference
// of two readings it may come out a hair under 1.0. Shorter rounds do not resolve a cost.
constexpr bool resolves_cost(double round_seconds)
{
    return round_seconds >= 0.995;
}

// Seconds of a timed span less the measured overhead of the work it repeats besides the timed
// code, or the whole span when the overhead comes out larger. That work ran inside the span,
// so a larger figure can only be a mismeasured one; subtracted, it would leave a negative time
// and rate.
constexpr double net_seconds(double span, double overhead)
{
    const double net = span - overhead;
    return net >= 0.0 ? net : span;
}
