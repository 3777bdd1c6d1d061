// The mediation starters without their networks, with a stand-in Pangle
// registered by name, and one whose initialiser throws.
#include "AdsFixture.h"

#include "game/admobwrapper/AppAdManagerV2.h"
#include "game/admobwrapper/LineAdStarter.h"
#include "game/admobwrapper/PangleAdStarter.h"

#include <stdexcept>

namespace heist {
namespace {

using test::AdsFixture;

// Registered types are reached through static calls and so outlive a single test. The fixture
// takes them out again after each one, otherwise the test that expects no Pangle would depend on
// the order of the run.
class StarterTest : public AdsFixture {
 public:
  void TearDown() override {
    for (const char* t : {PangleAdStarter::kPangleType, PangleAdStarter::kConfigType, PangleAdStarter::kCallbackType})
      RuntimeTypeRegistry::Unregister(t);
    AdsFixture::TearDown();
  }
  // A Pangle whose initialiser does `init`.
  void RegisterPangle(std::function<void(const RuntimeTypeRegistry::InitCallback&)> init) {
    // Three names make up a Pangle here: the SDK type with its initialiser, a config type that can
    // be created and has an `appID` field, and a callback type for which a bare entry is enough.
    RuntimeTypeRegistry::Type entry;
    entry.initialisers["InitializeSDK"] = std::move(init);
    RuntimeTypeRegistry::Type config;
    config.factories["CreateInstance"] = [] { return std::make_shared<RuntimeTypeRegistry::Object>(); };
    config.fields.insert("appID");
    RuntimeTypeRegistry::Register(PangleAdStarter::kPangleType, entry);
    RuntimeTypeRegistry::Register(PangleAdStarter::kConfigType, config);
    RuntimeTypeRegistry::Register(PangleAdStarter::kCallbackType, {});
  }
};

// An id counts as nothing to start when it is absent, empty or only white space. " x " holds a
// visible character, so it is a real id and fails like "1234567890".
TEST_F(StarterTest, LineReportsSuccessOnlyWithNothingToStart) {
  struct Case {
    std::optional<std::string> id;
    bool ok;
  };
  const Case cases[] = {{std::nullopt, true}, {"", true}, {"  ", true}, {"1234567890", false}, {" x ", false}};
  for (const Case& c : cases) EXPECT_EQ(LineAdStarter::Start(c.id, true, nullptr), c.ok) << c.id.value_or("null");
}

// The "not installed" line is logged for both ids, hence the counts 1 and then 2. Only the result
// differs, and it depends on whether the id is blank.
TEST_F(StarterTest, WithoutPangleABlankIdSucceedsAndAnIdFails) {
  EXPECT_FALSE(PangleAdStarter::IsPangleIncluded());
  EXPECT_TRUE(PangleAdStarter::Start(std::string("")));
  EXPECT_EQ(log.Count("Pangleが導入されていません。"), 1);
  EXPECT_FALSE(PangleAdStarter::Start(std::string("5000000")));
  EXPECT_EQ(log.Count("Pangleが導入されていません。"), 2);
  EXPECT_EQ(PangleAdStarter::ReadyPangleConfig("5000000"), nullptr);
  EXPECT_TRUE(log.Contains("PangleConfigが見つかりません。"));
  EXPECT_FALSE(PangleAdStarter::InitializePangle());
  EXPECT_TRUE(log.Contains("PangleTypeが見つかりません。"));
}

TEST_F(StarterTest, APangleFoundByNameIsConfiguredAndStarted) {
  int inits = 0;
  // This initialiser answers at once, inside the call, and counts how often it is reached.
  RegisterPangle([&inits](const RuntimeTypeRegistry::InitCallback& cb) {
    ++inits;
    cb(true, "ok");
  });
  EXPECT_TRUE(PangleAdStarter::IsPangleIncluded());
  auto config = PangleAdStarter::ReadyPangleConfig("5000000");
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->fields["appID"], "5000000");
  EXPECT_TRUE(PangleAdStarter::Start(std::string("5000000")));
  // One start is one initialisation; looking the type up and preparing a config beforehand did not
  // run it.
  EXPECT_EQ(inits, 1);
  // Missing pieces, one at a time, each named.
  RuntimeTypeRegistry::Unregister(PangleAdStarter::kCallbackType);
  EXPECT_FALSE(PangleAdStarter::Start(std::string("5000000")));
  EXPECT_TRUE(log.Contains("PangleへのCallbackTypeが見つかりません。"));
  // Registering under the same name replaces the entry, which leaves a config type without its
  // factory. The callback type is still missing here, so the factory message can appear only if
  // Start prepares the config before it gives up on the callback.
  RuntimeTypeRegistry::Register(PangleAdStarter::kConfigType, {});
  EXPECT_FALSE(PangleAdStarter::Start(std::string("5000000")));
  EXPECT_TRUE(log.Contains("インスタンス作成関数が見つかりません。"));
  EXPECT_TRUE(log.Contains("pangleConfigの準備に失敗しました。"));
}

// The manager's start-up with app ids for both networks: neither result
// stops it, and an error raised inside Pangle is logged, not stuck.
TEST_F(StarterTest, AStarterThatFailsOrThrowsNeverStopsTheStartUp) {
  // The absent case has to come first, because a registered Pangle stays until TearDown.
  for (bool throws : {false, true}) {
    SCOPED_TRACE(throws ? "throws" : "absent");
    if (throws) RegisterPangle([](const RuntimeTypeRegistry::InitCallback&) { throw std::runtime_error("boom"); });
    // Without this the messages of the first pass could satisfy the checks of the second.
    log.Clear();
    auto* m = engine.CreateGameObject("App")->AddComponent<AppAdManagerV2>();
    // Both app ids are non-blank, so both starters have something to start and both fail: Line as
    // in the test above, Pangle by absence or by the exception.
    ASSERT_TRUE(m->Init(std::make_shared<AppAdSettings::AdSetting>(
        std::map<AD_TYPE, AppAdSettings::UnitSetting>{{AD_TYPE::Reword, {"ca-app-pub-3940256099942544/5224354917"}}},
        std::string("line-app"), std::string("5000000"))));
    ASSERT_TRUE(StepUntil([&] { return m->State() == AppAdManagerV2::eState::Ready; }, 100));
    EXPECT_EQ(m->admobInitState(), AppAdManagerV2::eAdmobInitState::FinishedAll);
    EXPECT_TRUE(log.Contains("Line広告の初期化に失敗"));
    if (throws) {
      // The exception's text has to reach both messages, the one about Pangle and the general one
      // about a starter.
      EXPECT_TRUE(log.Contains("Pangle initialisation raised: boom"));
      EXPECT_TRUE(log.Contains("mediation starter failed: boom"));
    } else {
      EXPECT_TRUE(log.Contains("Pangle広告の初期化に失敗"));
    }
    // The test never asks for a load, so a loaded reward shows that the manager went on to its
    // adverts by itself after the failures.
    ASSERT_TRUE(StepUntil([&] { return m->IsLoadedReward(); }, 100));
    // The manager goes before the next pass creates its own, so two never run side by side.
    engine.DestroyAndDetach(m->gameObject());
  }
}

}  // namespace
}  // namespace heist
