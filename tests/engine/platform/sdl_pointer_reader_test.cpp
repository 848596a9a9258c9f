/*
 * Feeds hand-made SDL mouse and finger events to SdlPointerReader and checks the single pointer it
 * makes of them. Each case starts a new reader, gives it the window size, then for each frame
 * passes the events to handle() and asks readFrame() for the result. The reader keeps state
 * between frames, such as which finger is down, so the frames of a case build on each other and
 * their order matters.
 */
#include "engine/platform/sdl/sdl_pointer_reader.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using eng::SdlPointerReader;
using eng::Vec2;

// Passing SDL_TOUCH_MOUSEID as which makes the event look like one SDL derived from a touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
// SDL gives finger positions as fractions of the window, not points. Passing SDL_MOUSE_TOUCHID as
// touch marks a finger that SDL derived from the mouse.
SDL_Event finger(Uint32 type, float x, float y, SDL_FingerID id = 1, SDL_TouchID touch = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// The events that arrive in one frame and what readFrame() must give after them. The position is
// checked with the pointer up as well.
struct Frame {
  std::vector<SDL_Event> events;
  bool down;
  Vec2 position;
};

struct Case {
  const char* name;
  std::vector<Frame> frames;
};

// A 540 x 960 point window drawn at 1080 x 1920 pixels (a high-DPI screen).
TEST(SdlPointerReader, ReadsThePrimaryPointerFrameByFrame) {
  // Points double to pixels and y is flipped: (10, 20) gives x = 20 and y = 1920 - 40 = 1880.
  // Finger fractions scale directly: (0.25, 0.75) gives 270 and 1920 - 1440 = 480. A second finger
  // is not promoted when the first lifts; it must go down anew. A press and release in the same
  // frame hold the release back until the next one, so the tap is not lost.
  const Case cases[] = {
      {"mouse press: points to pixels, y flipped",
       {{{mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20)}, true, {20, 1880}},
        {{mouseMotion(270, 480)}, true, {540, 960}},
        {{mouseButton(SDL_MOUSEBUTTONUP, 540, 960)}, false, {1080, 0}}}},
      {"finger press: 0..1 of the window, y flipped",
       {{{finger(SDL_FINGERDOWN, 0.25f, 0.75f)}, true, {270, 480}},
        {{finger(SDL_FINGERMOTION, 0.5f, 0.0f)}, true, {540, 1920}},
        {{finger(SDL_FINGERUP, 1.0f, 1.0f)}, false, {1080, 0}}}},
      {"the mouse made from a touch is ignored",
       {{{finger(SDL_FINGERDOWN, 0.5f, 0.5f),
          mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
         true,
         {540, 960}},
        {{finger(SDL_FINGERUP, 0.5f, 0.5f),
          mouseButton(SDL_MOUSEBUTTONUP, 0, 0, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          mouseMotion(0, 0, SDL_TOUCH_MOUSEID)},
         false,
         {540, 960}}}},
      {"the touch made from the mouse is ignored",
       {{{mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100),
          finger(SDL_FINGERDOWN, 0.9f, 0.9f, 1, SDL_MOUSE_TOUCHID)},
         true,
         {200, 1720}},
        {{finger(SDL_FINGERUP, 0.9f, 0.9f, 1, SDL_MOUSE_TOUCHID)}, true, {200, 1720}}}},
      {"only the first finger counts",
       {{{finger(SDL_FINGERDOWN, 0.1f, 0.5f, 1), finger(SDL_FINGERDOWN, 0.9f, 0.5f, 2)}, true, {108, 960}},
        {{finger(SDL_FINGERMOTION, 0.8f, 0.5f, 2), finger(SDL_FINGERUP, 0.8f, 0.5f, 2)}, true, {108, 960}},
        {{finger(SDL_FINGERUP, 0.2f, 0.5f, 1)}, false, {216, 960}},
        {{finger(SDL_FINGERDOWN, 0.5f, 0.5f, 2)}, true, {540, 960}}}},
      {"the mouse is ignored while a finger is down",
       {{{finger(SDL_FINGERDOWN, 0.5f, 0.5f), mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0), mouseMotion(0, 0)},
         true,
         {540, 960}},
        {{mouseButton(SDL_MOUSEBUTTONUP, 0, 0)}, true, {540, 960}}}},
      {"right and middle buttons are not the pointer",
       {{{mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT)}, false, {}},
        {{mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_MIDDLE)}, false, {}}}},
      {"a tap inside one frame is down for that frame, up the next",
       {{{finger(SDL_FINGERDOWN, 0.5f, 0.5f), finger(SDL_FINGERUP, 0.5f, 0.5f)}, true, {540, 960}},
        {{}, false, {540, 960}}}},
      {"a release after a seen press is up at once",
       {{{mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10)}, true, {20, 1900}},
        {{mouseButton(SDL_MOUSEBUTTONUP, 10, 10)}, false, {20, 1900}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SdlPointerReader reader;
    // The size in points comes first, then the size in pixels; their ratio, 1080 / 540 = 2, scales
    // the mouse.
    reader.setWindow(540, 960, 1080, 1920);
    int index = 0;
    for (const auto& f : c.frames) {
      SCOPED_TRACE(testing::Message() << "frame " << index++);
      // handle() returns true for ignored pointer events too, such as a right click, so true means
      // the event was of its kind, not that it moved the pointer.
      for (const auto& e : f.events) EXPECT_TRUE(reader.handle(e));
      bool down = false;
      Vec2 at;
      reader.readFrame(down, at);
      EXPECT_EQ(down, f.down);
      // Fractions such as 0.1f are not exact, so the result is compared with a small tolerance.
      EXPECT_NEAR(at.x, f.position.x, 1e-3f);
      EXPECT_NEAR(at.y, f.position.y, 1e-3f);
    }
  }
}

TEST(SdlPointerReader, LeavesOtherEventsAlone) {
  SdlPointerReader reader;
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  // False tells the caller that the event is still its own to deal with.
  EXPECT_FALSE(reader.handle(key));
}

}  // namespace
