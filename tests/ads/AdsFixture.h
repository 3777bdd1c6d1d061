#pragma once
// A headless engine whose ads SDK counts frames, with a simulation chosen
// per test, and helpers to step frames and drive taps.
#include "engine/core/Engine.h"
#include "engine/core/InputScript.h"
#include "engine/core/Log.h"
#include "game/admobwrapper/ATT.h"
#include "game/admobwrapper/AdPlatform.h"
#include "game/admobwrapper/UIAdIF.h"
#include "game/ui/SystemUI.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/MobileAds.h"

#include <gtest/gtest.h>

#include <vector>

namespace heist::test {

class AdsFixture : public ::testing::Test {
 public:
  Engine engine;
  LogCapture log;

  void SetUp() override {
    engine.input().SetScreen(1080, 1920);
    AdPlatform::Set(RuntimePlatform::Android);
    UIAdIF::Reset();
    SystemUI::ResetShared();
    SimpleUIBase::SetLock(false);
    SimpleUIBase::btn_lock = 0;
    ATT::ATTAlertResult("error");  // drops a callback another test left
    sdk().SetClockMode(ads::MobileAds::ClockMode::Frames);
    // Quick answers by default; a test changes what it needs.
    ads::AdSimConfig c;
    c.init_latency = 0.1;
    for (auto& f : c.formats) {
      f.load_latency = 0.1;
      f.length = 1.0;
    }
    sdk().SetConfig(c);
  }
  void TearDown() override {
    UIAdIF::Reset();
    SystemUI::ResetShared();
    SimpleUIBase::SetLock(false);
    AdPlatform::Set(RuntimePlatform::Android);
  }

  ads::MobileAds& sdk() { return ads::MobileAds::Of(engine); }
  ads::AdSimConfig Config() { return sdk().config(); }
  void Configure(const ads::AdSimConfig& c) { sdk().SetConfig(c); }

  void Step(int frames = 1, const std::vector<InputEvent>& events = {}) {
    for (int i = 0; i < frames; ++i) {
      engine.input().BeginFrame();
      if (i == 0)
        for (const InputEvent& e : events) InputScript::ApplyEvent(e, engine.input());
      engine.Frame(1.0f / 60.0f);
    }
  }
  // Steps until `done` holds, at most `limit` frames; false if it never did.
  template <typename F>
  bool StepUntil(F done, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  // A press and a release at `p` (screen pixels, origin bottom-left).
  void Tap(glm::vec2 p) {
    Step(1, {{InputEvent::Kind::TouchDown, p.x, p.y, 0}});
    Step(1, {{InputEvent::Kind::TouchUp, p.x, p.y, 0}});
  }
  void TapClose() { Tap(sdk().overlay().closeButtonCenter()); }
};

}  // namespace heist::test
