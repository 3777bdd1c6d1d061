/*
 * Builds a hidden window and, on top of it, a RenderSession that draws a single frame. Create
 * returns null if either cannot be made, and the half-built object then cleans up through its own
 * destructor.
 */
#include "engine/platform/sdl/SdlScreenshotSession.h"

#include <SDL2/SDL.h>

#include <cstdlib>

namespace heist {

std::unique_ptr<ScreenshotSession> SdlScreenshotSession::Create(Engine& engine, const RunOptions& options) {
  // SDL reads this hint when video starts, so it is set before Open.
  if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // The constructor is private, which rules out make_unique here.
  std::unique_ptr<SdlScreenshotSession> shot(new SdlScreenshotSession());
  GlWindow::Options wo;
  wo.title = "Heist (headless)";
  wo.width = options.screen_width;
  wo.height = options.screen_height;
  wo.visible = false;
  wo.resizable = false;
  if (!shot->window_.Open(wo)) return nullptr;
  RenderSession::Options ro;
  ro.every_frame = false;  // only the shot needs drawing
  ro.screenshot_path = options.screenshot_path;
  ro.screenshot_frame = options.screenshot_frame;
  shot->session_ = std::make_unique<RenderSession>(engine, shot->window_, ro);
  if (!shot->session_->ok()) return nullptr;
  return shot;
}

SdlScreenshotSession::~SdlScreenshotSession() {
  // The renderer's GL objects go while the window's context is current.
  session_.reset();
  window_.Close();
}

void SdlScreenshotSession::Finish() { session_->Finish(); }

}  // namespace heist
