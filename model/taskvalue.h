#pragma once

// The task window's random reading: a whole number 0..99, drawn afresh from a
// generator reseeded at every draw.

#include <cstdint>
#include <functional>

namespace photometer {

inline constexpr int TASK_VALUE_LIMIT = 100; // values are 0 .. TASK_VALUE_LIMIT - 1

class TaskValueGenerator {
public:
    // seedSource is asked for a fresh seed at every draw (the time of day in the
    // program, a fixed sequence in tests).
    explicit TaskValueGenerator(std::function<std::uint64_t()> seedSource);

    // floor(r * 100) for r uniform in [0, 1).
    int drawTaskValue();

private:
    std::function<std::uint64_t()> seedSource_;
};

} // namespace photometer
