#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/affine.h"
#include "platform/base/vec.h"
#include "platform/scene/engine_service.h"
#include "platform/ui/draw_list.h"

struct SDL_Renderer;
struct SDL_Texture;
class Engine;
class RectTransform;
class SceneObject;
class Sprite;

// Draws the scene at the draw stage: depth first over the top-level objects in sibling order,
// every enabled graphic of every active object, each mesh placed by its object's world matrix
// and tinted by the fade-group alpha above it; a rect clip limits what is below it to its
// rectangle. With no target (logic tests) the draw stage does nothing. A steady scene draws
// without allocating once its textures are made.
//
// The software rasteriser is the measure of cost: it copies an upright picture as a block, but
// fills triangles pixel by pixel, and stretches a blended picture through a scratch surface the
// size of the copy (window-sized for the backdrop) every time it is drawn. So the
// frame is first collected into a draw list where every rectangle stays a rectangle (a copy or
// a fill, a quarter-turned picture a turned copy) and only true meshes stay triangles; then, if
// the list is the one already on the target, nothing is painted at all. The commands a frame
// begins with that stay the same while the rest moves (the sky and the board's frame under the
// tiles) are composed once into a texture of the window's size and copied as one block; and since
// a CPU target keeps what it painted, a frame that changed is painted only where it differs
// from the one before (a row of tiles that rose a pixel, not the whole board). A GPU
// target costs most per draw and per texture change rather than per pixel, so there small
// pictures share a few large textures and a run of them goes as one batch.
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
  // The frame drawn so far; read it before it is presented. A frame found unchanged is painted
  // again first, since a target need not keep what it presented.
  Pixels ReadPixels();
  // Writes the frame drawn so far to a PNG file, making its folder; false after logging why.
  bool SavePng(const std::string& file);

  struct Stats {
    int meshesDrawn = 0;          // in the last frame's draw list
    int geometryDraws = 0;        // of them, how many went to the triangle rasteriser
    int spriteRasters = 0;        // sprite textures made so far
    int textTextures = 0;         // glyph atlas textures made so far
    int textRasters = 0;          // texts laid out so far
    int framesDrawn = 0;          // painted on the target so far
    int framesUnchanged = 0;      // found the same as the one on the target, and not painted again
    int backdropsComposed = 0;    // steady starts of the frame painted into a texture so far
    int keptCopies = 0;           // pictures stretched or turned once into a texture of their own so far
    int framesPaintedInPart = 0;  // of framesDrawn, painted only where they differ from the one before
  };
  Stats stats() const;

  // Whether the last draw stage found the frame the same as the one the target holds and so
  // painted nothing: there is nothing new to present.
  bool frameUnchanged() const;
  // Off, every frame is painted even when nothing changed (to measure the cost of painting).
  bool skipsUnchangedFrames = true;
  // Off, the steady start of the frame is painted command by command every time.
  bool composesBackdrops = true;
  // Off, a frame that changed is painted whole. (A GPU target always paints it whole: it keeps
  // nothing of a frame once it is presented.)
  bool repaintsOnlyChanges = true;
  // Where small pictures and texts share the pages of a picture atlas, so that a GPU target
  // draws a run of them (the board's tiles) as one batch rather than one draw each: on a GPU
  // target; a CPU target gains nothing by it, but may be told to (a picture looks the same
  // either way). Takes effect at the next SetTarget.
  enum class Atlas { OnGpu, Always, Never };
  Atlas atlas = Atlas::OnGpu;
  // Paints the next frame whatever it holds: the target lost its pixels (a window exposed).
  void Invalidate();
  // Paints the frame again if the last draw stage skipped it, for those who draw over it; the
  // next frame is then painted whole, since the window holds what they drew.
  void PaintSkippedFrame();

  // How a prepared picture will be drawn besides as it is (flags): in a colour (a tile held
  // down), faded (a tile fading away), stretched in passing (swelling, shrinking, growing).
  enum Looks : std::uint8_t { kAsItIs = 0, kTinted = 1, kFaded = 2, kScaled = 4 };
  // Makes ready now what drawing `sprite` over the rectangle of `over`, scaled by `scale`, takes:
  // its texture at that size and, on a CPU target, a small picture's twins for the `looks` it
  // will be drawn with. All of it is held until ReleasePrepared, so that a screen's pictures (a
  // level's tiles, its stars) are made when it opens rather than in the frames they first appear
  // in; ReleasePrepared frees what is not on screen. Nothing without a target.
  void Prepare(const Sprite& sprite, const RectTransform& over, std::uint8_t looks, float scale = 1);
  void ReleasePrepared();

  void RunStage(FrameStage stage) override;
  void EndFrame() override;

 private:
  struct State;
  void DrawObject(const SceneObject& object, const Affine& parentWorld, float parentAlpha, const DrawList::Clip* clip);
  void CollectMeshes(const Affine& world, float alpha, const DrawList::Clip* clip);
  // On a CPU target, a copy stretched or turned the same way for a few frames becomes a
  // one-to-one copy of a texture made once that holds it so.
  void UseKeptCopy(DrawList::Command& command, std::uint64_t sourceId);
  // The same for a frame read back from a target that does not keep what was presented.
  void PaintSkipped();
  // Copies a texture once as it will be drawn, so its first frame on screen allocates nothing.
  void PrimeBlit(SDL_Texture* texture, int w, int h, std::uint8_t tint);
  void Paint();
  // Paints the frame only where it differs from the one the target holds.
  void PaintChanged();
  // Only what falls `within` a rectangle, when one is given, the rest left as it is.
  void PaintCommands(const DrawList& list, int first, int end, const DrawList::Clip* within);
  // Keeps the first commands of the frame composed in a texture while they hold still.
  void UpdateBackdrop(int steadyCommands);
  bool ComposeBackdrop(int count);

  Engine& engine_;
  std::unique_ptr<State> state_;
};
