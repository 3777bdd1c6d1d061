// Writes the placeholder cross-promotion banner images the default file host
// serves: one PNG per banner record of a banner settings document, named
// <img_name>.png and sized width x height. Each banner gets its own colours
// and motif from its name so that rotation is visible on screen.
//   heist_bannergen <banner_setting.json> <out_dir>
#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

struct Rgb {
  uint8_t r, g, b;
};

// 32-bit FNV-1a: each byte is xored in, then multiplied, wrapping on unsigned overflow. It depends
// on the bytes alone, so a name gives the same picture on every run; std::hash makes no such
// promise between programs.
uint32_t Hash(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

Rgb FromHue(float hue, float sat, float val) {
  float h = std::fmod(hue, 1.0f) * 6.0f;
  int i = static_cast<int>(h);
  float f = h - static_cast<float>(i);
  float p = val * (1 - sat), q = val * (1 - sat * f), t = val * (1 - sat * (1 - f));
  float r = val, g = t, b = p;
  switch (i % 6) {
    case 1: r = q, g = val, b = p; break;
    case 2: r = p, g = val, b = t; break;
    case 3: r = p, g = q, b = val; break;
    case 4: r = t, g = p, b = val; break;
    case 5: r = val, g = p, b = q; break;
    default: break;
  }
  return {static_cast<uint8_t>(r * 255), static_cast<uint8_t>(g * 255), static_cast<uint8_t>(b * 255)};
}

// The name becomes a file name, so dots and path separators are refused along with empty and
// overlong names.
bool SafeName(const std::string& name) {
  if (name.empty() || name.size() > 100) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  return true;
}

bool WriteBanner(const std::string& name, int w, int h, const std::filesystem::path& out) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  uint32_t seed = Hash(name);
  float hue = static_cast<float>(seed % 360) / 360.0f;
  // The lower colour sits slightly further round the hue circle and the motif half a turn away, so
  // the discs stand out from the gradient.
  Rgb top = FromHue(hue, 0.55f, 0.95f), bottom = FromHue(hue + 0.08f, 0.75f, 0.55f);
  Rgb motif = FromHue(hue + 0.5f, 0.6f, 1.0f);
  int border = h / 16 + 1;
  int dots = 2 + static_cast<int>(seed % 4);
  // A name that is just the suffix does not count as Japanese; something must come before it.
  bool ja = name.size() > 3 && name.compare(name.size() - 3, 3, "_ja") == 0;
  auto* px = static_cast<uint8_t*>(s->pixels);
  for (int y = 0; y < h; ++y) {
    float t = h > 1 ? static_cast<float>(y) / static_cast<float>(h - 1) : 0.0f;
    for (int x = 0; x < w; ++x) {
      Rgb c{static_cast<uint8_t>(top.r + (bottom.r - top.r) * t), static_cast<uint8_t>(top.g + (bottom.g - top.g) * t),
            static_cast<uint8_t>(top.b + (bottom.b - top.b) * t)};
      // A row of discs on the left, a play arrow on the right.
      float radius = static_cast<float>(h) * 0.22f;
      for (int i = 0; i < dots; ++i) {
        // Centres lie 2.4 radii apart, leaving a gap of 0.4 radius. For h = 100 the radius is 22
        // and the centres fall at 50, 102.8, 155.6 and so on.
        float cx = static_cast<float>(h) * 0.5f + static_cast<float>(i) * radius * 2.4f;
        float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - static_cast<float>(h) * 0.5f;
        if (dx * dx + dy * dy < radius * radius) c = motif;
      }
      // The arrow lives in the rightmost h x h square. For h = 100 it reaches 40 pixels above and
      // below the middle at its left edge and narrows to a point 50 pixels further right.
      float ax = static_cast<float>(x - (w - h)), ay = std::abs(static_cast<float>(y) - static_cast<float>(h) * 0.5f);
      if (ax > 0 && ax < static_cast<float>(h) * 0.5f && ay < (static_cast<float>(h) * 0.5f - ax) * 0.8f)
        c = {255, 255, 255};
      // Drawn last so that the frame covers any disc or arrow that reaches the edge.
      if (x < border || y < border || x >= w - border || y >= h - border) c = ja ? Rgb{200, 30, 40} : Rgb{30, 30, 40};
      // Rows are pitch bytes apart, which may be more than w * 4. RGBA32 fixes the byte order as
      // r, g, b, a on any endianness.
      uint8_t* p = px + static_cast<size_t>(y) * static_cast<size_t>(s->pitch) + static_cast<size_t>(x) * 4;
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
    }
  }
  bool ok = IMG_SavePNG(s, out.string().c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: heist_bannergen <banner_setting.json> <out_dir>\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, malformed or empty text gives a discarded value, which the next check
  // turns into exit code 1.
  nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (!in || doc.is_discarded() || !doc.is_object()) {
    std::fprintf(stderr, "heist_bannergen: %s: not a banner settings document\n", argv[1]);
    return 1;
  }
  std::filesystem::path out_dir = argv[2];
  std::error_code ec;
  std::filesystem::create_directories(out_dir, ec);
  std::set<std::string> done;
  for (const char* list : {"banner_list_ja", "banner_list_en"}) {
    if (!doc.contains(list)) continue;
    for (const auto& rec : doc[list]) {
      std::string name = rec.value("img_name", "");
      int w = rec.value("width", 0), h = rec.value("height", 0);
      if (!SafeName(name) || w < 16 || h < 16 || w > 4096 || h > 4096) {
        std::fprintf(stderr, "heist_bannergen: %s: bad banner record '%s' (%dx%d)\n", argv[1], name.c_str(), w, h);
        return 1;
      }
      // A name found in both lists is drawn once, at the size of its first record, and the
      // Japanese list is read first. Repeated records still have to pass the check above.
      if (!done.insert(name).second) continue;
      std::filesystem::path out = out_dir / (name + ".png");
      if (!WriteBanner(name, w, h, out)) {
        std::fprintf(stderr, "heist_bannergen: cannot write %s: %s\n", out.string().c_str(), SDL_GetError());
        return 1;
      }
    }
  }
  return 0;
}
