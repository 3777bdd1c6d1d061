#pragma once
// A member that copies do not take over: a copy starts from the default.
// Widgets keep run-time state (open lists, a held press) in these so that
// Instantiate's component copies start clean.
namespace heist {

template <typename T>
struct UiTransient {
  T value{};
  UiTransient() = default;
  UiTransient(const UiTransient&) {}
  UiTransient& operator=(const UiTransient&) {
    value = T{};
    return *this;
  }
};

}  // namespace heist
