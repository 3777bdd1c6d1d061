#pragma once
// A headless screenshot through SDL: a hidden window on the "offscreen"
// video driver (unless SDL_VIDEODRIVER names another) with a render
// session that draws only the frame of the shot.
#include "engine/platform/ScreenshotSession.h"
#include "engine/platform/sdl/GlWindow.h"
#include "engine/platform/sdl/RenderSession.h"

#include <memory>

namespace heist {

class SdlScreenshotSession : public ScreenshotSession {
 public:
  // None when no window or renderer could be had (each logs why).
  static std::unique_ptr<ScreenshotSession> Create(Engine& engine, const RunOptions& options);

  ~SdlScreenshotSession() override;
  void Finish() override;

 private:
  SdlScreenshotSession() = default;

  GlWindow window_;
  std::unique_ptr<RenderSession> session_;
};

}  // namespace heist
