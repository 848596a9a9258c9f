/*
 * Links the game and the page's script in both directions: messages and vibrations go out to
 * functions of window.starwispPage, while the page calls the exported functions, which pass the
 * event on to the registered callbacks.
 */
#include "engine/platform/web/web_page.hpp"

#include <emscripten.h>

// clang-format off
EM_JS(int, starwisp_page_away, (), {
  return Module.pageAway ? 1 : 0;
});

// The function is looked up by name at each call, and a missing one is skipped silently. Both
// strings are copied into JavaScript first, so the pointers need to last only for the call.
EM_JS(void, starwisp_page_call, (const char* what, const char* text), {
  const page = window.starwispPage;
  const name = UTF8ToString(what);
  if (page && typeof page[name] === "function") page[name](UTF8ToString(text));
});
EM_JS(void, starwisp_page_vibrate, (int milliseconds), {
  const page = window.starwispPage;
  if (page && typeof page.vibrate === "function") page.vibrate(milliseconds);
});
// clang-format on

namespace {
// One slot per event: registering again replaces the earlier callback, and null turns it off.
void (*leftCallback)() = nullptr;
void (*replacedCallback)() = nullptr;
}  // namespace

// Called by the page.
extern "C" EMSCRIPTEN_KEEPALIVE void starwisp_page_left() {
  if (leftCallback) leftCallback();
}

extern "C" EMSCRIPTEN_KEEPALIVE void starwisp_tab_replaced() {
  if (replacedCallback) replacedCallback();
}

namespace eng::web {

// A flag the page has not set counts as not away.
bool pageAway() { return starwisp_page_away() != 0; }
void onPageLeft(void (*left)()) { leftCallback = left; }
void onTabReplaced(void (*replaced)()) { replacedCallback = replaced; }
void showMessage(const std::string& text) { starwisp_page_call("showMessage", text.c_str()); }
void showNotice(const std::string& text) { starwisp_page_call("showNotice", text.c_str()); }
void hideNotice() { starwisp_page_call("hideNotice", ""); }
void showTakeOver(const std::string& text) { starwisp_page_call("showTakeOver", text.c_str()); }
void vibrate(int milliseconds) { starwisp_page_vibrate(milliseconds); }

}  // namespace eng::web
