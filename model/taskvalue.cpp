#include "taskvalue.h"

#include <random>
#include <utility>

namespace photometer {

TaskValueGenerator::TaskValueGenerator(std::function<std::uint64_t()> seedSource)
    : seedSource_(std::move(seedSource))
{
}

int TaskValueGenerator::drawTaskValue()
{
    std::mt19937_64 generator(seedSource_());
    // r = k / 2^53 with k uniform in [0, 2^53): exactly representable and never 1.
    // (generate_canonical may round up to 1.0 in some standard libraries.)
    // floor(r * 100) is then (k * 100) >> 53, exact in 64 bits.
    const std::uint64_t k = generator() >> 11;
    return static_cast<int>((k * TASK_VALUE_LIMIT) >> 53);
}

} // namespace photometer
