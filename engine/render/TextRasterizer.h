#pragma once
// Text to textures through SDL_ttf, with a font fontconfig finds for
// Japanese (which also holds Latin). Each string is rendered once in white
// with alpha coverage and tinted when drawn; results are cached by text,
// size, wrap width and alignment, and dropped when unused for a while.
// One open face of a CJK font costs megabytes, and a text that scales in
// an animation passes through many pixel sizes, so only the most recently
// used kMaxOpenFonts sizes stay open. Main thread only.
#include "engine/image/Texture.h"

#include <map>
#include <optional>
#include <string>
#include <tuple>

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
  TTF_Font* FontFor(int pixel_size);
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
  std::map<int, OpenFont> fonts_;
  unsigned long font_uses_ = 0;
  std::optional<FontFile> font_file_;
  bool tried_ = false;
  bool ttf_ready_ = false;
  long frame_ = 0;
};

}  // namespace heist
