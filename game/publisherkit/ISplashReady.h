#pragma once
// What the splash asks of the scene it loads behind its logo: whether that
// object is ready to be shown. The splash polls every provider once a frame
// and fades out only when all of them answer true.
namespace heist {

class ISplashReady {
 public:
  virtual ~ISplashReady() = default;
  virtual bool IsReadyForSplash() const = 0;
};

}  // namespace heist
