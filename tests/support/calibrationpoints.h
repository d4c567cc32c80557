#pragma once

#include "calibrationfit.h"

#include <initializer_list>
#include <utility>
#include <vector>

// Points (C, D) numbered as entries from 1, as the journal would give them.
inline std::vector<photometer::CalibrationPoint>
points(std::initializer_list<std::pair<double, double>> pairs)
{
    std::vector<photometer::CalibrationPoint> result;
    long long number = 0;
    for (const auto& [c, d] : pairs)
        result.push_back({++number, c, d});
    return result;
}
