// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of the durability logic per call, and of a field holding a very long text.
#include "durability.h"
#include "numberconversion.h"

#include <benchmark/benchmark.h>

namespace {

const QLocale russian(QLocale::Russian, QLocale::Russia);

void BM_ParseNumber(benchmark::State &state)
{
    const QString text = QStringLiteral("1,375");
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseNumber(text, russian));
}
BENCHMARK(BM_ParseNumber);

void BM_TotalDurability(benchmark::State &state)
{
    double current = 5, maximum = 10;
    for (auto _ : state) {
        benchmark::DoNotOptimize(current);
        benchmark::DoNotOptimize(maximum);
        benchmark::DoNotOptimize(TotalDurability(current, maximum));
    }
}
BENCHMARK(BM_TotalDurability);

void BM_FormatNumber(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatNumber(1.375, russian));
}
BENCHMARK(BM_FormatNumber);

// A field of n characters: a digit run (a number beyond the range) or junk (not a number).
template <char16_t Fill> void BM_ParseLongField(benchmark::State &state)
{
    const QString text(static_cast<qsizetype>(state.range(0)), QChar(Fill));
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(ParseNumber(text, russian));
        } catch (const NumberFailure &failure) {
            benchmark::DoNotOptimize(failure.kind());
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseLongField<u'7'>)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 20)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ParseLongField<u'x'>)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 20)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
