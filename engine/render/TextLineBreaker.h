#pragma once
// Greedy line breaking in time linear in the text: lines break at '\n' and,
// before they pass the width, at the last space; a word wider than a whole
// line breaks between characters (so texts without spaces, such as
// Japanese, wrap too). Each word and each character of a split word is
// measured once, and a line's width is the sum of its pieces: kerning
// across a break point is ignored, as a layout that re-measured whole lines
// would cost time quadratic in their length.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace heist {

class TextLineBreaker {
 public:
  // Pixel width of a piece of text (a word, a run of spaces or one
  // character).
  using Measure = std::function<int(std::string_view)>;

  // The lines of `text` at `width` pixels; width <= 0 breaks at '\n' only.
  // The spaces a line breaks at are dropped.
  static std::vector<std::string> Wrap(std::string_view text, int width, const Measure& measure);

 private:
  static void WrapParagraph(std::string_view paragraph, int width, const Measure& measure,
                            std::vector<std::string>& out);
};

}  // namespace heist
