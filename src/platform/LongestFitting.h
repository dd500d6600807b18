#pragma once
// Shortening text to a width by bisection: a few measures instead of one per removed
// character.

// The largest n in [0, count] for which fits(n) holds, fits being monotone (true up to some
// n, false beyond); fits(0) is taken as true.
template <class F>
int LongestFitting(int count, F fits)
{
    int lo = 0, hi = count;
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}
