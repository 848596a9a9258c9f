#pragma once
// The game's side of the page around it (app/web/shell.js): whether the page is away (hidden, or
// another tab plays), what the page tells the game when that changes, and the page's own places for
// messages, which show texts the game hands over in its language.

#include <string>

namespace eng::web {

// True while the page is hidden or another tab of the game plays: run no frame.
bool pageAway();

// `left` is called as the page is left (hidden, its window blurred, replaced by another tab), at
// once, outside any frame; `replaced` when another tab of the game has taken over.
void onPageLeft(void (*left)());
void onTabReplaced(void (*replaced)());

// A panel in the middle of the page for what stops the game; it stays.
void showMessage(const std::string& text);
// A small line at the top of the page that never blocks a touch, until hideNotice().
void showNotice(const std::string& text);
void hideNotice();
// Over the whole page: another tab plays; tapping it brings the game back to this tab.
void showTakeOver(const std::string& text);

// A short vibration of the phone (navigator.vibrate), where the browser has one and the page is
// in view; nothing elsewhere.
void vibrate(int milliseconds);

}  // namespace eng::web
