#pragma once
// An SDL window with a current OpenGL context: a GLES 3.0 context where
// the driver offers one (EGL on Mesa, also with SDL_VIDEODRIVER=offscreen),
// else desktop GL 3.3 core. Hidden windows serve headless screenshots.
#include <string>

struct SDL_Window;

namespace heist {

class GlWindow {
 public:
  struct Options {
    std::string title = "Heist";
    int width = 540;
    int height = 960;
    bool visible = true;
    bool resizable = true;
  };

  GlWindow() = default;
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  // Starts SDL video when needed; false with a log line when no window or
  // context can be had.
  bool Open(const Options& options);
  void Close();

  SDL_Window* window() const { return window_; }
  bool open() const { return context_ != nullptr; }
  // Pixels of the framebuffer (may differ from the window size on HiDPI).
  void DrawableSize(int& w, int& h) const;
  void WindowSize(int& w, int& h) const;
  // Sync to the display's refresh; false when the driver cannot.
  bool SetVsync(bool on);
  void Swap();

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool started_video_ = false;
};

}  // namespace heist
