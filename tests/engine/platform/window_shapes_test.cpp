// A real window, managed by a real window manager (openbox) on a display of the test's own
// (Xvfb), resized to the shapes a desktop player gives it and switched to full screen and back:
// in every one the whole field and the HUD are in the picture, inside the area the game draws into.

#include "display_session.hpp"
#include "support/test_world.hpp"

#include "engine/core/screen_area.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/frame_loop.hpp"
#include "engine/platform/sdl/sdl_backend.hpp"
#include "game/ambience/field_pixels.hpp"
#include "game/player/PlayerController.hpp"
#include "game/player/gameplay_fixture.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kScreenW = 1280, kScreenH = 800;

pid_t spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Quiet children: their chatter is not the test's.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// An X display of this test's own with openbox managing it; DISPLAY points at it while it lives.
class ManagedDisplay {
 public:
  ManagedDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return;
    // Xvfb writes its display number to the pipe once it takes connections.
    xvfb_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                   std::to_string(kScreenW) + "x" + std::to_string(kScreenH) + "x24", "-nolisten", "tcp"});
    close(fds[1]);
    std::string number;
    char c;
    while (xvfb_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) return;
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
    // openbox runs its start-up command once it manages the screen: a window opened before
    // that may wait for ever for the map it asked for.
    const std::string started = dir_.path() + "/openbox-started";
    openbox_ = spawn({"openbox", "--sm-disable", "--startup", "touch " + started});
    for (int i = 0; i < 500 && openbox_ > 0 && !std::filesystem::exists(started); ++i) usleep(10000);
    if (!std::filesystem::exists(started)) openbox_ = stop(openbox_);
  }
  ~ManagedDisplay() {
    stop(openbox_);
    stop(xvfb_);
  }
  bool ready() const { return xvfb_ > 0 && openbox_ > 0 && !display_.empty(); }

 private:
  static pid_t stop(pid_t p) {
    if (p > 0) {
      kill(p, SIGTERM);
      waitpid(p, nullptr, 0);
    }
    return -1;
  }

  testsupport::TempFolder dir_;
  pid_t xvfb_ = -1, openbox_ = -1;
  std::string display_;
};

class WindowShapes : public testing::Test {
 protected:
  void SetUp() override {
    if (SDL_WasInit(SDL_INIT_VIDEO))
      GTEST_SKIP() << "SDL video is already started on another display; run this test on its own";
    if (!display_.ready())
      GTEST_SKIP() << "cannot start Xvfb and openbox (installed by scripts/bootstrap.sh)";
    // Kept up for the run, as every window test does (display_session.hpp), on this display.
    testsupport::keepVideoForTheRun();
    std::string error;
    window_ = eng::SdlBackend::open({.width = 432, .height = 960, .title = "test", .hidden = false}, error);
    ASSERT_NE(window_, nullptr) << error;
    window_->setCaptureFrames(true);
    world_ =
        std::make_unique<eng::World>(*window_, eng::WorldConfig{PROJECT_CONTENT_DIR, playtest::freshDir()});
    ASSERT_TRUE(world_->loadSceneNow("Level1.1"));
    // Run until the window manager has framed the window and the level has let the player go.
    int top = 0;
    for (int i = 0; i < 600; ++i) {
      eng::runFrame(*window_, *world_);
      SDL_GetWindowBordersSize(window_->window(), &top, nullptr, nullptr, nullptr);
      const auto* p = world_->findByType<PlayerController>();
      if (top > 0 && p && p->started() && !p->DevuelvePausado()) break;
    }
    ASSERT_GT(top, 0) << "openbox never framed the window";
  }
  void TearDown() override {
    world_.reset();
    window_.reset();
  }

  // Frames until the window's drawing size is w x h (the window manager answers in its own time).
  bool settleAt(int w, int h) {
    for (int i = 0; i < 300; ++i) {
      eng::runFrame(*window_, *world_);
      if (window_->screenWidth() == w && window_->screenHeight() == h) {
        for (int k = 0; k < 5; ++k) eng::runFrame(*window_, *world_);
        return true;
      }
    }
    return false;
  }
  void checkPicture(const std::string& what) {
    const eng::RgbaImage& f = window_->lastFrame();
    ASSERT_EQ(f.width, window_->screenWidth());
    ambiencetest::checkFieldAndHud(f, what);
    // Inside the area only: nothing of the field or the HUD in the bars.
    const eng::ScreenArea area = eng::ScreenArea::fit(f.width, f.height);
    int outside = 0;
    for (int y = 0; y < f.height; y += 2)
      for (int x = 0; x < f.width; x += 2)
        if (!area.contains({x + 0.5f, y + 0.5f}) &&
            (ambiencetest::isWall(f.at(x, y)) || ambiencetest::isHudText(f.at(x, y))))
          ++outside;
    EXPECT_EQ(outside, 0) << what << ": field or HUD pixels in the bars";
  }

  ManagedDisplay display_;
  std::unique_ptr<eng::SdlBackend> window_;
  std::unique_ptr<eng::World> world_;
};

TEST_F(WindowShapes, ResizedAndFullScreenTheFieldAndHudStayInThePicture) {
  ASSERT_TRUE(settleAt(432, 960));
  checkPicture("432 x 960");
  struct Size {
    int w, h;
  };
  for (const Size s : {Size{300, 760}, Size{760, 500}, Size{500, 500}}) {
    const std::string what = std::to_string(s.w) + " x " + std::to_string(s.h);
    SDL_SetWindowSize(window_->window(), s.w, s.h);
    ASSERT_TRUE(settleAt(s.w, s.h)) << what << ": the window never took the size";
    checkPicture(what);
  }
  window_->toggleFullscreen();
  ASSERT_TRUE(settleAt(kScreenW, kScreenH)) << "full screen never filled the screen";
  checkPicture("full screen");
  window_->toggleFullscreen();
  ASSERT_TRUE(settleAt(500, 500)) << "leaving full screen did not give the window its size back";
  checkPicture("back from full screen");
}

}  // namespace
