#pragma once
// When the window driver starts each frame, so frames come at the game's
// target rate whatever the display's refresh: game logic counts one step
// per frame at 60, and a 120 or 144 Hz display that set the pace would run
// it two or more times as fast. The pacer holds no clock of its own: the
// driver hands it clock readings and the display's refresh interval, and
// tests hand it simulated ones.
//
// Frames are due at fixed intervals from the first one, so the small
// overshoots of every sleep do not add up to a slower game. A frame that
// ends more than one interval behind starts the count over from there
// rather than running a burst of frames to catch up.
namespace heist {

class FramePacer {
 public:
  // Frames per second wanted; 0 or below: one frame per display refresh
  // (60 per second when swaps are not synced).
  void SetTarget(int frames_per_second);
  int target() const { return target_; }
  // Seconds between display refreshes when buffer swaps wait for them; 0
  // when they do not.
  void SetVsyncInterval(double seconds);
  double vsyncInterval() const { return vsync_; }
  // Seconds from one frame's start to the next.
  double interval() const;

  // The first frame starts at `now`.
  void Begin(double now);
  // The frame has been presented at `now`: when the next one may start
  // (never before `now`). The driver sleeps until then.
  double NextStart(double now);

 private:
  int target_ = -1;
  double vsync_ = 0.0;
  double due_ = 0.0;
  bool begun_ = false;
};

}  // namespace heist
