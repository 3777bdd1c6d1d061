/*
 * Draws two bar charts, one above the other, into a texture and saves it as a PNG. Write splits
 * the columns into parallel lists, and Panel scales each list and paints it through Fill, which
 * clips to the texture.
 */
#include "tools/bot/RampPlot.h"

#include "engine/image/PngTexture.h"
#include "engine/image/Texture.h"

#include <algorithm>
#include <cstdint>

namespace heist {

namespace {

constexpr int kColumn = 12;  // pixels per stage
constexpr int kPanel = 200;  // pixels per panel
constexpr int kMargin = 10;

struct Rgb {
  uint8_t r, g, b;
};

void Fill(Texture& t, int x0, int y0, int x1, int y1, Rgb c) {
  for (int y = std::max(0, y0); y < std::min(t.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(t.width, x1); ++x) {
      uint8_t* p = &t.pixels[(static_cast<size_t>(y) * t.width + x) * 4];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = 255;
    }
}

// One panel with its bottom at `base` (rows grow downwards).
void Panel(Texture& t, int base, const std::vector<double>& values, const std::vector<bool>& ok, double grid, Rgb c) {
  // The list must not be empty. Using the grid step as a floor avoids dividing by zero: with a
  // largest value of 200 and a grid of 500, the bar is 80 of 200 pixels high.
  const double top = std::max(grid, *std::max_element(values.begin(), values.end()));
  for (double g = grid; g <= top; g += grid) {
    const int y = base - static_cast<int>(g / top * kPanel);
    Fill(t, kMargin, y, t.width - kMargin, y + 1, {220, 220, 220});
  }
  for (size_t i = 0; i < values.size(); ++i) {
    const int x = kMargin + static_cast<int>(i) * kColumn;
    // A failed stage gets a fixed 20-pixel stub whatever its numbers; a cleared one shows at least
    // one pixel.
    const int h = ok[i] ? std::max(1, static_cast<int>(values[i] / top * kPanel)) : kPanel / 10;
    Fill(t, x + 1, base - h, x + kColumn - 1, base, ok[i] ? c : Rgb{200, 40, 40});
  }
  Fill(t, kMargin, base, t.width - kMargin, base + 1, {0, 0, 0});
}

}  // namespace

bool RampPlot::Write(const std::string& path, const std::vector<Column>& columns) {
  const int n = std::max<int>(1, static_cast<int>(columns.size()));
  Texture t(2 * kMargin + n * kColumn, 2 * kPanel + 4 * kMargin);
  std::vector<double> steps, attempts;
  std::vector<bool> ok;
  for (const Column& c : columns) {
    steps.push_back(static_cast<double>(c.steps));
    attempts.push_back(static_cast<double>(c.attempts));
    ok.push_back(c.cleared);
  }
  // Panel needs a value to scale by, so an empty ramp is drawn as one cleared stage at zero.
  if (columns.empty()) {
    steps.push_back(0);
    attempts.push_back(0);
    ok.push_back(true);
  }
  // The baselines fall at rows 210 and 430 of 440.
  Panel(t, kMargin + kPanel, steps, ok, 500.0, {40, 90, 200});
  Panel(t, 3 * kMargin + 2 * kPanel, attempts, ok, 10.0, {40, 160, 90});
  return SavePngTexture(path, t);
}

}  // namespace heist
