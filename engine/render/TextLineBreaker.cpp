#include "engine/render/TextLineBreaker.h"

namespace heist {
namespace {

// Length of the UTF-8 sequence starting at s[i]; a stray byte counts alone.
size_t CharLength(std::string_view s, size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  if (i + n > s.size()) return 1;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  return n;
}

}  // namespace

std::vector<std::string> TextLineBreaker::Wrap(std::string_view text, int width, const Measure& measure) {
  std::vector<std::string> out;
  while (true) {
    const size_t nl = text.find('\n');
    const std::string_view paragraph = text.substr(0, nl);
    if (width > 0) WrapParagraph(paragraph, width, measure, out);
    else out.emplace_back(paragraph);
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return out;
}

void TextLineBreaker::WrapParagraph(std::string_view paragraph, int width, const Measure& measure,
                                    std::vector<std::string>& out) {
  std::string line;
  int line_width = 0;
  bool has_word = false;  // the line holds a word, so a space may break it
  bool opening = true;    // the paragraph's leading spaces are kept
  auto flush = [&] {
    out.push_back(std::move(line));
    line.clear();
    line_width = 0;
    has_word = false;
  };
  size_t i = 0;
  while (i < paragraph.size()) {
    size_t word_start = paragraph.find_first_not_of(' ', i);
    if (word_start == std::string_view::npos) {
      if (opening) line = std::string(paragraph);  // spaces only: kept as they are
      break;                                       // trailing spaces are dropped
    }
    const std::string_view gap = paragraph.substr(i, word_start - i);
    size_t word_end = paragraph.find(' ', word_start);
    if (word_end == std::string_view::npos) word_end = paragraph.size();
    const std::string_view word = paragraph.substr(word_start, word_end - word_start);
    i = word_end;

    const bool keep_gap = !gap.empty() && (has_word || opening);
    const int gap_width = keep_gap ? measure(gap) : 0;
    const int word_width = measure(word);
    opening = false;
    if (line_width + gap_width + word_width <= width) {
      if (keep_gap) line += gap;
      line += word;
      line_width += gap_width + word_width;
      has_word = true;
      continue;
    }
    if (has_word) flush();  // the break drops the spaces
    if (word_width <= width) {
      line = std::string(word);
      line_width = word_width;
      has_word = true;
      continue;
    }
    // Wider than a line: character by character, each measured once.
    for (size_t k = 0; k < word.size();) {
      const std::string_view ch = word.substr(k, CharLength(word, k));
      const int w = measure(ch);
      if (!line.empty() && line_width + w > width) flush();
      line += ch;
      line_width += w;
      k += ch.size();
    }
    has_word = true;
  }
  out.push_back(std::move(line));
}

}  // namespace heist
