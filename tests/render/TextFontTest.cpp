// The packaged text font: a build-time subset that must hold every
// character the game's own texts use, with the system font drawing any
// other character.
#include "engine/core/FileService.h"
#include "engine/core/Log.h"
#include "engine/render/TextRasterizer.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace heist::test {
namespace {

namespace fs = std::filesystem;

// Walks the value recursively and appends each string and each object key, followed by a newline.
// Keys are taken along with the values, so the scan errs towards too many characters. Numbers,
// booleans, null and a discarded parse result match no branch and add nothing.
void JsonStrings(const nlohmann::json& v, std::string& out) {
  if (v.is_string())
    out += v.get<std::string>() + "\n";
  else if (v.is_array())
    for (const auto& item : v) JsonStrings(item, out);
  else if (v.is_object())
    for (const auto& [key, item] : v.items()) {
      out += key + "\n";
      JsonStrings(item, out);
    }
}

// The bodies of the string literals in a C++ source, comments skipped.
// Escapes are kept as written: the game's shown texts carry their
// characters literally.
void CppLiterals(const std::string& src, std::string& out) {
  for (size_t i = 0; i < src.size(); ++i) {
    if (src.compare(i, 2, "//") == 0) {
      // Leaves i on the newline, and the loop's own increment steps past it. Comments are tested
      // before quotes, or a quote inside one would open a literal.
      i = src.find('\n', i);
      if (i == std::string::npos) return;
    } else if (src.compare(i, 2, "/*") == 0) {
      i = src.find("*/", i + 2);
      if (i == std::string::npos) return;
      ++i;
    } else if (src[i] == '"') {
      // j runs to the closing quote. A backslash skips two bytes, so an escaped quote does not end
      // the literal, and a newline ends one that is never closed.
      size_t j = i + 1;
      while (j < src.size() && src[j] != '"' && src[j] != '\n') j += src[j] == '\\' ? 2 : 1;
      out += src.substr(i + 1, j - i - 1) + "\n";
      i = j;
    } else if (src[i] == '\'' && i + 2 < src.size()) {
      // The search starts past the quoted character, so a double quote held in a character literal
      // opens no string, and an escaped single quote is not taken for the closing one, which then
      // stands three bytes on.
      i = src.find('\'', i + (src[i + 1] == '\\' ? 3 : 2));  // a character literal
      if (i == std::string::npos) return;
    }
  }
}

std::string PackagedTexts() {
  std::string out;
  std::string error;
  for (const auto& e : fs::recursive_directory_iterator(fs::path(HEIST_SOURCE_ROOT) / "assets")) {
    if (e.path().extension() != ".json") continue;
    auto text = FileService::ReadFile(e.path().string(), &error);
    EXPECT_TRUE(text) << e.path() << ": " << error;
    if (text) JsonStrings(nlohmann::json::parse(*text, nullptr, false), out);
  }
  for (const auto& e : fs::recursive_directory_iterator(fs::path(HEIST_SOURCE_ROOT) / "game")) {
    if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
    if (auto text = FileService::ReadFile(e.path().string(), &error)) CppLiterals(*text, out);
  }
  return out;
}

std::string Names(const std::vector<char32_t>& cps) {
  std::string s;
  for (char32_t cp : cps) s += fmt::format("U+{:04X} ", static_cast<uint32_t>(cp));
  return s;
}

// Encodes from..to, both ends included, as UTF-8 of at most three bytes, so to must not pass
// U+FFFF. U+3041 gives E3 81 81: 0xE0 | 3, then 0x80 | 1 for each of the two lower six-bit groups.
std::string Range(char32_t from, char32_t to) {
  std::string s;
  for (char32_t cp = from; cp <= to; ++cp) {
    if (cp < 0x80)
      s += static_cast<char>(cp);
    else if (cp < 0x800)
      s += {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
    else
      s += {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
            static_cast<char>(0x80 | (cp & 0x3F))};
  }
  return s;
}

// A kanji no game text uses, in the system font but not the subset.
const char* kRare = "龘";

class TextFontTest : public ::testing::Test {
 public:
  std::optional<TextRasterizer::FontFile> subset = TextRasterizer::SubsetFont();
  std::optional<TextRasterizer::FontFile> system = TextRasterizer::FindFont("ja");
  // GoogleTest builds a new fixture for each test and skips the body when SetUp fails fatally, so
  // the tests may dereference both optionals without a check.
  void SetUp() override {
    ASSERT_TRUE(subset) << "the build made no packaged font (tools/fontsubset)";
    ASSERT_TRUE(system) << "fontconfig finds no font for Japanese";
  }
};

TEST_F(TextFontTest, TheSubsetHoldsEveryCharacterOfThePackagedAndBuiltInTexts) {
  const std::string texts = PackagedTexts();
  // A scan that found nothing would leave no character to miss, and the first case below would
  // pass; this known word rules that out.
  ASSERT_NE(texts.find("ゲーム"), std::string::npos) << "the scan found none of the dialog texts";
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"packaged and built-in texts", texts},
      {"ASCII", Range(0x20, 0x7E)},
      {"hiragana", Range(0x3041, 0x3096)},
      {"katakana", Range(0x30A1, 0x30FA)},
  };
  for (const auto& c : cases) {
    auto missing = TextRasterizer::MissingGlyphs(*subset, c.text);
    ASSERT_TRUE(missing) << c.what;
    EXPECT_TRUE(missing->empty()) << c.what << " lacks " << Names(*missing);
  }
  // Without this the fallback tests below would prove nothing.
  auto rare = TextRasterizer::MissingGlyphs(*subset, kRare);
  ASSERT_TRUE(rare);
  EXPECT_EQ(rare->size(), 1u) << "the packaged font is no subset";
  // An unset result becomes a list of one, so a check that could not run fails here instead of
  // passing as empty.
  EXPECT_TRUE(TextRasterizer::MissingGlyphs(*system, kRare).value_or(std::vector<char32_t>{1}).empty());
}

TEST_F(TextFontTest, ATextWithACharacterOutsideTheSubsetDrawsWithTheSystemFont) {
  TextRasterizer text;
  LogCapture log;
  ASSERT_TRUE(text.available());
  EXPECT_EQ(text.FontFileFor("はい / Yes")->path, subset->path);
  const std::string outside = std::string("宝") + kRare + "!";
  EXPECT_EQ(text.FontFileFor(outside)->path, system->path);
  EXPECT_EQ(log.Count("is not in the packaged font"), 1);
  // The character was already reported through the longer text above, so the count must stay at 1.
  text.FontFileFor(kRare);
  EXPECT_EQ(log.Count("is not in the packaged font"), 1) << "said once, not per text";

  TexturePtr drawn = text.Render(outside, 48);
  ASSERT_TRUE(drawn);
  // The reference picture: with no subset set, this rasterizer has just the system font to draw
  // with.
  TextRasterizer system_only;
  system_only.SetFonts(std::nullopt, system);
  TexturePtr want = system_only.Render(outside, 48);
  ASSERT_TRUE(want);
  EXPECT_EQ(drawn->width, want->width);
  EXPECT_EQ(drawn->pixels, want->pixels) << "the whole text is drawn by the system font, not with a missing-glyph box";
}

TEST_F(TextFontTest, OneFontAloneDrawsEverythingAndABrokenOneIsDropped) {
  TextRasterizer text;
  text.SetFonts(subset, std::nullopt);
  EXPECT_EQ(text.FontFileFor(kRare)->path, subset->path) << "no fallback: the subset draws what it can";
  EXPECT_TRUE(text.Render("はい", 32));

  LogCapture log;
  // The path names no font file, so this font must be dropped and the choice pass to the system
  // font, even for a text the subset could draw.
  text.SetFonts(TextRasterizer::FontFile{HEIST_TEST_OUTPUT "/no-such-font.otf", 0}, system);
  EXPECT_EQ(text.FontFileFor("はい")->path, system->path);
  EXPECT_TRUE(text.Render("はい", 32));
  EXPECT_TRUE(log.Contains("cannot open font"));

  text.SetFonts(std::nullopt, std::nullopt);
  EXPECT_FALSE(text.available());
  EXPECT_FALSE(text.Render("はい", 32));
}

}  // namespace
}  // namespace heist::test
