/*
 * Times text::ToUtf8 on one short line of mixed Cyrillic and Latin text.
 */
#include <benchmark/benchmark.h>

#include "core/text.h"

static void BM_ToUtf8(benchmark::State& state) {
  const char* s = "Вы хотите выйти из игры? Редактор Rededezid"_cp;
  for (auto _ : state) benchmark::DoNotOptimize(text::ToUtf8(s));
}
BENCHMARK(BM_ToUtf8);
