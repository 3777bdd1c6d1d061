#include "tools/bot/RampPlot.h"

#include "engine/image/PngTexture.h"
#include "engine/image/Texture.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace heist {

namespace {

constexpr int kColumn = 12;  // pixels per stage
constexpr int kPanel = 200;  // pixels per panel
constexpr int kMargin = 10;
constexpr int kLeft = 60;    // room for the value labels
constexpr int kTitle = 16;   // room for a panel's name above it
constexpr int kAxis = 18;    // room for the stage indices below a panel
constexpr int kDot = 2;      // pixels per font dot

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

// A 3x5 dot font for the labels: digits and the letters the plot names.
const char* Glyph(char c) {
  switch (c) {
    case '0': return "111101101101111";
    case '1': return "010110010010111";
    case '2': return "111001111100111";
    case '3': return "111001111001111";
    case '4': return "101101111001001";
    case '5': return "111100111001111";
    case '6': return "111100111101111";
    case '7': return "111001001001001";
    case '8': return "111101111101111";
    case '9': return "111101111001111";
    case 'A': return "010101111101101";
    case 'C': return "111100100100111";
    case 'D': return "110101101101110";
    case 'E': return "111100110100111";
    case 'G': return "111100101101111";
    case 'I': return "111010010010111";
    case 'L': return "100100100100111";
    case 'M': return "101111111101101";
    case 'N': return "110101101101101";
    case 'O': return "111101101101111";
    case 'P': return "111101111100100";
    case 'R': return "110101110101101";
    case 'S': return "111100111001111";
    case 'T': return "111010010010010";
    case 'U': return "101101101101111";
    case 'X': return "101101010101101";
    case 'Y': return "101101010010010";
    default: return "000000000000000";
  }
}

constexpr int kGlyphWidth = 4 * kDot;  // three dots and a gap

// `text` with its top-left corner at x, y.
void Text(Texture& t, int x, int y, const std::string& text, Rgb c) {
  for (char ch : text) {
    const char* g = Glyph(ch);
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 3; ++col)
        if (g[row * 3 + col] == '1')
          Fill(t, x + col * kDot, y + row * kDot, x + (col + 1) * kDot, y + (row + 1) * kDot, c);
    x += kGlyphWidth;
  }
}

// One panel with its bottom at `base` (rows grow downwards): its name
// above, each grid line's value on the left, every tenth stage's index
// below.
void Panel(Texture& t, int base, const std::vector<double>& values, const std::vector<bool>& ok, double grid, Rgb c,
           const std::string& name) {
  const double top = std::max(grid, *std::max_element(values.begin(), values.end()));
  const Rgb ink{60, 60, 60};
  Text(t, kLeft, base - kPanel - kTitle + 2, name, ink);
  // At most about eight labelled lines, whatever the largest value.
  double step = grid;
  while (top / step > 8.0) step *= 2.0;
  for (double g = grid; g <= top; g += grid) {
    const int y = base - static_cast<int>(g / top * kPanel);
    Fill(t, kLeft, y, t.width - kMargin, y + 1, {220, 220, 220});
    const long label = static_cast<long>(g);
    if (label % static_cast<long>(step) == 0) {
      const std::string digits = std::to_string(label);
      Text(t, kLeft - 4 - static_cast<int>(digits.size()) * kGlyphWidth, y - 5 * kDot / 2, digits, ink);
    }
  }
  for (size_t i = 0; i < values.size(); ++i) {
    const int x = kLeft + static_cast<int>(i) * kColumn;
    const int h = ok[i] ? std::max(1, static_cast<int>(values[i] / top * kPanel)) : kPanel / 10;
    Fill(t, x + 1, base - h, x + kColumn - 1, base, ok[i] ? c : Rgb{200, 40, 40});
    if (i % 10 == 0) {
      Fill(t, x, base, x + 1, base + 5, {0, 0, 0});
      Text(t, x + 2, base + 4, std::to_string(i), ink);
    }
  }
  Fill(t, kLeft, base, t.width - kMargin, base + 1, {0, 0, 0});
  Fill(t, kLeft - 1, base - kPanel, kLeft, base + 1, {0, 0, 0});
}

}  // namespace

bool RampPlot::Write(const std::string& path, const std::vector<Column>& columns) {
  const int n = std::max<int>(1, static_cast<int>(columns.size()));
  const int panel_height = kTitle + kPanel + kAxis;
  Texture t(kLeft + n * kColumn + kMargin, kMargin + 2 * panel_height + kTitle);
  Fill(t, 0, 0, t.width, t.height, {255, 255, 255});
  std::vector<double> steps, attempts;
  std::vector<bool> ok;
  for (const Column& c : columns) {
    steps.push_back(static_cast<double>(c.steps));
    attempts.push_back(static_cast<double>(c.attempts));
    ok.push_back(c.cleared);
  }
  if (columns.empty()) {
    steps.push_back(0);
    attempts.push_back(0);
    ok.push_back(true);
  }
  const int first = kMargin + kTitle + kPanel;
  Panel(t, first, steps, ok, 500.0, {40, 90, 200}, "CLEAR STEPS");
  Panel(t, first + panel_height, attempts, ok, 10.0, {40, 160, 90}, "ATTEMPTS");
  Text(t, kLeft, t.height - kTitle + 2, "STAGE INDEX   RED  NOT CLEARED", {60, 60, 60});
  return SavePngTexture(path, t);
}

}  // namespace heist
