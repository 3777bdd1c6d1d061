/*
 * Maps SDL mouse, touch, key and focus events onto InputEvent records. SetScreen has to supply the
 * current sizes before Translate runs, since the window-to-framebuffer scale and the vertical flip
 * come from them. A touch keeps one small id in fingers_ from press to release, and a left mouse
 * button acting as a finger claims id 0 through mouse_touching_. AppendCoalesced is a separate
 * step that callers run on translated events to thin out moves.
 */
#include "engine/platform/sdl/SdlEventTranslator.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace heist {
namespace {

// Keys outside this list give None, which Translate drops.
KeyCode KeyFor(SDL_Keycode k) {
  switch (k) {
    case SDLK_UP: return KeyCode::Up;
    case SDLK_DOWN: return KeyCode::Down;
    case SDLK_LEFT: return KeyCode::Left;
    case SDLK_RIGHT: return KeyCode::Right;
    case SDLK_w: return KeyCode::W;
    case SDLK_a: return KeyCode::A;
    case SDLK_s: return KeyCode::S;
    case SDLK_d: return KeyCode::D;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_b:
      return KeyCode::B;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;  // the phone's back key
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    default: return KeyCode::None;
  }
}

// Input numbers mouse buttons 0 left, 1 right, 2 middle, whatever SDL's own
// numbers for them are.
int ButtonFor(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

InputEvent Make(InputEvent::Kind kind, glm::vec2 p, int index) {
  InputEvent e;
  e.kind = kind;
  e.x = p.x;
  e.y = p.y;
  e.index = index;
  return e;
}

}  // namespace

void SdlEventTranslator::SetScreen(int dw, int dh, int ww, int wh) {
  drawable_w_ = static_cast<float>(dw);
  drawable_h_ = static_cast<float>(dh);
  // A 540-point window over a 1080-pixel framebuffer gives a scale of 2. A window size of zero
  // falls back to 1 instead of dividing by zero.
  scale_x_ = ww > 0 ? drawable_w_ / static_cast<float>(ww) : 1.0f;
  scale_y_ = wh > 0 ? drawable_h_ / static_cast<float>(wh) : 1.0f;
}

glm::vec2 SdlEventTranslator::FromWindow(int x, int y) const {
  // SDL counts y downward from the top, so the scaled y is taken from the height: at scale 2 and
  // height 1920, window point (100, 200) becomes (200, 1520).
  return {static_cast<float>(x) * scale_x_, drawable_h_ - static_cast<float>(y) * scale_y_};
}

// Gives the id this finger already holds. An unknown finger gets a new id only with create set,
// and -1 otherwise, so a motion or release without a known press produces no event. Freed ids are
// reused: with 0 and 2 held, the next finger gets 1.
int SdlEventTranslator::FingerFor(int64_t sdl_finger, bool create) {
  if (auto it = fingers_.find(sdl_finger); it != fingers_.end()) return it->second;
  if (!create) return -1;
  // The smallest id no finger (or the mouse standing in for one) holds.
  for (int id = 0;; ++id) {
    bool used = (mouse_touching_ && id == 0) ||
                std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& kv) { return kv.second == id; });
    if (!used) return fingers_[sdl_finger] = id;
  }
}

void SdlEventTranslator::Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return;  // already seen as a finger
      int b = ButtonFor(e.button.button);
      if (b < 0) return;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      glm::vec2 p = FromWindow(e.button.x, e.button.y);
      out.push_back(Make(down ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp, p, b));
      // A touch event goes out only when the button state really changes, so a release with no
      // touch in progress sends no TouchUp.
      if (b == 0 && mouse_as_touch_ && down != mouse_touching_) {
        mouse_touching_ = down;
        out.push_back(Make(down ? InputEvent::Kind::TouchDown : InputEvent::Kind::TouchUp, p, 0));
      }
      return;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      glm::vec2 p = FromWindow(e.motion.x, e.motion.y);
      out.push_back(Make(InputEvent::Kind::MouseMove, p, 0));
      if (mouse_touching_) out.push_back(Make(InputEvent::Kind::TouchMove, p, 0));
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as fractions of the window, so they scale by the framebuffer
      // size directly: y 0.25 on 960 pixels lands at 720.
      glm::vec2 p{e.tfinger.x * drawable_w_, (1.0f - e.tfinger.y) * drawable_h_};
      int id = FingerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) return;
      if (e.type == SDL_FINGERDOWN) out.push_back(Make(InputEvent::Kind::TouchDown, p, id));
      else if (e.type == SDL_FINGERMOTION) out.push_back(Make(InputEvent::Kind::TouchMove, p, id));
      else {
        out.push_back(Make(InputEvent::Kind::TouchUp, p, id));
        // Frees the id for the next finger that lands.
        fingers_.erase(e.tfinger.fingerId);
      }
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat of a held key is not a new press.
      if (e.key.repeat) return;
      KeyCode k = KeyFor(e.key.keysym.sym);
      if (k == KeyCode::None) return;
      InputEvent ev;
      ev.kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
      ev.key = k;
      out.push_back(ev);
      return;
    }
    case SDL_WINDOWEVENT: {
      InputEvent ev;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) ev.kind = InputEvent::Kind::FocusIn;
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ev.kind = InputEvent::Kind::FocusOut;
      else return;
      out.push_back(ev);
      return;
    }
    default: return;
  }
}

void SdlEventTranslator::AppendCoalesced(std::vector<InputEvent>& events, const InputEvent& e) {
  auto is_move = [](const InputEvent& x) {
    return x.kind == InputEvent::Kind::MouseMove || x.kind == InputEvent::Kind::TouchMove;
  };
  // Moves of different pointers touch different state, so within a run of
  // moves the latest one of each pointer is all that counts.
  if (is_move(e)) {
    // The backward search ends at the first event that is not a move, so a move is never carried
    // across a press or release. For moves of finger 0, finger 1 and finger 0 again, the last
    // overwrites the first and two events remain.
    for (auto it = events.rbegin(); it != events.rend() && is_move(*it); ++it)
      if (it->kind == e.kind && it->index == e.index) {
        *it = e;
        return;
      }
  }
  events.push_back(e);
}

}  // namespace heist
