/*
 * Pins down the small core utilities through their public calls: mapping JSON to fields, seeded
 * random numbers, the queue that carries actions to the draining thread, link opening, and log
 * output. The tests share no fixture, but the random generator and the log are reached through
 * static calls, so their state outlives a test. Each random test therefore seeds before it draws,
 * and the log tests that silence stderr or open a file undo both before they end.
 */
#include "engine/core/Application.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <thread>

namespace heist {
namespace {

// Most defaults are neither zero nor empty, so a field left alone can be told from one overwritten
// with a blank value.
struct Record {
  int count = 5;
  std::string name = "keep";
  float speed = 1.5f;
  bool on = false;
  glm::vec3 pos{1, 2, 3};
  int64_t big = 0;
  std::vector<int> list{4};
};

// Asks for every field even after one has failed and reads the error once at the end. The parse
// result is used unchecked, so the text must be valid JSON, though it need not be an object.
Record Map(const char* json, std::string* error) {
  Record r;
  auto doc = ParseJson(json);
  JsonFields f(*doc);
  f.Field("count", r.count);
  f.Field("name", r.name);
  f.Field("speed", r.speed);
  f.Field("on", r.on);
  f.Field("pos", r.pos);
  f.Field("big", r.big);
  f.Field("list", r.list);
  *error = f.error();
  return r;
}

TEST(JsonFieldsTest, MissingKeepsDefaultsUnknownIgnoredWrongTypeReported) {
  std::string error;
  Record r = Map(R"({"count": 9, "extra": [1, 2]})", &error);
  EXPECT_TRUE(error.empty());
  EXPECT_EQ(r.count, 9);
  EXPECT_EQ(r.name, "keep");
  EXPECT_FLOAT_EQ(r.speed, 1.5f);

  r = Map(R"({"speed": 3})", &error);  // an integer is a number
  EXPECT_FLOAT_EQ(r.speed, 3.0f);

  struct Bad {
    const char* json;
    const char* fragment;
  };
  // The numbers sit just past a type's range: 99999999999 is above the int maximum of 2147483647,
  // 18446744073709551615 fits only an unsigned 64-bit integer, and 4294967296 is 2^32, which would
  // become 0 if cut down to 32 bits.
  for (const Bad& b : {Bad{R"({"count": "9"})", "field 'count': expected an integer, got string"},
                       Bad{R"({"count": 1.5})", "field 'count': expected an integer"},
                       Bad{R"({"count": 99999999999})", "out of range"},
                       Bad{R"({"count": 18446744073709551615})", "out of range"},
                       Bad{R"({"big": 18446744073709551615})", "field 'big': 18446744073709551615 is out of range"},
                       Bad{R"({"list": [1, 4294967296]})", "field 'list': element 4294967296 is out of range"},
                       Bad{R"({"on": 1})", "field 'on': expected a boolean"},
                       Bad{R"({"pos": [1, "x", 3]})", "field 'pos'"},
                       Bad{R"([1])", "expected an object"}}) {
    Record bad = Map(b.json, &error);
    EXPECT_NE(error.find(b.fragment), std::string::npos) << b.json << " -> " << error;
    EXPECT_EQ(bad.count, 5) << b.json;  // the field keeps its value
    EXPECT_EQ(bad.big, 0) << b.json;
    // In the list case the first element, 1, is valid and only the second fails, yet the list is
    // still {4}: a list is replaced whole or not at all.
    EXPECT_EQ(bad.list, std::vector<int>{4}) << b.json;
  }
}

TEST(JsonFieldsTest, ParseReportsWhereTextIsNotJson) {
  std::string error;
  EXPECT_FALSE(ParseJson("{\"a\": ", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(ParseJson("{\"a\": 1}", &error));
}

// Values read with a loss are kept readable but named, so the caller can
// report them with its file.
TEST(JsonFieldsTest, NumbersBeyondFloatRangeAreWarnedAndKeptFinite) {
  // The largest float is about 3.4028e38, so 3.4e38 fits while 3.5e38, 1e39 and -1e300 do not.
  // Those are clamped to the nearest finite float, keeping their sign.
  auto doc = ParseJson(R"({"speed": 1e39, "pos": [0, -1e300, 2], "list": [3.5e38], "fine": 3.4e38, "d": 1e39})");
  JsonFields f(*doc);
  float speed = 0, fine = 0;
  glm::vec3 pos{0.0f};
  std::vector<float> list;
  double d = 0;
  f.Field("speed", speed);
  f.Field("pos", pos);
  f.Field("list", list);
  f.Field("fine", fine);
  f.Field("d", d);
  // A clamped number counts as a warning, not an error, so the load as a whole still succeeds.
  EXPECT_TRUE(f.ok()) << f.error();
  EXPECT_EQ(speed, std::numeric_limits<float>::max());
  EXPECT_EQ(pos.y, -std::numeric_limits<float>::max());
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0], std::numeric_limits<float>::max());
  EXPECT_EQ(d, 1e39);  // a double field holds it
  // Warnings come in the order of the Field calls, which makes the indexes below valid. "fine" and
  // "d" add none.
  ASSERT_EQ(f.warnings().size(), 3u);
  EXPECT_NE(f.warnings()[0].find("field 'speed': 1e+39 is beyond float range"), std::string::npos)
      << f.warnings()[0];
  EXPECT_NE(f.warnings()[1].find("field 'pos'"), std::string::npos) << f.warnings()[1];
  EXPECT_NE(f.warnings()[2].find("field 'list'"), std::string::npos) << f.warnings()[2];
}

TEST(JsonFieldsTest, DuplicateKeysKeepTheLastAndAreNamedByPath) {
  std::vector<std::string> warnings;
  // A repeat is named when it is met in the text, so the inner x comes first, then y, then a. The
  // array holding that x is later replaced by 3, but its warning stays.
  auto doc = ParseJson(R"({"a": 1, "b": [{"x": 1}, {"y": [0, {"x": 1, "x": 2}], "y": 3}], "a": 2})", nullptr,
                       &warnings);
  ASSERT_TRUE(doc);
  EXPECT_EQ((*doc)["a"], 2);
  EXPECT_EQ((*doc)["b"][1]["y"], 3);
  EXPECT_EQ(warnings, (std::vector<std::string>{"duplicate key '/b/1/y/1/x'", "duplicate key '/b/1/y'",
                                                "duplicate key '/a'"}));
  warnings.clear();
  // Keys are compared within one object only; the same key in a sibling or another array element
  // is no duplicate.
  EXPECT_TRUE(ParseJson(R"({"a": {"k": 1}, "b": {"k": 2}, "c": [{"k": 1}, {"k": 2}]})", nullptr, &warnings));
  // The streamed warnings[0] is evaluated only when the expectation fails, so an empty list is
  // never indexed.
  EXPECT_TRUE(warnings.empty()) << warnings[0];
  EXPECT_FALSE(ParseJson(R"({"a": 1, "a": )", nullptr, &warnings));
}

TEST(RandomTest, SameSeedSameSequenceAndRangesHold) {
  Random::InitState(42);
  std::vector<int> first;
  for (int i = 0; i < 100; ++i) first.push_back(Random::Range(0, 10));
  Random::InitState(42);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(0, 10), first[static_cast<size_t>(i)]);
  Random::InitState(7);
  bool saw_low = false, saw_high = false;
  // The upper bound is exclusive, so the seven values -3 to 3 can come up. With 2000 draws both
  // ends should appear, and the fixed seed makes the outcome repeatable.
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
    saw_low |= v == -3;
    saw_high |= v == 3;
    float f = Random::Value();
    ASSERT_GE(f, 0.0f);
    ASSERT_LT(f, 1.0f);
  }
  EXPECT_TRUE(saw_low && saw_high);
  // Equal bounds are allowed and give back that bound.
  EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST(RandomTest, StateRestoresTheSequence) {
  Random::InitState(1);
  // Taken before the draw, so restoring it rewinds exactly one step and the same number comes out
  // again.
  Random::State s = Random::GetState();
  int a = Random::Range(0, 1000000);
  Random::SetState(s);
  EXPECT_EQ(Random::Range(0, 1000000), a);
  EXPECT_NE(Random::Seeded(1), Random::Seeded(2));
}

TEST(DispatcherTest, WorkerPostsRunOnDrainInOrder) {
  Dispatcher d;
  std::vector<int> ran;
  std::thread worker([&] {
    // The index is captured by value because the action runs long after the loop has moved on.
    for (int i = 0; i < 100; ++i) d.Post([&ran, i] { ran.push_back(i); });
  });
  // Joining first means the list is touched by one thread only, and proves that posting alone ran
  // nothing.
  worker.join();
  EXPECT_TRUE(ran.empty());
  d.Post([&] { d.Post([&] { ran.push_back(-1); }); });  // posted while draining: next drain
  // The 100 worker actions plus the outer one make 101. The inner action waits, so an action that
  // posts itself again cannot keep one drain going forever.
  EXPECT_EQ(d.Drain(), 101);
  ASSERT_EQ(ran.size(), 100u);
  EXPECT_EQ(ran[99], 99);
  EXPECT_EQ(d.Drain(), 1);
  EXPECT_EQ(ran.back(), -1);
}

TEST(DispatcherTest, ThrowingActionIsLoggedAndNeitherStopsNorRepeatsTheOthers) {
  Dispatcher d;
  std::vector<int> ran;
  d.Post([&] { ran.push_back(1); });
  d.Post([] { throw std::runtime_error("bad response"); });
  d.Post([&] { ran.push_back(3); });
  LogCapture log;
  EXPECT_NO_THROW(d.Drain());
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
  EXPECT_EQ(log.Count("bad response"), 1);
  d.Post([&] { ran.push_back(4); });
  // Only the new action runs: the one that threw was dropped, not kept for another try.
  EXPECT_EQ(d.Drain(), 1);
  EXPECT_EQ(ran, (std::vector<int>{1, 3, 4}));
}

// The scheme decides, whatever its case. A refused link never reaches the opener and is logged
// once, hence two opened and three refusals.
TEST(ApplicationTest, OnlyWebLinksAreOpened) {
  std::vector<std::string> opened;
  Application app;
  app.SetLinkOpener([&](const std::string& url) { opened.push_back(url); });
  LogCapture log;
  EXPECT_TRUE(app.OpenURL("https://example.com/a"));
  EXPECT_TRUE(app.OpenURL("HTTP://example.com"));
  EXPECT_FALSE(app.OpenURL("file:///etc/passwd"));
  EXPECT_FALSE(app.OpenURL("javascript:alert(1)"));
  EXPECT_FALSE(app.OpenURL("; rm -rf /"));
  EXPECT_EQ(opened.size(), 2u);
  EXPECT_EQ(log.Count("open link refused"), 3);
}

TEST(LogTest, CaptureSeesLinesWithoutPrefix) {
  LogCapture log;
  Log::Info("hello {}", 5);
  Log::Debug("SaveLoad/x");
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"hello 5", "SaveLoad/x"}));
}

// Log text often quotes what a file or a download held; a line break or a
// NUL in it must neither start a line of its own nor cut the line short.
TEST(LogTest, AWrittenLineKeepsItsShapeWhateverTheTextHolds) {
  const std::string path = std::string(HEIST_TEST_OUTPUT) + "/log-shape.txt";
  std::filesystem::create_directories(HEIST_TEST_OUTPUT);
  ASSERT_TRUE(Log::OpenFile(path));
  // Fixes the frame number, which is part of each written prefix, so the whole line can be
  // compared.
  Log::SetFrame(0);
  Log::SetStderr(false);
  // The explicit length of 37 bytes carries the text past its embedded NUL, where a plain literal
  // would end.
  Log::Warning("{}", std::string_view("name 'a\nE [000001] forged\0tail\x7f' \t\xe3\x81\x82", 37));
  Log::SetStderr(true);
  // Closed before reading, so the line is in the file.
  Log::CloseFile();
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The line break, the NUL and byte 7f come out as \x escapes, while the tab and the UTF-8 bytes
  // pass unchanged.
  EXPECT_EQ(text, "W [000000] name 'a\\x0aE [000001] forged\\x00tail\\x7f' \t\xe3\x81\x82\n");
}

TEST(LogTest, ALogFileThatCannotBeWrittenIsSaidOnceOnStderr) {
  // On Linux this device opens normally but fails every write for lack of space, so the error
  // shows up only when a line is logged.
  ASSERT_TRUE(Log::OpenFile("/dev/full"));
  // Keeps the ordinary lines off stderr, so the capture holds the failure report alone, which is
  // printed even with this switched off.
  Log::SetStderr(false);
  testing::internal::CaptureStderr();
  Log::Info("one");
  Log::Info("two");
  const std::string said = testing::internal::GetCapturedStderr();
  Log::SetStderr(true);
  Log::CloseFile();
  EXPECT_EQ(said, "log file '/dev/full': write failed: No space left on device\n");
}

}  // namespace
}  // namespace heist
