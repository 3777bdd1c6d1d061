#include "engine/platform/headless/HeadlessDriver.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/GlWindow.h"
#include "engine/platform/sdl/RenderSession.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>

namespace heist {

long HeadlessDriver::Run(Engine& engine) {
  engine.input().SetScreen(options_.screen_width, options_.screen_height);
  if (options_.screenshot_path.empty()) return RunFrames(engine);

  if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  GlWindow window;
  GlWindow::Options wo;
  wo.title = "Heist (headless)";
  wo.width = options_.screen_width;
  wo.height = options_.screen_height;
  wo.visible = false;
  wo.resizable = false;
  std::unique_ptr<RenderSession> session;
  if (window.Open(wo)) {
    RenderSession::Options ro;
    ro.every_frame = false;  // only the shot needs drawing
    ro.screenshot_path = options_.screenshot_path;
    ro.screenshot_frame = options_.screenshot_frame;
    session = std::make_unique<RenderSession>(engine, window, ro);
  }
  if (!session || !session->ok())
    Log::Error("screenshot: no GL context for '{}'; the run goes on without it", options_.screenshot_path);
  long frames = RunFrames(engine);
  if (session && session->ok()) session->Finish();
  session.reset();
  window.Close();
  return frames;
}

long HeadlessDriver::RunFrames(Engine& engine) {
  Input& input = engine.input();
  InputScript recorded;
  long frame = 0;
  while (!engine.application().quitRequested() && (options_.frames < 0 || frame < options_.frames)) {
    ++frame;
    input.BeginFrame();
    if (options_.input) {
      auto focus = options_.input->Apply(frame, input);
      if (focus) engine.SendApplicationFocus(*focus);
    }
    engine.Frame(options_.dt);
  }
  if (!options_.record_path.empty()) {
    // Headless play has no live devices: the record is the replayed script.
    const InputScript& out = options_.input ? *options_.input : recorded;
    std::string error;
    if (!out.Save(options_.record_path, error)) Log::Error("{}", error);
  }
  return frame;
}

}  // namespace heist
