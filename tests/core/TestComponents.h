#pragma once
// Components that record the hooks the engine calls, for lifecycle tests.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <string>
#include <vector>

namespace heist::test {

class Recorder : public ComponentOf<Recorder> {
 public:
  static constexpr const char* kTypeName = "TestRecorder";
  explicit Recorder(std::vector<std::string>* log = nullptr, std::string tag = "") : log_(log), tag_(std::move(tag)) {}

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    ++updates;
    Note("Update");
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  int updates = 0;
  int value = 0;

  // A clone reports to the same log under the same tag; its update count starts afresh.
  static const FieldList& Fields() {
    static const FieldList fields(&Recorder::value, &Recorder::log_, &Recorder::tag_);
    return fields;
  }

 private:
  void Note(const char* what) {
    if (log_) log_->push_back(tag_.empty() ? what : tag_ + "." + what);
  }
  std::vector<std::string>* log_;
  std::string tag_;
};

}  // namespace heist::test
