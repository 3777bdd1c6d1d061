#pragma once
// A headless 1080 x 1920 engine with the packaged screen templates at hand,
// taps and keys driven through the engine's input, and the process-wide
// screen state (locks, cooldown, back-key stack) reset around each test.
#include "engine/assets/AssetLoader.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/InputScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/app/KUpdater.h"
#include "game/ui/ScreenAppLink.h"
#include "game/ui/ScreenKitLink.h"
#include "game/ui/SimpleUIBase.h"
#include "game/ui/SystemUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace heist::test {

// Records the screens' calls into the application flow, in order.
class FakeApp : public ComponentOf<FakeApp>, public ScreenAppLink {
 public:
  static constexpr const char* kTypeName = "FakeApp";
  std::vector<std::string> calls;
  void StartGame(bool b_home) override { calls.push_back(b_home ? "StartGame(home)" : "StartGame"); }
  void NextStage() override { calls.push_back("NextStage"); }
  void RestartStage() override { calls.push_back("RestartStage"); }
  void AddGameoverCount() override { calls.push_back("AddGameoverCount"); }
};

// An ad layer whose ads finish only when the test says so.
class FakeKit : public ComponentOf<FakeKit>, public ScreenKitLink {
 public:
  static constexpr const char* kTypeName = "FakeKit";
  AD_TYPE kind = AD_TYPE::Interstitial;
  bool rewarded = false;
  std::function<void()> pending;
  int shown = 0;
  AD_TYPE current_ad_type() override { return kind; }
  void ShowInterstitial(std::function<void()> done) override { Hold(std::move(done)); }
  void ShowRewarded(std::function<void()> done) override { Hold(std::move(done)); }
  bool flg_rewaded() override { return rewarded; }
  void SetVisibleBanner(bool) override {}
  void Finish() {
    auto done = std::move(pending);
    pending = nullptr;
    if (done) done();
  }

 private:
  void Hold(std::function<void()> done) {
    ++shown;
    pending = std::move(done);
  }
};

class ScreenFixture : public ::testing::Test {
 public:
  Engine engine;

  void SetUp() override {
    engine.input().SetScreen(1080, 1920);
    engine.scenes().CreateScene("Test");
    ResetShared();
  }
  void TearDown() override { ResetShared(); }

  static void ResetShared() {
    SimpleUIBase::SetLock(false);
    SimpleUIBase::btn_lock = 0;
    SystemUI::ResetShared();
    KUpdater::ResetSysLock();
  }

  FakeApp* AddApp() {
    GameObject* app = engine.Find("App");
    if (!app) app = engine.CreateGameObject("App");
    return app->AddComponent<FakeApp>();
  }

  // An instance of a packaged template ("ui/FrontScreen"), or a failure.
  GameObject* Spawn(const std::string& path) {
    AssetPtr asset = AssetLoader::Of(engine).LoadNow(path);
    const TemplateAsset* t = asset ? asset->As<TemplateAsset>() : nullptr;
    EXPECT_TRUE(t && t->gameObject()) << path;
    if (!t || !t->gameObject()) return nullptr;
    return engine.Instantiate(*t->gameObject());
  }

  template <typename T>
  T* SpawnScreen(const std::string& path) {
    GameObject* obj = Spawn(path);
    T* screen = obj ? obj->GetComponent<T>() : nullptr;
    EXPECT_NE(screen, nullptr) << path;
    return screen;
  }

  void Step(const std::vector<InputEvent>& events = {}) {
    engine.input().BeginFrame();
    for (const InputEvent& e : events) InputScript::ApplyEvent(e, engine.input());
    engine.Frame(1.0f / 60.0f);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) Step();
  }
  static InputEvent TouchDown(glm::vec2 p) { return {InputEvent::Kind::TouchDown, p.x, p.y, 0}; }
  static InputEvent TouchUp(glm::vec2 p) { return {InputEvent::Kind::TouchUp, p.x, p.y, 0}; }
  static InputEvent KeyDown(KeyCode key) { return {InputEvent::Kind::KeyDown, 0, 0, 0, key}; }
  static InputEvent KeyUp(KeyCode key) { return {InputEvent::Kind::KeyUp, 0, 0, 0, key}; }
  void Tap(glm::vec2 at) {
    Step({TouchDown(at)});
    Step({TouchUp(at)});
  }

  // The centre of a widget on the screen, in pixels.
  static glm::vec2 CenterOf(GameObject* obj) {
    auto* rt = obj ? obj->GetComponent<RectTransform>() : nullptr;
    return rt ? rt->screenRect().center() : glm::vec2(-1.0f);
  }
  // Taps the button of that screen by its centre.
  void TapButton(SimpleUIBase* screen, const char* name) {
    Button* b = screen->GetButton(name);
    ASSERT_NE(b, nullptr) << name;
    Tap(CenterOf(b->gameObject()));
  }
  // Lets the press cooldown run out.
  void Cool() { Steps(SimpleUIBase::kPressCooldown + 1); }

  static bool Shown(SimpleUIBase* screen, const char* button) {
    Button* b = screen->GetButton(button);
    return b && b->gameObject()->activeInHierarchy();
  }
};

}  // namespace heist::test
