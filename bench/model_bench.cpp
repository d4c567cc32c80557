// The model's own cost: reading a concentration text, the whole concentration
// rule, and writing a decimal.
#include "numbertext.h"
#include "photometer.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// What students type.
const std::vector<std::string> texts{"0.5", "0.4", "0.125", "0.375",  "0.99", "7.5",
                                     "1",   "0",   "-1",    "0.9999", "1e-3", "12.75"};

void parseDecimal(benchmark::State& state)
{
    for (auto _ : state) {
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(photometer::NumberText::parseDecimal(text, '.'));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(texts.size()));
}
BENCHMARK(parseDecimal);

void parseDecimalWithComma(benchmark::State& state)
{
    std::vector<std::string> commaTexts = texts;
    for (std::string& text : commaTexts) {
        for (char& c : text) {
            if (c == '.')
                c = ',';
        }
    }
    for (auto _ : state) {
        for (const std::string& text : commaTexts)
            benchmark::DoNotOptimize(photometer::NumberText::parseDecimal(text, ','));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(texts.size()));
}
BENCHMARK(parseDecimalWithComma);

void acceptConcentration(benchmark::State& state)
{
    for (auto _ : state) {
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(photometer::acceptConcentration(text, '.'));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(texts.size()));
}
BENCHMARK(acceptConcentration);

void formatDecimal(benchmark::State& state)
{
    const double values[] = {0.99, 0.5, 1.0, 12.0, 180.0, 123456789012345.0};
    for (auto _ : state) {
        for (const double value : values)
            benchmark::DoNotOptimize(photometer::NumberText::formatDecimal(value, ','));
    }
    state.SetItemsProcessed(state.iterations() * 6);
}
BENCHMARK(formatDecimal);

} // namespace

BENCHMARK_MAIN();
