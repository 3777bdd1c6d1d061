/*
 * Opens an SDL window together with a GL context, trying two profiles in turn, and tears them down
 * in reverse order. Open fills in window_, context_ and started_video_, and Close undoes just what
 * those record, which lets it serve a failed Open, an explicit call and the destructor alike.
 */
#include "engine/platform/sdl/GlWindow.h"

#include "engine/core/Log.h"

#include <SDL2/SDL.h>

namespace heist {
namespace {

bool TryContext(SDL_Window*& window, void*& context, const GlWindow::Options& o, bool es) {
  // SDL picks the window's pixel format from these attributes, so they are set before the window
  // is created. The reset keeps values of an earlier try from carrying over.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= o.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!window) return false;
  context = SDL_GL_CreateContext(window);
  if (context) return true;
  // The window goes too, because the next profile needs one created under its own attributes.
  SDL_DestroyWindow(window);
  window = nullptr;
  return false;
}

}  // namespace

GlWindow::~GlWindow() { Close(); }

bool GlWindow::Open(const Options& o) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Log::Warning("window: video is not available on this platform: {}", SDL_GetError());
      return false;
    }
    started_video_ = true;
  }
  if (!TryContext(window_, context_, o, true) && !TryContext(window_, context_, o, false)) {
    Log::Warning("window: no OpenGL ES 3.0 or GL 3.3 context on video driver '{}': {}",
                 SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none", SDL_GetError());
    Close();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  return true;
}

void GlWindow::Close() {
  if (context_) SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  // Video is quit only if Open started it here, so a subsystem that was already running stays up
  // for its other users.
  if (started_video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  started_video_ = false;
}

void GlWindow::DrawableSize(int& w, int& h) const {
  // Zeroed first, so the caller reads 0 by 0 when no window is open.
  w = h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
}

void GlWindow::WindowSize(int& w, int& h) const {
  w = h = 0;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
}

bool GlWindow::SetVsync(bool on) { return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0; }

void GlWindow::Swap() {
  if (window_) SDL_GL_SwapWindow(window_);
}

}  // namespace heist
