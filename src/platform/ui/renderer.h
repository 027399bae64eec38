#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/affine.h"
#include "platform/base/vec.h"
#include "platform/scene/engine_service.h"

struct SDL_Renderer;
class Engine;
class SceneObject;

// Draws the scene at the draw stage: depth first over the top-level objects in sibling order,
// every enabled graphic of every active object, each mesh placed by its object's world matrix
// and tinted by the fade-group alpha above it; a rect clip limits what is below it to its
// rectangle. With no target (logic tests) the draw stage does nothing. A steady scene draws
// without allocating once its textures are made.
class Renderer : public EngineService {
 public:
  explicit Renderer(Engine& engine);
  ~Renderer() override;

  // Where frames are drawn; null stops drawing. The target must outlive the renderer's use of
  // it: SetTarget(nullptr) frees every texture made for it.
  void SetTarget(SDL_Renderer* target);

  Color clearColor{0, 0, 0, 1};

  // A frame as read back from the target.
  struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;  // rows from the top of the window
    // The colour at a window pixel counted from the bottom-left, as world units are.
    Color at(int x, int y) const;
  };
  // The frame drawn so far; read it before it is presented.
  Pixels ReadPixels() const;
  // Writes the frame drawn so far to a PNG file, making its folder; false after logging why.
  bool SavePng(const std::string& file) const;

  struct Stats {
    int meshesDrawn = 0;    // in the last frame
    int spriteRasters = 0;  // sprite textures made so far
    int textTextures = 0;   // text textures made so far
    int framesDrawn = 0;    // so far
  };
  Stats stats() const;

  void RunStage(FrameStage stage) override;
  void EndFrame() override;

 private:
  struct State;
  struct Clip {
    int x0, y0, x1, y1;  // window pixels, y down, exclusive ends
  };
  void DrawObject(const SceneObject& object, const Affine& parentWorld, float parentAlpha, const Clip* clip);
  void DrawMeshes(const Affine& world, float alpha);
  void ApplyClip(const Clip* clip);

  Engine& engine_;
  std::unique_ptr<State> state_;
};
