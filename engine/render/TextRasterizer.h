#pragma once
// Text to textures through SDL_ttf. A text is drawn with the packaged font
// (a subset cut at build time to the game's own texts, ASCII and kana) when
// that font holds every character of it, else with the system font
// fontconfig finds for Japanese (which also holds Latin), so a text from
// outside (a remote setting, a player's name) still draws. Each string is
// rendered once in white with alpha coverage and tinted when drawn;
// results are cached by text, size, wrap width and alignment, and dropped
// when unused for a while.
// One open face of a CJK font costs megabytes, and a text that scales in
// an animation passes through many pixel sizes, so only the most recently
// used kMaxOpenFonts sizes stay open. Main thread only.
#include "engine/image/Texture.h"

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace heist {

enum class TextLineAlign { Left, Center, Right };

class TextRasterizer {
 public:
  struct FontFile {
    std::string path;
    int index = 0;  // face within a collection file
  };

  TextRasterizer();
  ~TextRasterizer();
  TextRasterizer(const TextRasterizer&) = delete;
  TextRasterizer& operator=(const TextRasterizer&) = delete;

  // The installed font for `lang` that covers both "A" and "あ", or none.
  static std::optional<FontFile> FindFont(const std::string& lang = "ja");
  // The packaged subset font, or none when the build made none.
  static std::optional<FontFile> SubsetFont();
  // Code points of `text` (UTF-8) that `font` has no glyph for, each once,
  // in order of appearance; line ends and other controls are not glyphs.
  // None when the font cannot be opened (with one log line).
  static std::optional<std::vector<char32_t>> MissingGlyphs(const FontFile& font, const std::string& text);

  // Replaces the two fonts (the defaults: SubsetFont() and FindFont("ja"));
  // either may be none. Drops open fonts and rendered strings.
  void SetFonts(std::optional<FontFile> primary, std::optional<FontFile> fallback);
  // The font `text` is drawn with, or none when no font can be used.
  std::optional<FontFile> FontFileFor(const std::string& text);

  // False (with one log line, the first time) when no font can be used.
  bool available();
  // `text` at `pixel_size`; lines break at '\n' and, when wrap_width > 0,
  // before they pass wrap_width pixels, in time linear in the text. A text
  // of more lines than a texture's height holds is cut there, with one
  // warning. None for empty text or no font.
  TexturePtr Render(const std::string& text, int pixel_size, int wrap_width = 0,
                    TextLineAlign align = TextLineAlign::Left);

  // Drops strings not used for `max_idle` calls of EndFrame.
  void EndFrame(int max_idle = 300);
  size_t cachedCount() const { return cache_.size(); }
  size_t openFontCount() const { return fonts_.size(); }
  static constexpr size_t kMaxOpenFonts = 8;

 private:
  enum Face { kPrimary = 0, kFallback = 1 };
  TTF_Font* FontFor(Face face, int pixel_size);
  // The face that holds every character of `text`: the primary when it
  // does (or when there is no fallback), else the fallback.
  std::optional<Face> FaceFor(const std::string& text);
  // Each face once at a small size, for glyph checks only.
  TTF_Font* Probe(Face face);
  // `text` with a '\n' at each line break (see TextLineBreaker), cut to the
  // lines a texture can hold with one warning.
  static std::string LayOut(TTF_Font* font, const std::string& text, int wrap_width);

  using Key = std::tuple<std::string, int, int, int>;
  struct Entry {
    TexturePtr texture;
    long last_used = 0;
  };
  std::map<Key, Entry> cache_;
  struct OpenFont {
    TTF_Font* font = nullptr;
    unsigned long last_used = 0;
  };
  std::map<std::pair<int, int>, OpenFont> fonts_;  // by (face, pixel size)
  unsigned long font_uses_ = 0;
  std::optional<FontFile> files_[2];
  TTF_Font* probes_[2] = {nullptr, nullptr};
  bool fonts_set_ = false;  // SetFonts chose the files
  bool told_fallback_ = false;
  bool tried_ = false;
  bool ttf_ready_ = false;
  long frame_ = 0;
};

}  // namespace heist
