#pragma once
// The renderer wired into an engine for a driver that holds a GL window:
// it draws in the engine's render phase (every frame, or only the frame of
// a screenshot) and writes the screenshot PNG of the frame asked for. The
// renderer is published as the engine's Renderer service while it lives.
#include <memory>
#include <string>

namespace heist {

class Engine;
class GlWindow;
class Renderer;

class RenderSession {
 public:
  struct Options {
    bool every_frame = true;
    std::string screenshot_path;  // "" for none
    long screenshot_frame = 1;    // engine frame count of the shot
  };

  RenderSession(Engine& engine, GlWindow& window, Options options);
  // Needs the window's context still current.
  ~RenderSession();
  RenderSession(const RenderSession&) = delete;
  RenderSession& operator=(const RenderSession&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  bool screenshotWritten() const { return shot_written_; }
  // Logs when a screenshot was asked for and its frame never came.
  void Finish();

 private:
  void OnRender();

  Engine& engine_;
  GlWindow& window_;
  Options options_;
  std::shared_ptr<Renderer> renderer_;
  int hook_ = 0;
  bool shot_written_ = false;
  bool shot_failed_ = false;
};

}  // namespace heist
