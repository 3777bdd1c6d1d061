/*
 * Turns strings into white glyph textures and caches them by text, size, wrap width and alignment.
 * The font engine and the fonts are set up on first use, and the outcome is remembered until the
 * fonts are set anew. For each new text a face is chosen by the glyphs it holds, a font of the
 * wanted size is taken from a small pool of open ones, and the lines are broken before the font
 * engine draws them. The cache is aged by a frame counter, so the end-of-frame call has to run
 * once per frame or unused textures pile up.
 */
#include "engine/render/TextRasterizer.h"

#include "engine/core/Log.h"
#include "engine/render/TextLineBreaker.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

namespace heist {
namespace {

constexpr int kMaxPixelSize = 512;
// The texture side every GLES3 device supports at least is 2048; 8192 is
// what the devices in use give, and more is never drawn.
constexpr int kMaxTextureSide = 8192;
// Glyph checks need a face, not a size; a small one opens fastest.
constexpr int kProbePixelSize = 16;

// The code points of UTF-8 `text`; a malformed byte is skipped, as the
// font engine draws nothing for it either.
std::vector<char32_t> CodePoints(const std::string& text) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The lead byte gives the sequence length; 0 marks a byte that cannot start one.
    const int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > text.size()) {
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the lead byte, 0x0F for a length of 3. The bytes E3 81 82
    // go through 0x3 and 0xC1 to U+3042.
    char32_t cp = len == 1 ? b : b & (0x7F >> len);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      ok = ok && (c >> 6) == 0x2;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (ok) out.push_back(cp);
    // After a broken sequence only one byte is skipped, so a valid character right behind it is
    // still found.
    i += ok ? static_cast<size_t>(len) : 1;
  }
  return out;
}

// Leaves out control characters. A line break has no glyph, and counting it as missing would send
// multi-line texts to the fallback font.
bool IsGlyph(char32_t cp) { return cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0); }

// The first character of `text` that `font` lacks, or 0.
char32_t FirstMissing(TTF_Font* font, const std::string& text) {
  for (char32_t cp : CodePoints(text))
    if (IsGlyph(cp) && !TTF_GlyphIsProvided32(font, cp)) return cp;
  // 0 can stand for "none missing" because IsGlyph rejects code point 0.
  return 0;
}

}  // namespace

TextRasterizer::TextRasterizer() = default;

// Fonts must be closed before TTF_Quit shuts the library down. TTF_Quit runs only if this object's
// own TTF_Init succeeded, which keeps the library's count balanced.
TextRasterizer::~TextRasterizer() {
  cache_.clear();
  for (auto& [key, open] : fonts_) TTF_CloseFont(open.font);
  for (TTF_Font* probe : probes_)
    if (probe) TTF_CloseFont(probe);
  if (ttf_ready_) TTF_Quit();
}

// Asks fontconfig for the font that best matches the language, then checks that it really holds a
// Latin and a hiragana letter.
std::optional<TextRasterizer::FontFile> TextRasterizer::FindFont(const std::string& lang) {
  if (!FcInit()) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  FcLangSet* langs = FcLangSetCreate();
  FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>(lang.c_str()));
  FcPatternAddLangSet(pattern, FC_LANG, langs);
  FcLangSetDestroy(langs);
  // Both substitutions fill in the pattern and have to run before FcFontMatch.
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
    // The index picks a face within a font collection; it stays 0 if the match names none.
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    // `file` points into `match`, so the path is copied before the pattern is destroyed.
    found = FontFile{reinterpret_cast<const char*>(file), index};
  }
  FcPatternDestroy(match);
  return found;
}

std::optional<TextRasterizer::FontFile> TextRasterizer::SubsetFont() {
#ifdef HEIST_TEXT_FONT
  std::error_code ec;
  // The overload with an error code reports a bad path as false instead of throwing.
  if (std::filesystem::is_regular_file(HEIST_TEXT_FONT, ec)) return FontFile{HEIST_TEXT_FONT, 0};
#endif
  return std::nullopt;
}

// No value means the check could not run, while an empty list means the font covers the text. Each
// missing character is listed once, in order of first appearance.
std::optional<std::vector<char32_t>> TextRasterizer::MissingGlyphs(const FontFile& font, const std::string& text) {
  // Counted: balanced by the TTF_Quit below, whoever else holds it.
  if (TTF_Init() != 0) return std::nullopt;
  std::optional<std::vector<char32_t>> missing;
  if (TTF_Font* face = TTF_OpenFontIndex(font.path.c_str(), kProbePixelSize, font.index)) {
    missing.emplace();
    for (char32_t cp : CodePoints(text))
      if (IsGlyph(cp) && !TTF_GlyphIsProvided32(face, cp) &&
          std::find(missing->begin(), missing->end(), cp) == missing->end())
        missing->push_back(cp);
    TTF_CloseFont(face);
  } else {
    Log::Error("text: cannot open font '{}': {}", font.path, TTF_GetError());
  }
  TTF_Quit();
  return missing;
}

// Cached textures were drawn with the old fonts, so they go along with the open faces. Clearing
// `tried_` makes the next use check the new files; `ttf_ready_` stays, so the library is not
// started twice. Passing no font at all is respected too: texts are then skipped and no search
// takes place.
void TextRasterizer::SetFonts(std::optional<FontFile> primary, std::optional<FontFile> fallback) {
  cache_.clear();
  for (auto& [key, open] : fonts_) TTF_CloseFont(open.font);
  fonts_.clear();
  for (TTF_Font*& probe : probes_) {
    if (probe) TTF_CloseFont(probe);
    probe = nullptr;
  }
  files_[kPrimary] = std::move(primary);
  files_[kFallback] = std::move(fallback);
  fonts_set_ = true;
  told_fallback_ = false;
  tried_ = false;
}

bool TextRasterizer::available() {
  // Failure is remembered as well as success, so the set-up and its log lines do not repeat for
  // each text.
  if (tried_) return ttf_ready_ && (files_[kPrimary] || files_[kFallback]);
  tried_ = true;
  if (!ttf_ready_ && TTF_Init() != 0) {
    Log::Error("text: font engine failed to start: {}; texts are skipped", TTF_GetError());
    return false;
  }
  ttf_ready_ = true;
  if (!fonts_set_) {
    files_[kPrimary] = SubsetFont();
    files_[kFallback] = FindFont("ja");
    if (!files_[kPrimary]) Log::Warning("text: the packaged font is missing; texts are drawn with the system font");
  }
  // A face that does not open is dropped, so the other serves every text.
  for (Face face : {kPrimary, kFallback})
    if (files_[face] && !Probe(face)) files_[face].reset();
  if (!files_[kPrimary] && !files_[kFallback]) {
    Log::Error(
        "text: no usable font: none packaged and none installed holds Latin and Japanese glyphs "
        "(fontconfig lang 'ja'); texts are skipped");
    return false;
  }
  return true;
}

// Opens the small face on first need and keeps it for glyph checks until the fonts change. Null
// means there is no file or it did not open.
TTF_Font* TextRasterizer::Probe(Face face) {
  if (!probes_[face] && files_[face]) {
    probes_[face] = TTF_OpenFontIndex(files_[face]->path.c_str(), kProbePixelSize, files_[face]->index);
    if (!probes_[face]) Log::Error("text: cannot open font '{}': {}", files_[face]->path, TTF_GetError());
  }
  return probes_[face];
}

// With a single usable face there is nothing to choose and no glyph check. With two, one character
// missing from the primary sends the whole text to the fallback, so a text never mixes fonts;
// whether the fallback holds that character is not checked.
std::optional<TextRasterizer::Face> TextRasterizer::FaceFor(const std::string& text) {
  if (!available()) return std::nullopt;
  if (!files_[kPrimary]) return kFallback;
  if (!files_[kFallback]) return kPrimary;
  // The probe cannot be null here: available() has dropped faces that do not open.
  const char32_t missing = FirstMissing(Probe(kPrimary), text);
  if (!missing) return kPrimary;
  if (!told_fallback_) {
    Log::Info("text: U+{:04X} is not in the packaged font; such texts are drawn with the system font '{}'",
              static_cast<uint32_t>(missing), files_[kFallback]->path);
    told_fallback_ = true;
  }
  return kFallback;
}

std::optional<TextRasterizer::FontFile> TextRasterizer::FontFileFor(const std::string& text) {
  std::optional<Face> face = FaceFor(text);
  return face ? files_[*face] : std::nullopt;
}

// Returns an open font that stays owned by `fonts_`; it can be closed by a later call or by
// SetFonts, so callers must not keep it. `files_[face]` must hold a file, which is true for a face
// from FaceFor.
TTF_Font* TextRasterizer::FontFor(Face face, int pixel_size) {
  ++font_uses_;
  const std::pair<int, int> key{face, pixel_size};
  if (auto it = fonts_.find(key); it != fonts_.end()) {
    it->second.last_used = font_uses_;
    return it->second.font;
  }
  const FontFile& file = *files_[face];
  TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), pixel_size, file.index);
  if (!font) {
    Log::Error("text: cannot open font '{}': {}", file.path, TTF_GetError());
    return nullptr;
  }
  // Rendered strings do not need their face any more, so closing one only
  // costs a reopen if that size comes back.
  if (fonts_.size() >= kMaxOpenFonts) {
    // The font with the oldest use is closed to make room. The new one is not in the map yet, so
    // it cannot be the one picked.
    auto oldest = std::min_element(fonts_.begin(), fonts_.end(), [](const auto& a, const auto& b) {
      return a.second.last_used < b.second.last_used;
    });
    TTF_CloseFont(oldest->second.font);
    fonts_.erase(oldest);
  }
  fonts_[key] = {font, font_uses_};
  return font;
}

TexturePtr TextRasterizer::Render(const std::string& text, int pixel_size, int wrap_width, TextLineAlign align) {
  if (text.empty() || !available()) return nullptr;
  // Clamping comes before the key is built, so sizes 600 and 512 share one cache entry.
  pixel_size = std::clamp(pixel_size, 1, kMaxPixelSize);
  wrap_width = std::max(0, wrap_width);
  Key key{text, pixel_size, wrap_width, static_cast<int>(align)};
  if (auto it = cache_.find(key); it != cache_.end()) {
    it->second.last_used = frame_;
    // This may be null, for a text that failed to render earlier.
    return it->second.texture;
  }
  std::optional<Face> face = FaceFor(text);
  TTF_Font* font = face ? FontFor(*face, pixel_size) : nullptr;
  if (!font) return nullptr;
  // Alignment is a setting of the font, and pooled fonts are shared between texts, so it is set
  // again before each drawing.
  TTF_SetFontWrappedAlign(font, align == TextLineAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                : align == TextLineAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                : TTF_WRAPPED_ALIGN_LEFT);
  // Lines are broken here and the font engine only breaks at '\n': its own
  // wrapping re-measures a growing line per word, quadratic in its length.
  const std::string laid = LayOut(font, text, wrap_width);
  SDL_Surface* drawn = TTF_RenderUTF8_Blended_Wrapped(font, laid.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  // RGBA32 means the byte order R, G, B, A on either endianness, which is how the texture's pixels
  // are laid out.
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
  // Rows are copied one by one because the surface's pitch may be larger than the row: a width of
  // 30 needs 120 bytes, and the rest is padding.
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
    // The copy supplies the terminating zero that a string_view lacks. A piece that cannot be
    // measured counts as 0 wide.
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

// An entry last used in frame 10 with `max_idle` 60 is erased when the counter reaches 71.
// Textures are shared pointers, so a holder elsewhere keeps its texture after the erase.
void TextRasterizer::EndFrame(int max_idle) {
  ++frame_;
  std::erase_if(cache_, [&](const auto& kv) { return frame_ - kv.second.last_used > max_idle; });
}

}  // namespace heist
