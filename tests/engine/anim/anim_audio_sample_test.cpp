// The sample scene of animation and sound: a panel that fades in, a looping song, effects on
// presses.

#include "support/test_world.hpp"

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect.hpp"
#include "engine/ui/ui_system.hpp"

#include <gtest/gtest.h>

namespace {

TEST(AnimAudioSample, ThePanelFadesInTheSongLoopsAndAPressPlaysItsEffect) {
  testsupport::TestWorld t(testsupport::projectContent());
  ASSERT_TRUE(t.world->loadSceneNow("AnimAudioSample"));
  eng::Object* panel = t.world->findByName("Panel");
  ASSERT_NE(panel, nullptr);
  auto* image = panel->getBehaviour<eng::Image>();
  // The first frame only enters the state at time 0; the seconds of the fade count from the next
  // frame on.
  t.frames(1);
  EXPECT_EQ(image->color.a, 0.0f);
  t.frames(54);  // 0.9 s: the end of the fade
  EXPECT_EQ(image->color.a, 1.0f);
  EXPECT_EQ(panel->localScale().x, 1.0f);
  EXPECT_EQ(panel->find("Botones")->localScale().x, 1.0f);

  auto* song = t.world->findByName("Musica")->getBehaviour<eng::AudioSource>();
  EXPECT_TRUE(song->isPlaying());
  EXPECT_TRUE(song->loop);

  eng::Object* button = t.world->findByName("BotonStar");
  auto* star = button->getBehaviour<eng::AudioSource>();
  const eng::Vec2 at = button->getBehaviour<eng::Rect>()->screenRect().center();
  // The front hit is the object that would take the press, so a label drawn over the button would
  // come first here if it caught touches.
  const auto hits = t.world->system<eng::UiSystem>().raycastAll(at);
  ASSERT_FALSE(hits.empty());
  ASSERT_EQ(hits.front().object->name(), "BotonStar") << "its label does not catch the touch";
  // Silent before the press, so the sound heard afterwards can only come from it.
  EXPECT_FALSE(star->isPlaying());
  t.press(at);
  t.frames(1);
  EXPECT_TRUE(star->isPlaying());
  t.release();
  // 90 frames are 1.5 s, enough for the effect to run out while the looping song goes on.
  t.frames(90);
  EXPECT_FALSE(star->isPlaying()) << "the effect ends";
  EXPECT_TRUE(song->isPlaying());
}

}  // namespace
