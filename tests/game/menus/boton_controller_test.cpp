/*
 * Checks the press and release behaviour that buttons inherit from BotonController, using two
 * probe buttons and pointer input on a real canvas. The pointer reaches PointerEvents, which calls
 * Tocando and Tocado by name; these pass on to pulsar for the press and soltar for the release. A
 * release that still counts ends in actuar, which the probes override to add to acciones. The
 * tests read that counter together with the scale, the click sound and the flags of the button.
 */
#include "engine/audio/audio_source.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/pointer_events.hpp"
#include "engine/ui/rect.hpp"
#include "game/flow/flow_fixture.hpp"
#include "game/menus/BotonController.hpp"

#include <gtest/gtest.h>

namespace {

// Two buttons of the pattern's kinds: a fade-in one-shot that stops its idle animation, and a
// toggle that restarts its click and may fire again.
class FlowProbeBotonFundido : public BotonController {
 public:
  // The name given here must equal that of the object a test creates, because the release compares
  // it with the name of the element under the pointer.
  FlowProbeBotonFundido() : BotonController({"BotonFundido", Respuesta::ParaAnimacion, true, true}) {}
  void Tocando() { pulsar(); }
  void Tocado() { soltar(); }
  int acciones = 0;
  // Binds the handlers to the strings that PointerEvents holds, so a renamed handler has to be
  // changed here and in button() too.
  static void describe(eng::TypeBuilder<FlowProbeBotonFundido>& t) {
    t.method("Tocando", &FlowProbeBotonFundido::Tocando).method("Tocado", &FlowProbeBotonFundido::Tocado);
  }

 protected:
  void actuar() override { ++acciones; }
};
ENGINE_REGISTER_TYPE(FlowProbeBotonFundido);

class FlowProbeBotonToggle : public BotonController {
 public:
  FlowProbeBotonToggle() : BotonController({"BotonToggle", Respuesta::SonidoReiniciado, false, false}) {}
  void Tocando() { pulsar(); }
  void Tocado() { soltar(); }
  int acciones = 0;
  static void describe(eng::TypeBuilder<FlowProbeBotonToggle>& t) {
    t.method("Tocando", &FlowProbeBotonToggle::Tocando).method("Tocado", &FlowProbeBotonToggle::Tocado);
  }

 protected:
  void actuar() override { ++acciones; }
};
ENGINE_REGISTER_TYPE(FlowProbeBotonToggle);

// A 1080 x 1920 screen with a canvas; buttons of 400 x 200 reference pixels.
class BotonTest : public flowtest::FlowTest {
 protected:
  BotonTest() : FlowTest(std::string(PROJECT_CONTENT_DIR) + "/test") {}

  static constexpr eng::Vec2 kCentre{540, 960};
  // 660 from the centre, far outside a button that reaches 100 above and below its middle.
  static constexpr eng::Vec2 kAway{540, 300};

  // Builds a complete button: the collaborators are added before B, and the fading picture must be
  // the first child because picture() looks it up by index. The z scale is a parameter so that a
  // test can see whether the press feedback leaves it alone.
  template <class B>
  B& button(const char* name, eng::Vec2 at = {0, 0}, float z = 1) {
    // The canvas is made once per test, so a second button becomes a sibling of the first and both
    // take part in the same hit test.
    if (!canvas_) {
      canvas_ = &make("Canvas");
      canvas_->addComponent<eng::Canvas>();
    }
    eng::Object& o = make(name, canvas_);
    o.setLocalScale({1, 1, z});
    auto& rect = o.addComponent<eng::Rect>();
    rect.size = {400, 200};
    rect.anchoredPosition = at;
    o.addComponent<eng::Image>();
    o.addComponent<eng::AudioSource>().setClip("Beep");
    auto& events = o.addComponent<eng::PointerEvents>();
    events.onPointerDown = "Tocando";
    events.onPointerUp = "Tocado";
    B& b = o.addComponent<B>();
    // The picture that fades in, in front of the button but letting touches through.
    eng::Object& picture = make("Imagen", &o);
    picture.addComponent<eng::Rect>().size = {400, 200};
    auto& image = picture.addComponent<eng::Image>();
    image.raycastTarget = false;
    // Opaque from the start, so that only the test about fading has to deal with an unfinished
    // fade.
    image.color.a = 1;
    commit();
    return b;
  }
  static eng::Image& picture(BotonController& b) { return *b.object().child(0)->getBehaviour<eng::Image>(); }
  void press(eng::Vec2 at) {
    backend.setPointer(true, at);
    frames(1);
  }
  void release(eng::Vec2 at) {
    backend.setPointer(false, at);
    frames(1);
  }
  // Only pulsar's feedback starts the sound in these tests, so a playing source shows that a press
  // was accepted.
  bool clicking(const BotonController& b) const {
    return b.object().getBehaviour<eng::AudioSource>()->isPlaying();
  }

 private:
  eng::Object* canvas_ = nullptr;
};

TEST_F(BotonTest, PressShrinksKeepingZAndReleaseActsOnce) {
  auto& b = button<FlowProbeBotonFundido>("BotonFundido", {0, 0}, 2);
  // Visibility is worked out while frames run, so the button gets one to notice its opaque picture
  // before the press.
  frames(1);
  press(kCentre);
  EXPECT_EQ(b.object().localScale(), (eng::Vec3{0.9f, 0.9f, 2}));
  EXPECT_TRUE(clicking(b));
  release(kCentre);
  EXPECT_EQ(b.object().localScale(), (eng::Vec3{1, 1, 2}));
  EXPECT_EQ(b.acciones, 1);
  EXPECT_TRUE(b.DevuelveTocado());

  // The first click may still be sounding, which would hide whether the second press started
  // another.
  b.object().getBehaviour<eng::AudioSource>()->stop();
  press(kCentre);
  EXPECT_EQ(b.object().localScale(), (eng::Vec3{1, 1, 2})) << "a fired one-shot button gives no feedback";
  EXPECT_FALSE(clicking(b));
  release(kCentre);
  EXPECT_EQ(b.acciones, 1);
}

TEST_F(BotonTest, SlidingOffBeforeTheReleaseDoesNotAct) {
  auto& b = button<FlowProbeBotonFundido>("BotonFundido");
  frames(1);
  press(kCentre);
  // The pressed button still gets its release and returns to full scale, but nothing of its name
  // lies under the pointer, so the action is skipped and the one-shot is not used up.
  release(kAway);
  EXPECT_EQ(b.object().localScale(), (eng::Vec3{1, 1, 1}));
  EXPECT_EQ(b.acciones, 0);
  EXPECT_FALSE(b.DevuelveTocado());
  press(kCentre);
  release(kCentre);
  EXPECT_EQ(b.acciones, 1) << "still usable after sliding off";
}

TEST_F(BotonTest, AFadeInButtonIgnoresPressesUntilOpaqueButFiresOnRelease) {
  auto& b = button<FlowProbeBotonFundido>("BotonFundido");
  // Half transparent stands for a fade still under way.
  picture(b).color.a = 0.5f;
  frames(1);
  press(kCentre);
  EXPECT_EQ(b.object().localScale(), (eng::Vec3{1, 1, 1}));
  EXPECT_FALSE(clicking(b));
  release(kCentre);
  // The release does not look at visibility: the press gave neither shrink nor sound, yet the
  // action runs.
  EXPECT_EQ(b.acciones, 1);
  EXPECT_FALSE(b.DevuelveVisible());
  picture(b).color.a = 1;
  frames(1);
  EXPECT_TRUE(b.DevuelveVisible());
  picture(b).color.a = 0.2f;
  frames(1);
  EXPECT_TRUE(b.DevuelveVisible()) << "visible never returns to false";
}

TEST_F(BotonTest, AToggleActsEveryTimeAndRestartsItsClick) {
  auto& b = button<FlowProbeBotonToggle>("BotonToggle");
  frames(1);
  for (int i = 1; i <= 2; ++i) {
    press(kCentre);
    EXPECT_TRUE(clicking(b));
    release(kCentre);
    EXPECT_EQ(b.acciones, i);
  }
  // A button that may fire again never marks itself as touched, which is why the second round
  // worked.
  EXPECT_FALSE(b.DevuelveTocado());
}

TEST_F(BotonTest, ASiblingOrChildThatCatchesTouchesInFrontFailsTheHitTest) {
  auto& b = button<FlowProbeBotonToggle>("BotonToggle");
  picture(b).raycastTarget = true;  // the label catches touches now
  frames(1);
  press(kCentre);
  release(kCentre);
  // The front element under the pointer is now "Imagen", whose name differs from the button's, so
  // the release does not count.
  EXPECT_EQ(b.acciones, 0);
  picture(b).raycastTarget = false;
  // Another element bearing the same name counts: the test compares names only.
  auto& twin = button<FlowProbeBotonToggle>("BotonToggle", {0, -600});
  frames(1);
  press(kCentre);
  // The twin is centred at 960 - 600 = 360. The release lands on it but belongs to the button that
  // was pressed, so that one acts, while the twin, never pressed, does not.
  release({540, 360});
  EXPECT_EQ(b.acciones, 1);
  EXPECT_EQ(twin.acciones, 0);
}

}  // namespace
