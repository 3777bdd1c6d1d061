// SDL events become the same input events a script holds.
#include "engine/platform/sdl/SdlEventTranslator.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace heist {
namespace {

using Kind = InputEvent::Kind;

// Zeroing the event leaves its which field at 0, so it counts as a real mouse and not as one SDL
// derives from touch.
SDL_Event MouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event MouseMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse helpers
// above, which take window points.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// SDL sends further key-down events with repeat set while a key is held; the flag lets a test
// imitate that.
SDL_Event Key(bool down, SDL_Keycode k, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = k;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

TEST(SdlEventTranslatorTest, MouseIsFingerZeroInFramebufferPixelsFromTheBottom) {
  SdlEventTranslator t;
  t.SetScreen(1080, 1920, 540, 960);  // a HiDPI window: two pixels per point
  std::vector<InputEvent> out;
  t.Translate(MouseButton(true, 100, 60), out);
  t.Translate(MouseMotion(110, 70), out);
  t.Translate(MouseButton(false, 120, 80), out);
  t.Translate(MouseMotion(130, 90), out);
  // Four SDL events become seven. With the left button down, each one yields a mouse event
  // followed by its touch twin; the last move comes after the release and yields only the mouse
  // event.
  std::vector<Kind> kinds;
  for (const auto& e : out) kinds.push_back(e.kind);
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::MouseDown, Kind::TouchDown, Kind::MouseMove, Kind::TouchMove, Kind::MouseUp,
                                      Kind::TouchUp, Kind::MouseMove}));
  EXPECT_EQ(out[1].index, 0);
  // The point (100, 60) doubles to (200, 120) in pixels, and y is then flipped from the top to the
  // bottom: 1920 - 120 = 1800.
  EXPECT_FLOAT_EQ(out[1].x, 200.0f);
  EXPECT_FLOAT_EQ(out[1].y, 1920.0f - 120.0f);

  Input input;
  input.SetScreen(1080, 1920);
  // Only the first two events are applied, the mouse down and the touch down, so the button is
  // still held and one touch exists.
  for (size_t i = 0; i < 2; ++i) InputScript::ApplyEvent(out[i], input);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_TRUE(input.GetMouseButton(0));
}

TEST(SdlEventTranslatorTest, OtherButtonsAndTouchScreensDoNotMakeTouches) {
  SdlEventTranslator t;
  t.SetScreen(540, 960, 540, 960);
  std::vector<InputEvent> out;
  t.Translate(MouseButton(true, 5, 5, SDL_BUTTON_RIGHT), out);
  ASSERT_EQ(out.size(), 1u);
  // The right button has index 1 here, not SDL's own number for it, and brings no touch along.
  EXPECT_EQ(out[0].index, 1);
  t.SetMouseAsTouch(false);
  out.clear();
  t.Translate(MouseButton(true, 5, 5), out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].kind, Kind::MouseDown);
  // Mouse events SDL makes up from fingers are not read twice.
  SDL_Event synthetic = MouseButton(true, 5, 5);
  // SDL marks mouse events it derives from touch with this id. The whole event is dropped, not
  // just its touch half.
  synthetic.button.which = SDL_TOUCH_MOUSEID;
  out.clear();
  t.Translate(synthetic, out);
  EXPECT_TRUE(out.empty());
}

TEST(SdlEventTranslatorTest, FingersGetSmallIdsThatAreReused) {
  SdlEventTranslator t;
  t.SetScreen(1000, 2000, 1000, 2000);
  t.SetMouseAsTouch(false);
  std::vector<InputEvent> out;
  t.Translate(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f), out);
  t.Translate(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f), out);
  t.Translate(Finger(SDL_FINGERUP, 9001, 0.3f, 0.3f), out);
  // Finger 9001 held id 0 and 42 holds id 1. The release just before frees 0, so this new finger
  // takes it rather than 2.
  t.Translate(Finger(SDL_FINGERDOWN, 7, 0.1f, 0.9f), out);
  t.Translate(Finger(SDL_FINGERMOTION, 12345, 0.1f, 0.9f), out);  // never went down
  // Five events go in and four come out, because motion of an unknown finger yields nothing.
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].index, 0);
  EXPECT_FLOAT_EQ(out[0].x, 250.0f);
  // 0.25 of 2000 is 500 from the top, so 1500 from the bottom.
  EXPECT_FLOAT_EQ(out[0].y, 1500.0f);
  EXPECT_EQ(out[1].index, 1);
  EXPECT_EQ(out[2].kind, Kind::TouchUp);
  EXPECT_EQ(out[2].index, 0);
  EXPECT_EQ(out[3].index, 0);
  EXPECT_FLOAT_EQ(out[3].y, 200.0f);
}

TEST(SdlEventTranslatorTest, KeysMapToTheGameKeysWithoutRepeats) {
  struct Case {
    SDL_Keycode sdl;
    KeyCode key;
  };
  // Two game keys have two sources each: the Android back button acts as Escape, and the keypad's
  // Enter as Return.
  const Case cases[] = {{SDLK_UP, KeyCode::Up},
                        {SDLK_LEFT, KeyCode::Left},
                        {SDLK_w, KeyCode::W},
                        {SDLK_d, KeyCode::D},
                        {SDLK_SPACE, KeyCode::Space},
                        {SDLK_ESCAPE, KeyCode::Escape},
                        {SDLK_AC_BACK, KeyCode::Escape},
                        {SDLK_RETURN, KeyCode::Return},
                        {SDLK_KP_ENTER, KeyCode::Return},
                        {SDLK_b, KeyCode::B}};
  SdlEventTranslator t;
  for (const Case& c : cases) {
    std::vector<InputEvent> out;
    t.Translate(Key(true, c.sdl), out);
    // The repeated press must vanish, so three SDL events leave one down and one up.
    t.Translate(Key(true, c.sdl, true), out);
    t.Translate(Key(false, c.sdl), out);
    ASSERT_EQ(out.size(), 2u) << c.sdl;
    EXPECT_EQ(out[0].key, c.key);
    EXPECT_EQ(out[1].kind, Kind::KeyUp);
  }
  std::vector<InputEvent> out;
  // A key outside the mapping produces no event at all, rather than one with an empty key.
  t.Translate(Key(true, SDLK_q), out);
  EXPECT_TRUE(out.empty());
}

TEST(SdlEventTranslatorTest, CoalescedMovesLeaveTheSameState) {
  std::vector<InputEvent> raw;
  // One number serves as both x and y, which keeps the event list below short.
  auto ev = [](Kind k, float x, int index = 0) {
    InputEvent e;
    e.kind = k;
    e.x = x;
    e.y = x;
    e.index = index;
    return e;
  };
  raw = {ev(Kind::TouchDown, 1), ev(Kind::MouseMove, 2), ev(Kind::TouchMove, 2), ev(Kind::MouseMove, 3),
         ev(Kind::TouchMove, 3), ev(Kind::TouchMove, 4, 1), ev(Kind::TouchUp, 5), ev(Kind::MouseMove, 6)};
  std::vector<InputEvent> folded;
  for (const auto& e : raw) SdlEventTranslator::AppendCoalesced(folded, e);
  // Mouse moves 2 and 3 fold into one, and so do finger 0's moves 2 and 3, although the two kinds
  // alternate. Finger 1's move stays separate, and mouse move 6 stays behind the touch up, which
  // leaves six of eight.
  EXPECT_EQ(folded.size(), 6u);

  Input a, b;
  // Finger 1 moves in the list without ever going down, so both inputs start with it already
  // touching.
  a.touches.push_back({1, {0, 0}, TouchPhase::Stationary});
  b.touches = a.touches;
  for (const auto& e : raw) InputScript::ApplyEvent(e, a);
  for (const auto& e : folded) InputScript::ApplyEvent(e, b);
  // Asserted before the loop, which uses one count to index both inputs. Phases are compared as
  // well as positions, so folding must not change how a touch ends the frame.
  ASSERT_EQ(a.touchCount(), b.touchCount());
  for (int i = 0; i < a.touchCount(); ++i) {
    EXPECT_EQ(a.GetTouch(i).position, b.GetTouch(i).position);
    EXPECT_EQ(a.GetTouch(i).phase, b.GetTouch(i).phase);
  }
  EXPECT_EQ(a.mousePosition, b.mousePosition);
}

}  // namespace
}  // namespace heist
