// Times text layout against text length. Wrapping must grow linearly: the
// font engine's own wrapping re-measured each growing line and took about a
// minute for 16,000 words. Compare the per-word time across sizes (the
// "words" counter gives rate per word): a flat rate is linear.
#include "engine/core/Log.h"
#include "engine/render/TextLineBreaker.h"
#include "engine/render/TextRasterizer.h"

#include <benchmark/benchmark.h>

#include <string>

namespace heist {
namespace {

std::string Words(int64_t n) {
  static const char* const kWords[] = {"steal", "every", "treasure", "in", "the", "maze", "guards", "watch"};
  std::string text;
  for (int64_t i = 0; i < n; ++i) {
    if (i) text += ' ';
    text += kWords[i % 8];
  }
  return text;
}

void BM_WrapWithFixedWidthGlyphs(benchmark::State& state) {
  const std::string text = Words(state.range(0));
  auto measure = [](std::string_view piece) { return static_cast<int>(piece.size()) * 12; };
  for (auto _ : state) benchmark::DoNotOptimize(TextLineBreaker::Wrap(text, 900, measure));
  state.counters["words"] = benchmark::Counter(static_cast<double>(state.range(0)) * state.iterations(),
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WrapWithFixedWidthGlyphs)->Arg(4000)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond);

// The whole Render call, wrapped at 900 px: the layout, and the drawing of
// the lines a texture holds. Second argument 0: the fonts a game run uses
// (the packaged subset, which holds these words); 1: the system font alone.
void BM_RenderWrappedText(benchmark::State& state) {
  Log::SetStderr(false);  // the cut of an overlong text warns each time
  TextRasterizer raster;
  if (state.range(1) == 1) raster.SetFonts(std::nullopt, TextRasterizer::FindFont("ja"));
  if (!raster.available()) {
    state.SkipWithError("no font holds Latin and Japanese glyphs");
    return;
  }
  const std::string text = Words(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(raster.Render(text, 32, 900));
    raster.EndFrame(0);  // drops the cached texture: every pass lays out anew
    raster.EndFrame(0);
  }
  state.counters["words"] = benchmark::Counter(static_cast<double>(state.range(0)) * state.iterations(),
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RenderWrappedText)
    ->ArgsProduct({{1000, 4000, 16000}, {0, 1}})
    ->ArgNames({"words", "system_font"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace heist

BENCHMARK_MAIN();
