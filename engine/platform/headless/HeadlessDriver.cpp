/*
 * Steps the engine in a plain loop with a fixed delta and no sleeping between frames. Run sets the
 * screen size first and, when a screenshot path is given, keeps a session alive around RunFrames
 * so that it can draw during the engine's own frames. RunFrames applies each frame's scripted
 * input before stepping the engine.
 */
#include "engine/platform/headless/HeadlessDriver.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <memory>

namespace heist {

long HeadlessDriver::Run(Engine& engine) {
  engine.input().SetScreen(options_.screen_width, options_.screen_height);
  if (options_.screenshot_path.empty()) return RunFrames(engine);

  std::unique_ptr<ScreenshotSession> session;
  if (screenshots_) session = screenshots_(engine, options_);
  if (!session)
    Log::Error("screenshot: no GL context for '{}'; the run goes on without it", options_.screenshot_path);
  long frames = RunFrames(engine);
  if (session) session->Finish();
  return frames;
}

long HeadlessDriver::RunFrames(Engine& engine) {
  Input& input = engine.input();
  InputScript recorded;
  long frame = 0;
  while (!engine.application().quitRequested() && (options_.frames < 0 || frame < options_.frames)) {
    // Counted before input is applied, so script frames are numbered from 1 and a limit of 3 runs
    // frames 1, 2 and 3.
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
