#pragma once
// Which platform the ad code believes it runs on. This build is the
// Android player; tests switch it to check the other platforms' rules.
namespace heist {

enum class RuntimePlatform { Android, IPhonePlayer, Editor, Other };

class AdPlatform {
 public:
  static RuntimePlatform Current() { return current_; }
  static bool IsEditor() { return current_ == RuntimePlatform::Editor; }
  static bool IsIOS() { return current_ == RuntimePlatform::IPhonePlayer; }
  static void Set(RuntimePlatform p) { current_ = p; }

 private:
  static inline RuntimePlatform current_ = RuntimePlatform::Android;
};

}  // namespace heist
