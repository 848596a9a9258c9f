#pragma once
// Routines: C++20 coroutines that the frame loop resumes once their wait is over.
//
//   Routine IniciarNivel(float valor) {
//     co_await WaitRealSeconds{valor};
//     ...
//   }
//   startRoutine(IniciarNivel(0.5f));
//
// A wait is over at step 5 of a later frame than the one in which it began, once its condition
// holds: real seconds elapsed (running while the time scale is 0), game seconds elapsed (standing
// still while it is 0), one frame, or a predicate that is tested once per frame.
//
// A WaitUntil is named before it is awaited:
//   const WaitUntil opaque{[fade] { return ...; }};
//   co_await opaque;
// g++ 12 destroys one written in place inside co_await twice when its predicate captures something
// with a destructor (an ObjectRef, a string, a shared_ptr), so the in-place form does not compile.

#include "engine/core/coroutine.hpp"

#include <functional>
#include <utility>

namespace eng {

struct RoutineWait {
  enum class Kind { None, Frame, RealSeconds, GameSeconds, Until };
  Kind kind = Kind::None;
  double seconds = 0;
  std::function<bool()> until;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { throw; }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  // Hands the coroutine over to the scheduler.
  Handle release() { return std::exchange(handle_, {}); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

struct WaitRealSeconds {
  double seconds;
  detail::WaitAwaiter operator co_await() const { return {{RoutineWait::Kind::RealSeconds, seconds, {}}}; }
};
struct WaitGameSeconds {
  double seconds;
  detail::WaitAwaiter operator co_await() const { return {{RoutineWait::Kind::GameSeconds, seconds, {}}}; }
};
struct WaitFrame {
  detail::WaitAwaiter operator co_await() const { return {{RoutineWait::Kind::Frame, 0, {}}}; }
};
struct WaitUntil {
  std::function<bool()> condition;
  detail::WaitAwaiter operator co_await() const& { return {{RoutineWait::Kind::Until, 0, condition}}; }
  detail::WaitAwaiter operator co_await() const&& = delete;  // name it first (see above)
};

}  // namespace eng
