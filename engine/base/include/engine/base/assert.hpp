#pragma once
// ENGINE_ASSERT(condition, message): a broken engine invariant (a hook re-entered, an index out of
// range inside the engine, a class used that was never registered). It prints the place, the
// condition and the message on stderr and aborts. It is on wherever NDEBUG is not defined: debug
// builds and the sanitizer build that the tests run in (which is optimised, yet keeps its asserts);
// release builds compile it out without evaluating the condition.
//
// A mistake that comes from content, a save file, preferences or a script calling at the wrong time
// is not an assert: it is logged and survived (core/log.hpp).

#include <cstdio>
#include <cstdlib>

namespace eng::detail {

[[noreturn]] inline void assertFailed(const char* condition, const char* message, const char* file,
                                      int line) {
  std::fprintf(stderr, "%s:%d: engine assert failed: %s (%s)\n", file, line, message, condition);
  std::fflush(stderr);
  std::abort();
}

}  // namespace eng::detail

#ifdef NDEBUG
#define ENGINE_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)) + sizeof(message))
#else
#define ENGINE_ASSERT(condition, message) \
  ((condition) ? static_cast<void>(0) : ::eng::detail::assertFailed(#condition, message, __FILE__, __LINE__))
#endif
