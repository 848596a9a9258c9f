#pragma once
// Forward declarations of the animation types.

namespace eng {
class AnimClip;
class AnimController;
class AnimFile;
class AnimSystem;
class Animator;
struct AnimEvent;
struct AnimKey;
struct AnimState;
struct AnimTrack;
struct AnimTransition;
}  // namespace eng
