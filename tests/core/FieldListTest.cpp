// One field list drives both prefab loading and cloning.
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace heist {
namespace {

// Uses each form a field list entry can take: a key with a member, a key with a member and its own
// reader, and a member without a key.
class Hinge : public ComponentOf<Hinge> {
 public:
  static constexpr const char* kTypeName = "TestHinge";
  float speed = 1.0f;
  int openAngle = 90;
  std::string label = "door";
  std::shared_ptr<int> handle;  // set at run time, kept by clones
  int swings = 0;               // run-time state, not declared

  // Reads into a copy that starts as the current value, so a missing key leaves "door" and passes
  // the check. Only an explicit empty string fails, and then the member keeps its old value.
  static void ReadLabel(JsonFields& f, const char* key, std::string& out) {
    std::string text = out;
    f.Field(key, text);
    if (text.empty())
      f.Fail(fmt::format("field '{}': empty", key));
    else
      out = text;
  }
  static const FieldList& Fields() {
    // A reader follows the member it belongs to. The handle has no key, so JSON cannot set it, but
    // clones still copy it.
    static const FieldList fields("speed", &Hinge::speed, "open_angle", &Hinge::openAngle, "label", &Hinge::label,
                                  ReadLabel, &Hinge::handle);
    return fields;
  }
  // Runs after the members are written, so a speed of -1 is reported yet stays in the object.
  void OnFieldsLoaded(JsonFields& f) override {
    if (speed < 0.0f) f.Fail("field 'speed': negative");
  }
};

class SlidingHinge : public ComponentOf<SlidingHinge, Hinge> {
 public:
  static constexpr const char* kTypeName = "TestSlidingHinge";
  float travel = 0.0f;
  static const FieldList& Fields() {
    // Starting from the base list brings in its keys, its readers and its clone-only members;
    // without it a clone would lose the base values.
    static const FieldList fields(Hinge::Fields(), "travel", &SlidingHinge::travel);
    return fields;
  }
};

TEST(FieldListTest, LoadReadsDeclaredKeysThroughReadersAndChecks) {
  struct Case {
    const char* json;
    float speed;
    int angle;
    const char* label;
    const char* error;  // "" when it loads
  };
  const Case cases[] = {
      {R"({})", 1.0f, 90, "door", ""},
      {R"({"speed": 2.5, "open_angle": 45, "label": "gate"})", 2.5f, 45, "gate", ""},
      {R"({"openAngle": 45})", 1.0f, 90, "door", ""},  // the member's name is not its key
      {R"({"open_angle": "wide"})", 1.0f, 90, "door", "field 'open_angle': expected an integer"},
      {R"({"label": ""})", 1.0f, 90, "door", "field 'label': empty"},
      {R"({"speed": -1})", -1.0f, 90, "door", "field 'speed': negative"},
  };
  for (const Case& c : cases) {
    Hinge h;
    Json j = Json::parse(c.json);
    JsonFields f(j);
    h.LoadFields(f);
    // An empty error text marks a case that must load.
    if (*c.error)
      EXPECT_NE(f.error().find(c.error), std::string::npos) << c.json << " -> " << f.error();
    else
      EXPECT_TRUE(f.ok()) << c.json << " -> " << f.error();
    EXPECT_EQ(h.speed, c.speed) << c.json;
    EXPECT_EQ(h.openAngle, c.angle) << c.json;
    EXPECT_EQ(h.label, c.label) << c.json;
  }
}

TEST(FieldListTest, CloneCopiesDeclaredFieldsAndTheEnabledFlagOnly) {
  SlidingHinge h;
  h.speed = 3.0f;
  h.openAngle = 10;
  h.label = "hatch";
  h.handle = std::make_shared<int>(7);
  h.swings = 4;
  h.travel = 0.5f;
  h.SetEnabled(false);

  std::unique_ptr<Component> copy = h.Clone();
  // The cast shows that cloning through the base interface makes the most derived type.
  auto* c = dynamic_cast<SlidingHinge*>(copy.get());
  ASSERT_TRUE(c);
  EXPECT_EQ(c->speed, 3.0f);
  EXPECT_EQ(c->openAngle, 10);
  EXPECT_EQ(c->label, "hatch");
  // Compares pointers: the clone shares the same int instead of getting one of its own.
  EXPECT_EQ(c->handle, h.handle);
  EXPECT_EQ(c->travel, 0.5f);
  EXPECT_FALSE(c->enabled());
  EXPECT_EQ(c->swings, 0);
  // A clone belongs to no object yet.
  EXPECT_EQ(c->gameObject(), nullptr);
}

TEST(FieldListTest, KeysOfABaseClassAreDeclaredByTheDerivedList) {
  const FieldList& f = SlidingHinge::Fields();
  for (const char* key : {"speed", "open_angle", "label", "travel"}) EXPECT_TRUE(f.Declares(key)) << key;
  // The empty key must not match the entry that was declared without one.
  for (const char* key : {"openAngle", "handle", "swings", ""}) EXPECT_FALSE(f.Declares(key)) << key;
  // Building the derived list leaves the base list as it was.
  EXPECT_FALSE(Hinge::Fields().Declares("travel"));
}

}  // namespace
}  // namespace heist
