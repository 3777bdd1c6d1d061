#pragma once
// Components that want the events of their object's animation clips derive
// from this beside their component base:
//   class EffectEvent : public ComponentOf<EffectEvent>, public AnimationEventReceiver { ... };
// The Animator calls every enabled receiver on its own object, in component
// order, with the event's method name and int argument; a receiver ignores
// the names it does not know.
#include <string_view>

namespace heist {

class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual void OnAnimationEvent(std::string_view method, int arg) = 0;

 protected:
  AnimationEventReceiver() = default;
  AnimationEventReceiver(const AnimationEventReceiver&) = default;
  AnimationEventReceiver& operator=(const AnimationEventReceiver&) = default;
};

}  // namespace heist
