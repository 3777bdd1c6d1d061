/*
 * Ties a Renderer to an engine for the lifetime of one object. The constructor publishes the
 * renderer and adds a render-phase hook only after Init succeeds, and the destructor takes both
 * back out. A null renderer_ marks a failed construction, which ok() reports and which makes the
 * destructor skip its teardown.
 */
#include "engine/platform/sdl/RenderSession.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/GlWindow.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiDrawList.h"

namespace heist {

RenderSession::RenderSession(Engine& engine, GlWindow& window, Options options)
    : engine_(engine), window_(window), options_(std::move(options)) {
  auto renderer = std::make_shared<Renderer>();
  if (!renderer->Init()) return;
  renderer->SetUiSource(CollectUiDrawList);
  renderer_ = std::move(renderer);
  engine_.SetService<Renderer>(renderer_);
  hook_ = engine_.AddFrameHook(Engine::Phase::Render, [this] { OnRender(); });
}

RenderSession::~RenderSession() {
  if (!renderer_) return;
  // The hook captures this and uses renderer_, so it is removed before either goes away.
  engine_.RemoveFrameHook(hook_);
  // GL objects must go while the context lives, so nobody may keep it.
  engine_.SetService<Renderer>(nullptr);
  renderer_.reset();
}

void RenderSession::OnRender() {
  const long frame = engine_.time().frameCount;
  const bool shot = !options_.screenshot_path.empty() && frame == options_.screenshot_frame;
  // With every_frame off and the shot at frame 3, frames 1 and 2 return here undrawn.
  if (!options_.every_frame && !shot) return;
  int w = 0, h = 0;
  window_.DrawableSize(w, h);
  renderer_->Render(engine_, w, h);
  if (shot) {
    shot_written_ = renderer_->SaveScreenshot(options_.screenshot_path, w, h);
    // A failed save still counts as a frame that came, so Finish stays quiet about it.
    shot_failed_ = !shot_written_;
  }
}

void RenderSession::Finish() {
  if (!options_.screenshot_path.empty() && !shot_written_ && !shot_failed_)
    Log::Error("screenshot: frame {} was never reached; '{}' not written", options_.screenshot_frame,
               options_.screenshot_path);
}

}  // namespace heist
