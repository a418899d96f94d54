// The median the benchmarks report of their runs, which a run slowed by the shared machine moves
// less than the mean.
#pragma once

#include <algorithm>
#include <vector>

// The median of a non-empty list.
inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
