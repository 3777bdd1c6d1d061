#include "engine/audio/sdl_mixer/SdlMixerBackend.h"
#include "engine/platform/sdl/WindowDriver.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/sdl/GlWindow.h"
#include "engine/platform/sdl/RenderSession.h"
#include "engine/platform/sdl/SdlEventTranslator.h"
#include "engine/platform/sdl/SdlHaptics.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace heist {
namespace {

using Clock = std::chrono::steady_clock;

// A frame longer than this (a dragged window, a debugger stop) counts as
// this long, so game time does not leap.
constexpr double kMaxFrameSeconds = 0.25;

void SleepUntil(Clock::time_point deadline) {
  // Sleep most of the way, then yield: sleeps overshoot by a millisecond or so.
  auto now = Clock::now();
  if (deadline - now > std::chrono::milliseconds(2)) std::this_thread::sleep_for(deadline - now - std::chrono::milliseconds(1));
  while (Clock::now() < deadline) std::this_thread::yield();
}

double Seconds(Clock::time_point t) { return std::chrono::duration<double>(t.time_since_epoch()).count(); }

Clock::time_point At(double seconds) {
  return Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
}

// Swaps wait for the display where the driver lets them (no tearing); the
// pacer then holds frames to the game's target whatever the refresh.
double VsyncInterval(GlWindow& window) {
  if (!window.SetVsync(true)) return 0.0;
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(window.window(), &mode) == 0 && mode.refresh_rate > 0) return 1.0 / mode.refresh_rate;
  return 1.0 / 60.0;
}

}  // namespace

long WindowDriver::Run(Engine& engine) {
  // Phones send touches only; a desktop mouse must not turn into fingers
  // on its own, and fingers are read directly.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  GlWindow window;
  GlWindow::Options wo;
  wo.width = options_.window_width;
  wo.height = options_.window_height;
  if (!window.Open(wo)) return -1;
  // Sound plays through the mixer when a device opens; otherwise sources
  // fall back to the silent recording backend.
  if (auto audio = CreateSdlMixerBackend()) engine.SetService<AudioBackend>(audio);

  long frame = 0;
  {
    RenderSession::Options ro;
    ro.screenshot_path = options_.screenshot_path;
    ro.screenshot_frame = options_.screenshot_frame;
    RenderSession session(engine, window, ro);
    if (!session.ok()) return -1;
    engine.application().SetLinkOpener([](const std::string& url) {
      Log::Info("open link: {}", url);
      if (SDL_OpenURL(url.c_str()) != 0) Log::Warning("link: cannot open {}: {}", url, SDL_GetError());
    });
    // Dropped with the window: controllers close before SDL shuts down.
    engine.SetService<Haptics>(std::make_shared<SdlHaptics>());

    Input& input = engine.input();
    SdlEventTranslator translator;
    translator.SetMouseAsTouch(SDL_GetNumTouchDevices() == 0);
    FramePacer pacer;
    pacer.SetVsyncInterval(VsyncInterval(window));
    InputScript recorded;
    const bool recording = !options_.record_path.empty();
    std::vector<InputEvent> live, frame_events;
    const bool fixed_dt = options_.input.has_value() || !options_.record_path.empty();
    auto last_start = Clock::now();
    bool first = true;
    pacer.Begin(Seconds(last_start));

    while (!engine.application().quitRequested() && (options_.frames < 0 || frame < options_.frames)) {
      auto start = Clock::now();
      ++frame;
      pacer.SetTarget(engine.time().targetFrameRate);
      input.BeginFrame();
      int dw = 0, dh = 0, ww = 0, wh = 0;
      window.DrawableSize(dw, dh);
      window.WindowSize(ww, wh);
      if (dw != input.screenWidth || dh != input.screenHeight) input.SetScreen(dw, dh);
      translator.SetScreen(dw, dh, ww, wh);

      live.clear();
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT ||
            (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE))
          engine.application().Quit();
        translator.Translate(e, live);
      }
      if (engine.application().quitRequested()) {
        --frame;
        break;
      }

      if (options_.input) {
        if (auto focus = options_.input->Apply(frame, input)) engine.SendApplicationFocus(*focus);
      } else {
        frame_events.clear();
        for (const InputEvent& ev : live) SdlEventTranslator::AppendCoalesced(frame_events, ev);
        for (const InputEvent& ev : frame_events) {
          if (ev.kind == InputEvent::Kind::FocusIn || ev.kind == InputEvent::Kind::FocusOut)
            engine.SendApplicationFocus(ev.kind == InputEvent::Kind::FocusIn);
          else
            InputScript::ApplyEvent(ev, input);
          // Kept only when asked for: a long session would grow without end.
          if (recording) recorded.Add(frame, ev);
        }
      }

      double real = first ? 1.0 / 60.0 : std::chrono::duration<double>(start - last_start).count();
      first = false;
      last_start = start;
      float dt = fixed_dt ? options_.dt : static_cast<float>(std::min(real, kMaxFrameSeconds));
      engine.Frame(dt);
      window.Swap();
      SleepUntil(At(pacer.NextStart(Seconds(Clock::now()))));
    }
    session.Finish();

    if (!options_.record_path.empty()) {
      const InputScript& out = options_.input ? *options_.input : recorded;
      std::string error;
      if (out.Save(options_.record_path, error)) Log::Info("input: recorded {} frames to {}", frame, options_.record_path);
      else Log::Error("{}", error);
    }
    engine.application().SetLinkOpener(nullptr);
    engine.SetService<Haptics>(std::shared_ptr<Haptics>());
  }
  window.Close();
  return frame;
}

}  // namespace heist
