// Line breaking with a fixed-width measure: every byte is 10 pixels wide,
// so the expected lines can be read off the text.
#include "engine/render/TextLineBreaker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace heist {
namespace {

using Lines = std::vector<std::string>;

int TenPerByte(std::string_view piece) { return static_cast<int>(piece.size()) * 10; }

TEST(TextLineBreakerTest, BreaksAtSpacesThenInsideWordsTooWideForALine) {
  struct Case {
    const char* text;
    int width;
    Lines lines;
  };
  const Case cases[] = {
      {"one two three", 0, {"one two three"}},
      {"one two three", 70, {"one two", "three"}},
      {"one two three", 69, {"one", "two", "three"}},
      {"a\nbb cc\n\nd", 40, {"a", "bb", "cc", "", "d"}},
      {"  indented text", 110, {"  indented", "text"}},
      {"spaces   between", 200, {"spaces   between"}},
      {"trailing   ", 80, {"trailing"}},
      {"   ", 80, {"   "}},
      {"", 80, {""}},
      {"abcdefghij", 30, {"abc", "def", "ghi", "j"}},
      {"ab abcdefgh", 40, {"ab", "abcd", "efgh"}},
      // Multi-byte characters are never cut apart: "あ" is 3 bytes, 30 px.
      {"ああああ", 70, {"ああ", "ああ"}},
      {"x", 5, {"x"}},  // a character wider than the line still gets one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextLineBreaker::Wrap(c.text, c.width, TenPerByte), c.lines) << "width " << c.width;
  }
}

// Each piece is measured once, so the work grows with the text, not with
// the text times its line length (the time itself is a benchmark's).
TEST(TextLineBreakerTest, MeasuresEachWordOnce) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "word ";
  size_t measured = 0;
  auto counting = [&](std::string_view piece) {
    measured += piece.size();
    return TenPerByte(piece);
  };
  Lines lines = TextLineBreaker::Wrap(text, 1000, counting);
  EXPECT_EQ(lines.size(), 100u);  // 20 words of 40 px and 19 spaces fit 1000 px
  EXPECT_LE(measured, text.size());
}

}  // namespace
}  // namespace heist
