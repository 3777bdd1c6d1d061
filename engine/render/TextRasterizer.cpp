#include "engine/render/TextRasterizer.h"

#include "engine/core/Log.h"
#include "engine/render/TextLineBreaker.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace heist {
namespace {

constexpr int kMaxPixelSize = 512;
// The texture side every GLES3 device supports at least is 2048; 8192 is
// what the devices in use give, and more is never drawn.
constexpr int kMaxTextureSide = 8192;

}  // namespace

TextRasterizer::TextRasterizer() = default;

TextRasterizer::~TextRasterizer() {
  cache_.clear();
  for (auto& [size, open] : fonts_) TTF_CloseFont(open.font);
  if (ttf_ready_) TTF_Quit();
}

std::optional<TextRasterizer::FontFile> TextRasterizer::FindFont(const std::string& lang) {
  if (!FcInit()) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  FcLangSet* langs = FcLangSetCreate();
  FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>(lang.c_str()));
  FcPatternAddLangSet(pattern, FC_LANG, langs);
  FcLangSetDestroy(langs);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return std::nullopt;
  std::optional<FontFile> found;
  FcChar8* file = nullptr;
  FcCharSet* chars = nullptr;
  int index = 0;
  // A best match is returned even when nothing covers the language; check.
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
      FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch && FcCharSetHasChar(chars, 'A') &&
      FcCharSetHasChar(chars, 0x3042)) {
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    found = FontFile{reinterpret_cast<const char*>(file), index};
  }
  FcPatternDestroy(match);
  return found;
}

bool TextRasterizer::available() {
  if (tried_) return ttf_ready_ && font_file_;
  tried_ = true;
  if (TTF_Init() != 0) {
    Log::Error("text: font engine failed to start: {}; texts are skipped", TTF_GetError());
    return false;
  }
  ttf_ready_ = true;
  font_file_ = FindFont("ja");
  if (!font_file_) {
    Log::Error("text: no installed font holds Latin and Japanese glyphs (fontconfig lang 'ja'); texts are skipped");
    return false;
  }
  if (!FontFor(32)) {
    font_file_.reset();
    return false;
  }
  return true;
}

TTF_Font* TextRasterizer::FontFor(int pixel_size) {
  ++font_uses_;
  if (auto it = fonts_.find(pixel_size); it != fonts_.end()) {
    it->second.last_used = font_uses_;
    return it->second.font;
  }
  TTF_Font* font = TTF_OpenFontIndex(font_file_->path.c_str(), pixel_size, font_file_->index);
  if (!font) {
    Log::Error("text: cannot open font '{}': {}", font_file_->path, TTF_GetError());
    return nullptr;
  }
  // Rendered strings do not need their face any more, so closing one only
  // costs a reopen if that size comes back.
  if (fonts_.size() >= kMaxOpenFonts) {
    auto oldest = std::min_element(fonts_.begin(), fonts_.end(), [](const auto& a, const auto& b) {
      return a.second.last_used < b.second.last_used;
    });
    TTF_CloseFont(oldest->second.font);
    fonts_.erase(oldest);
  }
  fonts_[pixel_size] = {font, font_uses_};
  return font;
}

TexturePtr TextRasterizer::Render(const std::string& text, int pixel_size, int wrap_width, TextLineAlign align) {
  if (text.empty() || !available()) return nullptr;
  pixel_size = std::clamp(pixel_size, 1, kMaxPixelSize);
  wrap_width = std::max(0, wrap_width);
  Key key{text, pixel_size, wrap_width, static_cast<int>(align)};
  if (auto it = cache_.find(key); it != cache_.end()) {
    it->second.last_used = frame_;
    return it->second.texture;
  }
  TTF_Font* font = FontFor(pixel_size);
  if (!font) return nullptr;
  TTF_SetFontWrappedAlign(font, align == TextLineAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                : align == TextLineAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                : TTF_WRAPPED_ALIGN_LEFT);
  // Lines are broken here and the font engine only breaks at '\n': its own
  // wrapping re-measures a growing line per word, quadratic in its length.
  const std::string laid = LayOut(font, text, wrap_width);
  SDL_Surface* drawn = TTF_RenderUTF8_Blended_Wrapped(font, laid.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  SDL_Surface* rgba = drawn ? SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  SDL_FreeSurface(drawn);
  if (!rgba) {
    Log::Error("text: cannot render \"{}\": {}", text, TTF_GetError());
    cache_[key] = {nullptr, frame_};  // do not retry every frame
    return nullptr;
  }
  auto tex = std::make_shared<Texture>(rgba->w, rgba->h);
  tex->name = "text:" + text;
  const size_t row = static_cast<size_t>(rgba->w) * 4;
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(tex->pixels.data() + row * static_cast<size_t>(y),
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(rgba->pitch) * static_cast<size_t>(y), row);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  cache_[key] = {tex, frame_};
  return tex;
}

std::string TextRasterizer::LayOut(TTF_Font* font, const std::string& text, int wrap_width) {
  auto measure = [font](std::string_view piece) {
    int w = 0, h = 0;
    return TTF_SizeUTF8(font, std::string(piece).c_str(), &w, &h) == 0 ? w : 0;
  };
  std::vector<std::string> lines = TextLineBreaker::Wrap(text, wrap_width, measure);
  // A texture taller than the GPU takes cannot be drawn, and its pixels
  // would cost hundreds of megabytes before that.
  const size_t max_lines = static_cast<size_t>(std::max(1, kMaxTextureSide / std::max(1, TTF_FontLineSkip(font))));
  if (lines.size() > max_lines) {
    Log::Warning("text: \"{}...\" lays out as {} lines; only the first {} are drawn", text.substr(0, 32),
                 lines.size(), max_lines);
    lines.resize(max_lines);
  }
  std::string out;
  out.reserve(text.size() + lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) out += '\n';
    out += lines[i];
  }
  return out;
}

void TextRasterizer::EndFrame(int max_idle) {
  ++frame_;
  std::erase_if(cache_, [&](const auto& kv) { return frame_ - kv.second.last_used > max_idle; });
}

}  // namespace heist
