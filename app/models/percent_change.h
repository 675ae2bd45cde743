#pragma once

namespace zelvanor {

// How far a figure moved against the one before, in percent: (current - previous) / previous
// x 100; from a previous 0 it is 100 when the figure is not 0 now, else 0. A negative previous
// value keeps its sign in the division.
inline double percentChange(double current, double previous)
{
    if (previous != 0)
        return (current - previous) / previous * 100.0;
    return current != 0 ? 100.0 : 0.0;
}

} // namespace zelvanor
