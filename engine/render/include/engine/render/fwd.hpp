#pragma once
// Forward declarations of the render types.

namespace eng {
class Camera;
class DrawList;
class ParticleEffect;
class RenderSystem;
class ShapeMesh;
class SortingLayers;
class Sprite;
struct DrawShape;
struct DrawText;
struct RgbaImage;
struct ShapeDesc;
}  // namespace eng
