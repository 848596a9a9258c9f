/*
 * Plays a clip through SDL's dummy audio driver, where the device's thread does the mixing and
 * frames only let the world notice that the clip has ended.
 */
#include "engine/platform/sdl/sdl_audio_output.hpp"

#include "support/test_world.hpp"

#include "engine/audio/audio_source.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// SDL's dummy driver consumes blocks on its own thread at the device's pace, as a sound card does.
TEST(SdlAudioOutput, TheDeviceCallbackPlaysClipsToTheirEnd) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The driver variable is set just around the opening, and the output is opened outside the
  // world's block so that it can still be inspected after the world has gone.
  auto output = eng::SdlAudioOutput::open();
  ::unsetenv("SDL_AUDIODRIVER");
  ASSERT_NE(output, nullptr);
  {
    testsupport::TestWorld t;
    t.backend.setAudioOutput(output.get());
    auto& s = t.world->createObject("speaker").addComponent<eng::AudioSource>();
    s.setClip("Beep");  // 0.5 s
    s.play();
    const auto start = std::chrono::steady_clock::now();
    while (s.isPlaying() && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
      t.frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(s.isPlaying()) << "the device thread mixed the clip to its end";
    // Declared after the world, so it is released before the world is destroyed.
    eng::AudioOutput::Lock lock(*output);
    EXPECT_TRUE(lock.state().voices.empty());
  }
  eng::AudioOutput::Lock lock(*output);
  EXPECT_TRUE(lock.state().voices.empty()) << "a world that goes leaves the device silent";
}

}  // namespace
