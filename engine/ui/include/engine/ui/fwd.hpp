#pragma once
// Forward declarations of the interface (UI) types.

namespace eng {
class Canvas;
class Image;
class PointerEvents;
class Rect;
class Text;
class UiSystem;
struct ScreenRect;
struct UiHit;
}  // namespace eng
