#include "platform/ui/renderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_map>

#include <SDL2/SDL.h>

#include "platform/render/glyph_atlas.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/picture_atlas.h"
#include "platform/render/png_file.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_cache.h"
#include "platform/render/text_cache.h"
#include "platform/scene/engine.h"
#include "platform/system/log.h"
#include "platform/ui/changed_area.h"
#include "platform/ui/fade_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_clip.h"
#include "platform/ui/stretch_cache.h"

namespace {
// Frames a texture stays cached after it was last drawn: sprites are costly to rasterise and
// come back often (a panel shown again), and so do the glyphs of a font at a size.
constexpr int kKeepSpriteFrames = 600;
constexpr int kKeepTextFrames = 600;
// Stretched copies are as large as what they show and cheap to make again.
constexpr int kKeepStretchFrames = 120;
// The largest picture, in pixels, that gets a twin to be drawn tinted or stretched from.
constexpr int kTwinPixels = 128 * 128;
// Frames the start of the list must hold before it is composed into a backdrop, and how many
// windows' worth of pixels it must paint for the one copy of the backdrop to pay.
constexpr int kBackdropSteadyFrames = 30;
constexpr float kBackdropWindows = 1.5f;
// How much more a backdrop that holds must be able to take in to be composed again.
constexpr float kBackdropGrowthWindows = 0.25f;
// Past this share of the window changed, a frame is painted whole rather than in parts.
constexpr float kMostChangedShare = 0.6f;

constexpr float kPi = 3.14159265358979f;

// What the draw walk goes through on an object with none of the components it looks for.
const std::vector<std::unique_ptr<Component>> kNoComponents;

Uint8 Channel(float v) { return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }

// How many commands two lists begin with in common, up to the first run of triangles.
int CommonStart(const DrawList& a, const DrawList& b) {
  if (a.width != b.width || a.height != b.height || !(a.background == b.background)) return 0;
  std::size_t n = 0, most = std::min(a.commands.size(), b.commands.size());
  while (n < most && a.commands[n].kind != DrawList::Kind::Triangles && a.commands[n] == b.commands[n]) ++n;
  return int(n);
}

// The pixels the first `count` commands paint, in windows, the clear included: a rough measure
// of what painting them costs.
float CoveredWindows(const DrawList& list, int count) {
  float window = float(list.width) * float(list.height), covered = window;
  for (int i = 0; i < count; ++i) {
    const DrawList::Command& c = list.commands[std::size_t(i)];
    float w = std::min(c.x + c.w, float(list.width)) - std::max(c.x, 0.f);
    float h = std::min(c.y + c.h, float(list.height)) - std::max(c.y, 0.f);
    if (w > 0 && h > 0) covered += w * h;
  }
  return covered / window;
}

// A frame that opens with an opaque flat rectangle over the whole target (the sky's backing
// colour) is cleared to that colour instead: the same pixels, one draw fewer, and on a GL target
// the first frame then compiles no shader for flat colour, which cost a few milliseconds of the
// start.
void ClearWithOpeningFill(DrawList& list) {
  if (list.commands.empty()) return;
  const DrawList::Command& c = list.commands.front();
  const bool covers = c.kind == DrawList::Kind::Fill && !c.clipped && c.color.a == 255 && c.x <= 0 && c.y <= 0 &&
                      c.x + c.w >= float(list.width) && c.y + c.h >= float(list.height);
  if (!covers) return;
  list.background = c.color;
  list.commands.erase(list.commands.begin());
}
}  // namespace

struct Renderer::State {
  SDL_Renderer* target = nullptr;
  // Where small pictures share textures, so that a GPU target draws runs of them in one batch;
  // none on a CPU target, which gains nothing by it.
  std::unique_ptr<PictureAtlas> atlas;
  std::unique_ptr<SpriteCache> sprites;
  std::unique_ptr<StretchCache> stretches;
  struct TextTexture {
    TextureRegion region;
    int lastUsed;
    int version;  // of the glyph atlas it shows
  };
  std::unordered_map<std::uint64_t, TextTexture> texts;
  MeshBuilder meshes;
  std::vector<SceneObject*> roots;
  int outputHeight = 0;
  int frame = 0;
  Stats stats;
  // This frame's list, and the one the target holds (empty of meaning until onTarget).
  DrawList list, painted;
  // For each of this frame's commands, where the commands of the graphic it belongs to begin.
  std::vector<int> graphicStart;
  bool onTarget = false;
  bool unchanged = false;
  // Textures made so far when `painted` was collected: a texture made since may sit at the
  // address of one freed, so a list that names it is never taken for the same.
  int texturesMadeWhenPainted = -1;

  // The first commands of the frame, painted once into a texture of the window's size while
  // they stay the same frame after frame (the sky, the board's frame) and copied in one go.
  struct Backdrop {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    Color32 background;
    std::vector<DrawList::Command> commands;  // what it holds; empty when it holds nothing
    int steadyFrames = 0, steadyLength = 0;   // how long the list has begun the same way
  } backdrop;
  int paintedFromBackdrop = 0;  // of `painted`'s commands, how many the backdrop holds

  // Where this frame paints other pixels than the window holds, on a target that keeps them.
  ChangedArea changed;
  // Something was drawn over the frame on the window (a screen of its own on top): the window
  // no longer holds what `painted` paints, and the next frame is painted whole.
  bool drawnOver = false;
  // Textures made or written since `painted` was painted: one may stand at the address of one
  // freed, or show glyphs the window never saw, so what is drawn from them is changed.
  std::vector<SDL_Texture*> fresh;

  void FreeBackdrop() {
    if (backdrop.texture) SDL_DestroyTexture(backdrop.texture);
    backdrop = {};
    paintedFromBackdrop = 0;
  }

  void FreeTexts() {
    for (auto& [id, t] : texts) SDL_DestroyTexture(t.region.texture);
    texts.clear();
  }

  int texturesMade() const {
    return stats.textTextures + (sprites ? sprites->madeCount() : 0) +
           (stretches ? stretches->madeCount() + stretches->twinCount() : 0);
  }

  // The texture of a glyph atlas, a whole texture of its own, brought up to date when glyphs
  // were added: in place while the atlas keeps its size, made again when it grew.
  TextureRegion TextTextureFor(const GlyphAtlas& glyphs) {
    SDL_Surface* pixels = glyphs.surface();
    if (!pixels) return {};
    auto it = texts.find(glyphs.textureId());
    if (it == texts.end()) it = texts.emplace(glyphs.textureId(), TextTexture{{}, frame, -1}).first;
    TextTexture& t = it->second;
    t.lastUsed = frame;
    TextureRegion& region = t.region;
    if (region.texture && t.version == glyphs.version()) return region;
    if (region.texture && (region.textureWidth != pixels->w || region.textureHeight != pixels->h)) {
      SDL_DestroyTexture(region.texture);
      region = {};
    }
    if (!region.texture) {
      region.texture =
          SDL_CreateTexture(target, pixels->format->format, SDL_TEXTUREACCESS_STATIC, pixels->w, pixels->h);
      if (!region.texture) return {};
      region.w = region.textureWidth = pixels->w;
      region.h = region.textureHeight = pixels->h;
      SDL_SetTextureBlendMode(region.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(region.texture, SDL_ScaleModeLinear);
      ++stats.textTextures;
    }
    SDL_UpdateTexture(region.texture, nullptr, pixels->pixels, pixels->pitch);
    fresh.push_back(region.texture);
    t.version = glyphs.version();
    return region;
  }

  SDL_Texture* KeptCopy(const StretchCache::Part& part, int w, int h) {
    const int made = stretches->madeCount() + stretches->twinCount();
    SDL_Texture* kept = stretches->Get(part, w, h, frame);
    if (stretches->madeCount() + stretches->twinCount() != made) fresh.push_back(kept);
    return kept;
  }

  // The on-screen size of the whole texture that a mesh shows part of: its extent over its
  // texture-coordinate span, times the scale of its placement.
  static Vec2 DrawnTextureSize(const Mesh& mesh, const Affine& m) {
    // The bounds start inside out, so that the first vertex sets both ends.
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f}, uvLo = lo, uvHi = hi;
    for (const UIVertex& v : mesh.vertices) {
      lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
      hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
      uvLo = {std::min(uvLo.x, v.uv.x), std::min(uvLo.y, v.uv.y)};
      uvHi = {std::max(uvHi.x, v.uv.x), std::max(uvHi.y, v.uv.y)};
    }
    // These are the lengths of the two transformed axes, which a rotation leaves unchanged.
    Vec2 scale{std::hypot(m.a, m.b), std::hypot(m.c, m.d)};
    Vec2 extent = hi - lo, span = uvHi - uvLo;
    // A quad 50 units wide showing half the texture at scale 2 gives 50 / 0.5 * 2 = 200 pixels. A
    // span near zero gives 0 instead of a division by it.
    float w = span.x > 1e-4f ? extent.x / span.x * scale.x : 0;
    float h = span.y > 1e-4f ? extent.y / span.y * scale.y : 0;
    return {w, h};
  }

  TextureRegion TextureFor(const TextureSource* source, const Mesh& mesh, const Affine& m) {
    if (auto* glyphs = dynamic_cast<const GlyphAtlas*>(source)) return TextTextureFor(*glyphs);
    if (auto* sprite = dynamic_cast<const Sprite*>(source)) {
      Vec2 size = DrawnTextureSize(mesh, m);
      if (size.x <= 0 && size.y <= 0) return {};
      const int made = sprites->madeCount();
      TextureRegion region = sprites->Get(*sprite, size, frame);
      if (sprites->madeCount() != made) fresh.push_back(region.texture);
      return region;
    }
    return {};
  }
};

Renderer::Renderer(Engine& engine) : engine_(engine), state_(std::make_unique<State>()) {}

Renderer::~Renderer() { SetTarget(nullptr); }

void Renderer::SetTarget(SDL_Renderer* target) {
  if (target == state_->target) return;
  state_->FreeTexts();
  state_->FreeBackdrop();
  state_->sprites.reset();
  state_->atlas.reset();
  state_->stretches.reset();
  state_->target = target;
  state_->onTarget = false;
  state_->unchanged = false;
  if (target) {
    SDL_RendererInfo info{};
    const bool software = SDL_GetRendererInfo(target, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    if (atlas == Atlas::Always || (atlas == Atlas::OnGpu && !software))
      state_->atlas = std::make_unique<PictureAtlas>(target);
    state_->sprites = std::make_unique<SpriteCache>(target, state_->atlas.get());
    // A GPU target stretches and turns as it copies at no cost to the processor; kept copies
    // there would only take memory and break the atlas's batch.
    if (software) state_->stretches = std::make_unique<StretchCache>(target);
  }
}

void Renderer::Prepare(const Sprite& sprite, const RectTransform& over, std::uint8_t looks, float scale) {
  State& s = *state_;
  if (!s.target) return;
  const Affine m = over.worldMatrix();
  const Vec2 size = over.rect().size();
  const Vec2 pixels{size.x * std::hypot(m.a, m.b) * scale, size.y * std::hypot(m.c, m.d) * scale};
  if (pixels.x <= 0 || pixels.y <= 0) return;
  const TextureRegion region = s.sprites->Prepare(sprite, pixels, s.frame);
  if (!region.texture || !s.stretches || region.w * region.h > kTwinPixels) return;
  // Twins to copy it from tinted one to one, and to stretch it from in passing, for each tint it
  // is drawn with (a one-to-one copy and a stretched one of the same texture are blitted two
  // ways, and each change maps the blit again).
  using Twin = StretchCache::Part::Twin;
  StretchCache::Part part{sprite.textureId(), region.texture, region.x, region.y, region.w, region.h};
  for (std::uint8_t tint : {std::uint8_t(0), StretchCache::kColoured, StretchCache::kFaded}) {
    if (tint == StretchCache::kColoured && !(looks & kTinted)) continue;
    if (tint == StretchCache::kFaded && !(looks & kFaded)) continue;
    part.tint = tint;
    part.twin = Twin::Tinted;
    if (SDL_Texture* made = tint ? s.stretches->Prepare(part, region.w, region.h, s.frame) : nullptr)
      PrimeBlit(made, region.w, region.h, tint);
    part.twin = Twin::Stretched;
    SDL_Texture* made = looks & kScaled ? s.stretches->Prepare(part, region.w, region.h, s.frame) : nullptr;
    if (!made) continue;
    // The scratch of its tint, with room for the picture swelling by a quarter.
    const SDL_Rect whole{0, 0, region.w, region.h};
    if (SDL_Texture* scratch = s.stretches->Stretch(made, whole, region.w * 5 / 4, region.h * 5 / 4, tint))
      PrimeBlit(scratch, region.w, region.h, tint);
  }
}

// The software renderer maps a texture's blits onto a surface afresh, which allocates, the first
// time it is copied there, and whenever it is copied tinted another way than the last time: a
// texture is copied here once, onto one pixel of the window, as it will be drawn, so that its
// first frame on screen finds the mapping made. The next frame is painted whole.
void Renderer::PrimeBlit(SDL_Texture* texture, int w, int h, std::uint8_t tint) {
  SDL_Renderer* target = state_->target;
  const Uint8 shade = tint & StretchCache::kColoured ? 254 : 255, alpha = tint & StretchCache::kFaded ? 254 : 255;
  SDL_SetTextureColorMod(texture, shade, shade, shade);
  SDL_SetTextureAlphaMod(texture, alpha);
  const SDL_Rect pixel{0, 0, 1, 1}, source{0, 0, w, h};
  SDL_RenderSetClipRect(target, &pixel);
  SDL_RenderCopy(target, texture, &source, &source);
  SDL_RenderSetClipRect(target, nullptr);
  Invalidate();
}

void Renderer::ReleasePrepared() {
  if (state_->sprites) state_->sprites->Release(state_->frame);
  if (state_->stretches) state_->stretches->Release(state_->frame);
}

Renderer::Stats Renderer::stats() const {
  Stats s = state_->stats;
  s.spriteRasters = state_->sprites ? state_->sprites->rasterCount() : 0;
  s.keptCopies = state_->stretches ? state_->stretches->madeCount() : 0;
  if (const TextCache* texts = engine_.findService<TextCache>()) s.textRasters = texts->renderCount();
  return s;
}

bool Renderer::frameUnchanged() const { return state_->unchanged; }

void Renderer::Invalidate() { state_->onTarget = false; }

void Renderer::PaintSkippedFrame() {
  state_->drawnOver = true;
  PaintSkipped();
}

void Renderer::PaintSkipped() {
  if (!state_->unchanged) return;
  Paint();
  state_->unchanged = false;
}

void Renderer::RunStage(FrameStage stage) {
  if (stage != FrameStage::Draw || !state_->target) return;
  State& s = *state_;
  ++s.frame;
  DrawList& list = s.list;
  list.Clear();
  s.graphicStart.clear();
  SDL_GetRendererOutputSize(s.target, &list.width, &list.height);
  s.outputHeight = list.height;
  list.background = {Channel(clearColor.r), Channel(clearColor.g), Channel(clearColor.b), Channel(clearColor.a)};
  engine_.rootObjects(s.roots);
  {
    // Drawing only reads placements: each object's is checked once, as the walk reaches it.
    RectTransform::HoldStill still;
    for (const SceneObject* root : s.roots) DrawObject(*root, Affine{}, 1, nullptr);
  }
  ClearWithOpeningFill(list);
  s.stats.meshesDrawn = int(list.commands.size());
  s.stats.geometryDraws = int(std::count_if(list.commands.begin(), list.commands.end(),
                                            [](const auto& c) { return c.kind == DrawList::Kind::Triangles; }));

  int made = s.texturesMade();
  s.unchanged = skipsUnchangedFrames && s.onTarget && made == s.texturesMadeWhenPainted && list == s.painted;
  if (s.unchanged) {
    ++s.stats.framesUnchanged;
    return;
  }
  // A software target keeps what it painted, so only where the two frames differ is painted;
  // a GPU target keeps nothing of a frame once it is presented, and a picture atlas's pages are
  // written over in place. A frame the same as the last is painted whole when it is not
  // skipped: that is asked for to measure painting.
  const bool inPart = repaintsOnlyChanges && s.stretches && !s.atlas && s.onTarget && !s.drawnOver &&
                      s.changed.Compare(s.painted, s.list, s.fresh) && !s.changed.rects().empty() &&
                      s.changed.share() <= kMostChangedShare;
  int steady = s.onTarget ? CommonStart(s.list, s.painted) : 0;
  // A backdrop holds whole graphics: the first glyphs of a label whose last ones change would
  // soon have to be let go again with them.
  if (steady > 0 && steady < int(list.commands.size())) steady = s.graphicStart[std::size_t(steady)];
  std::swap(s.list, s.painted);
  s.texturesMadeWhenPainted = made;
  s.onTarget = true;
  s.drawnOver = false;
  UpdateBackdrop(steady);
  if (inPart) PaintChanged();
  else Paint();
  s.fresh.clear();
  ++s.stats.framesDrawn;
}

void Renderer::UpdateBackdrop(int steady) {
  State& s = *state_;
  State::Backdrop& b = s.backdrop;
  const DrawList& list = s.painted;
  const std::size_t held = b.commands.size();
  bool holds = composesBackdrops && held > 0 && held <= list.commands.size() && b.width == list.width &&
               b.height == list.height && b.background == list.background &&
               std::equal(b.commands.begin(), b.commands.end(), list.commands.begin());
  // A backdrop left unused is dropped: the textures it was painted from may be freed meanwhile.
  if (!holds) b.commands.clear();
  s.paintedFromBackdrop = holds ? int(held) : 0;

  b.steadyFrames = steady > int(held) ? b.steadyFrames + 1 : 0;
  b.steadyLength = b.steadyFrames == 1 ? steady : std::min(b.steadyLength, steady);
  if (!composesBackdrops || b.steadyFrames < kBackdropSteadyFrames ||
      CoveredWindows(list, b.steadyLength) < kBackdropWindows)
    return;
  b.steadyFrames = 0;
  // A backdrop that holds is not painted again to take in a few small pictures more (the first
  // glyphs of a label whose number changes), which would soon have to be let go again.
  if (holds && CoveredWindows(list, b.steadyLength) - CoveredWindows(list, int(held)) < kBackdropGrowthWindows) return;
  if (ComposeBackdrop(b.steadyLength)) s.paintedFromBackdrop = b.steadyLength;
}

bool Renderer::ComposeBackdrop(int count) {
  State& s = *state_;
  State::Backdrop& b = s.backdrop;
  const DrawList& list = s.painted;
  if (!b.texture || b.width != list.width || b.height != list.height) {
    if (b.texture) SDL_DestroyTexture(b.texture);
    // In the window's own format, so that what is painted into it comes out as it would on the
    // window, and is copied onto it as a plain block.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    if (SDL_Window* window = SDL_RenderGetWindow(s.target)) format = SDL_GetWindowPixelFormat(window);
    b.texture = SDL_CreateTexture(s.target, format, SDL_TEXTUREACCESS_TARGET, list.width, list.height);
    b.width = list.width, b.height = list.height;
    if (!b.texture) return false;
    SDL_SetTextureBlendMode(b.texture, SDL_BLENDMODE_NONE);
  }
  if (SDL_SetRenderTarget(s.target, b.texture) != 0) return false;
  PaintCommands(list, 0, count, nullptr);
  SDL_SetRenderTarget(s.target, nullptr);
  b.background = list.background;
  b.commands.assign(list.commands.begin(), list.commands.begin() + count);
  ++s.stats.backdropsComposed;
  return true;
}

void Renderer::DrawObject(const SceneObject& object, const Affine& parentWorld, float parentAlpha,
                          const DrawList::Clip* clip) {
  if (!object.activeSelf() || object.isDestroyed()) return;
  Affine world = parentWorld * object.transform.localMatrix();

  // The same walk as FadeGroup::EffectiveAlpha, carried down instead of climbed up.
  float alpha = 1;
  bool ownsAlpha = false;
  const RectClip* rectClip = nullptr;
  const bool groupsOrClips = object.holds(Component::Role::FadeGroup) || object.holds(Component::Role::RectClip);
  for (const auto& c : groupsOrClips ? object.components() : kNoComponents) {
    if (!c->isAlive() || !c->enabled()) continue;
    if (c->role() == Component::Role::FadeGroup && !ownsAlpha) {
      auto* group = static_cast<const FadeGroup*>(c.get());
      alpha *= group->alpha;
      ownsAlpha = group->ignoreParentGroups;
    } else if (c->role() == Component::Role::RectClip) {
      rectClip = static_cast<const RectClip*>(c.get());
    }
  }
  if (!ownsAlpha) alpha *= parentAlpha;

  DrawList::Clip own;
  if (rectClip) {
    Rect r = object.transform.rect();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vec2 corner : {r.min(), Vec2{r.x, r.y + r.height}, r.max(), Vec2{r.x + r.width, r.y}}) {
      Vec2 p = world.Apply(corner);
      float y = static_cast<float>(state_->outputHeight) - p.y;
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    own = {int(std::lround(x0)), int(std::lround(y0)), int(std::lround(x1)), int(std::lround(y1))};
    if (clip) own = own.Overlap(*clip);
    // An empty clip rectangle would switch clipping off in SDL: nothing below is visible.
    if (own.empty()) return;
    clip = &own;
  }

  for (const auto& c : object.holds(Component::Role::Graphic) ? object.components() : kNoComponents) {
    if (c->role() != Component::Role::Graphic) continue;
    auto* graphic = static_cast<const Graphic*>(c.get());
    if (!graphic->isAlive() || !graphic->enabled()) continue;
    state_->meshes.Reset();
    graphic->BuildMeshes(state_->meshes);
    const int first = int(state_->list.commands.size());
    CollectMeshes(world, alpha, clip);
    state_->graphicStart.resize(state_->list.commands.size(), first);
  }
  for (const auto& child : object.children()) DrawObject(*child, world, alpha, clip);
}

namespace {
constexpr float kFlat = 1e-3f;

// The first and one-past-last pixel whose centre lies in [lo, hi), as the triangle rasteriser
// counts them, so that a rectangle covers the same pixels whichever way it is drawn.
int PixelEdge(float v) { return int(std::ceil(v - 0.5f)); }

bool SameColor(const Mesh& mesh) {
  for (const UIVertex& v : mesh.vertices)
    if (!(v.color == mesh.vertices[0].color)) return false;
  return true;
}

// A quad as Mesh::AddQuad lays it out: corners a, b, c, d with the diagonal a-c.
bool IsQuad(const Mesh& mesh) {
  static constexpr int kQuad[] = {0, 1, 2, 0, 2, 3};
  return mesh.vertices.size() == 4 && mesh.indices.size() == 6 &&
         std::equal(mesh.indices.begin(), mesh.indices.end(), kQuad);
}

bool Near(float a, float b) { return std::abs(a - b) <= kFlat; }

// A quad whose sides run along the window's axes.
bool IsUprightRectangle(const Vec2 q[4]) {
  Vec2 ab = q[1] - q[0], ad = q[3] - q[0];
  bool sidesOnAxes = (Near(ab.x, 0) && Near(ad.y, 0)) || (Near(ab.y, 0) && Near(ad.x, 0));
  Vec2 c = q[1] + ad;
  return sidesOnAxes && Near(c.x, q[2].x) && Near(c.y, q[2].y);
}

// A graphic drawn in a colour with no alpha only takes taps: there is nothing to draw.
bool IsClear(const Mesh& mesh) {
  for (const UIVertex& v : mesh.vertices)
    if (v.color.a > 0) return false;
  return true;
}

// SDL's software renderer copies a textured quad that stands upright on the screen as a plain
// rectangle, which loses whatever turn its texture coordinates give it. A shift of one corner
// by a hundredth of a pixel, which no one can see, makes it draw the two triangles as they are.
void BreakUprightQuad(DrawList::Vertex* vertices, std::size_t count) {
  if (count == 4) vertices[0].x += 0.01f;
}

struct PixelBox {
  int x0, y0, x1, y1;
};

PixelBox PixelsCovered(const Vec2 q[4]) {
  float x0 = std::min({q[0].x, q[1].x, q[2].x, q[3].x}), x1 = std::max({q[0].x, q[1].x, q[2].x, q[3].x});
  float y0 = std::min({q[0].y, q[1].y, q[2].y, q[3].y}), y1 = std::max({q[0].y, q[1].y, q[2].y, q[3].y});
  return {PixelEdge(x0), PixelEdge(y0), PixelEdge(x1), PixelEdge(y1)};
}

void PlaceFill(DrawList::Command& command, const Vec2 q[4]) {
  PixelBox box = PixelsCovered(q);
  command.kind = DrawList::Kind::Fill;
  command.x = float(box.x0), command.y = float(box.y0);
  command.w = float(box.x1 - box.x0), command.h = float(box.y1 - box.y0);
}

// A picture rasterised for its place comes out a pixel larger or smaller than the rounded
// rectangle now and then; it is copied at its own size rather than stretched by one pixel,
// which would blur it and, in software, cost a scaled blit through a scratch surface.
float SnapToTexture(float drawn, int texture) {
  return std::abs(drawn - float(texture)) <= 1.f ? float(texture) : drawn;
}

// Places a picture on an upright quad as a copy of its source rectangle: upright, or turned by
// quarter turns and mirrored. False when its texture coordinates are not a rectangle lying
// along the quad's sides (a picture sheared or turned inside its quad).
bool PlaceCopy(DrawList::Command& command, const Mesh& mesh, const Vec2 q[4], const TextureRegion& region) {
  auto t = [&](int k) {
    Vec2 uv = mesh.vertices[std::size_t(k)].uv;
    return Vec2{uv.x, 1 - uv.y};
  };
  Vec2 ab = q[1] - q[0], ad = q[3] - q[0], tab = t(1) - t(0), tad = t(3) - t(0);
  Vec2 perS, perT;  // window pixels per unit of texture coordinate, across and down
  if (Near(tab.x, 0) && Near(tad.y, 0) && !Near(tab.y, 0) && !Near(tad.x, 0)) {
    perT = ab * (1 / tab.y), perS = ad * (1 / tad.x);
  } else if (Near(tab.y, 0) && Near(tad.x, 0) && !Near(tab.x, 0) && !Near(tad.y, 0)) {
    perS = ab * (1 / tab.x), perT = ad * (1 / tad.y);
  } else {
    return false;
  }
  // Counted within the picture's own region, then placed where the region lies on its texture.
  const int tw = region.w, th = region.h;
  float s0 = std::min({t(0).x, t(1).x, t(2).x, t(3).x}), s1 = std::max({t(0).x, t(1).x, t(2).x, t(3).x});
  float t0 = std::min({t(0).y, t(1).y, t(2).y, t(3).y}), t1 = std::max({t(0).y, t(1).y, t(2).y, t(3).y});
  command.sx = int(std::lround(s0 * float(tw))), command.sy = int(std::lround(t0 * float(th)));
  command.sw = int(std::lround(s1 * float(tw))) - command.sx,
  command.sh = int(std::lround(t1 * float(th))) - command.sy;
  if (command.sw <= 0 || command.sh <= 0 || command.sx < 0 || command.sy < 0 || command.sx + command.sw > tw ||
      command.sy + command.sh > th)
    return false;
  bool whole = command.sw == tw && command.sh == th;
  command.sx += region.x, command.sy += region.y;

  PixelBox box = PixelsCovered(q);
  float boxW = float(box.x1 - box.x0), boxH = float(box.y1 - box.y0);
  Vec2 across = perS * (s1 - s0), down = perT * (t1 - t0);
  if (across.x > 0 && Near(across.y, 0) && down.y > 0 && Near(down.x, 0)) {
    command.kind = DrawList::Kind::Copy;
    command.x = float(box.x0), command.y = float(box.y0);
    // So is the part a filled picture shows (a bar as it fills), whose end otherwise falls a
    // pixel off its texture's at one fill in two, and was stretched, through a copy made for each.
    command.w = SnapToTexture(boxW, command.sw);
    command.h = SnapToTexture(boxH, command.sh);
    return true;
  }
  // Mirrored when across-then-down turns the other way round than the window's x-then-y.
  bool mirrored = across.x * down.y - across.y * down.x < 0;
  Vec2 firstAxis = mirrored ? Vec2{-across.x, -across.y} : across;
  float quarterTurns = std::round(std::atan2(firstAxis.y, firstAxis.x) / (kPi / 2));
  bool sideways = int(std::abs(quarterTurns)) % 2 == 1;
  command.kind = DrawList::Kind::TurnedCopy;
  command.flip = mirrored ? 1 : 0;
  command.angle = quarterTurns * 90;
  command.w = sideways ? boxH : boxW, command.h = sideways ? boxW : boxH;
  if (whole) command.w = SnapToTexture(command.w, tw), command.h = SnapToTexture(command.h, th);
  // Turned about its centre, which stays the centre of the pixels it covers.
  command.x = float(box.x0 + box.x1) / 2 - command.w / 2;
  command.y = float(box.y0 + box.y1) / 2 - command.h / 2;
  return true;
}

// Whether any of it falls inside the window and its clip: what lies beyond them costs the
// rasteriser its set-up for nothing.
bool Visible(const DrawList::Command& c, const DrawList& list) {
  const auto [x0, y0, x1, y1] = list.ExtentOf(c);
  float left = 0, top = 0, right = float(list.width), bottom = float(list.height);
  if (c.clipped) {
    left = std::max(left, float(c.clip.x0)), top = std::max(top, float(c.clip.y0));
    right = std::min(right, float(c.clip.x1)), bottom = std::min(bottom, float(c.clip.y1));
  }
  return x1 > x0 && y1 > y0 && x0 < right && x1 > left && y0 < bottom && y1 > top;
}

void DropLast(DrawList& list) {
  const DrawList::Command& c = list.commands.back();
  list.vertices.resize(std::size_t(c.firstVertex));
  list.indices.resize(std::size_t(c.firstIndex));
  list.commands.pop_back();
}

// A picture's texture coordinates on the texture that holds it; a texture of its own keeps them
// as they are, to the last bit.
Vec2 OnTexture(Vec2 uv, const TextureRegion& region) {
  if (!region.texture || region.wholeTexture()) return uv;
  float tw = float(region.textureWidth), th = float(region.textureHeight);
  return {(float(region.x) + uv.x * float(region.w)) / tw, (float(region.y) + uv.y * float(region.h)) / th};
}

void AddTriangles(DrawList& list, DrawList::Command command, const Mesh& mesh, const Affine& m, float alpha,
                  float height, const TextureRegion& region) {
  command.kind = DrawList::Kind::Triangles;
  command.color = {};
  command.firstVertex = int(list.vertices.size());
  command.vertexCount = int(mesh.vertices.size());
  command.firstIndex = int(list.indices.size());
  command.indexCount = int(mesh.indices.size());
  for (const UIVertex& v : mesh.vertices) {
    Vec2 p = m.Apply(v.position);
    Vec2 uv = OnTexture({v.uv.x, 1 - v.uv.y}, region);
    list.vertices.push_back({p.x,
                             height - p.y,
                             {Channel(v.color.r), Channel(v.color.g), Channel(v.color.b), Channel(v.color.a * alpha)},
                             uv.x,
                             uv.y});
  }
  list.indices.insert(list.indices.end(), mesh.indices.begin(), mesh.indices.end());
  if (command.texture) BreakUprightQuad(list.vertices.data() + command.firstVertex, mesh.vertices.size());
  list.commands.push_back(command);
}

}  // namespace

void Renderer::CollectMeshes(const Affine& world, float alpha, const DrawList::Clip* clip) {
  State& s = *state_;
  if (alpha <= 0) return;
  float height = float(s.outputHeight);
  for (std::size_t i = 0; i < s.meshes.size(); ++i) {
    const MeshBuilder::Entry& entry = s.meshes[i];
    const Mesh& mesh = entry.mesh;
    if (mesh.indices.empty() || IsClear(mesh)) continue;
    Affine m = world * entry.local;
    TextureRegion region;
    if (mesh.texture) {
      region = s.TextureFor(mesh.texture, mesh, m);
      if (!region.texture) continue;
    }
    SDL_Texture* texture = region.texture;
    DrawList::Command command;
    command.texture = texture;
    command.clipped = clip != nullptr;
    if (clip) command.clip = *clip;
    if (IsQuad(mesh) && SameColor(mesh)) {
      Vec2 q[4];
      for (int k = 0; k < 4; ++k) {
        Vec2 p = m.Apply(mesh.vertices[std::size_t(k)].position);
        q[k] = {p.x, height - p.y};
      }
      const Color& c = mesh.vertices[0].color;
      command.color = {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a * alpha)};
      if (command.color.a == 0) continue;
      if (IsUprightRectangle(q) && (!texture || PlaceCopy(command, mesh, q, region))) {
        if (!texture) PlaceFill(command, q);
        if (texture && s.stretches) UseKeptCopy(command, mesh.texture->textureId());
        if (Visible(command, s.list)) s.list.commands.push_back(command);
        continue;
      }
    }
    AddTriangles(s.list, command, mesh, m, alpha, height, region);
    if (!Visible(s.list.commands.back(), s.list)) DropLast(s.list);
  }
}

void Renderer::UseKeptCopy(DrawList::Command& command, std::uint64_t sourceId) {
  State& s = *state_;
  StretchCache::Part part{sourceId, command.texture, command.sx, command.sy, command.sw, command.sh};
  int w = int(command.w), h = int(command.h);
  if (command.kind == DrawList::Kind::TurnedCopy) {
    part.quarterTurns = (int(std::lround(command.angle / 90)) % 4 + 4) % 4;
    part.flip = command.flip;
    // Turned and stretched at once, the software renderer resamples in a way a copy made in
    // two steps would not match to the pixel; that is rare enough to leave as it is.
    if (w != command.sw || h != command.sh) return;
    if (part.quarterTurns % 2 == 1) std::swap(w, h);
  } else if (w == command.sw && h == command.sh) {
    // In software, a texture blended another way than for its last copy maps its blit again,
    // which allocates: a small picture drawn tinted or faded (a tile dimmed while others like
    // it are drawn as they are) is drawn from a twin that is only ever tinted so.
    if (command.color == Color32{} || w * h > kTwinPixels) return;
    part.twin = StretchCache::Part::Twin::Tinted;
    part.tint = StretchCache::TintOf(command.color.r, command.color.g, command.color.b, command.color.a);
  }
  SDL_Texture* kept = s.KeptCopy(part, w, h);
  if (!kept) {
    // Stretched in passing, through the scratch texture, from a twin of its own.
    if (command.kind != DrawList::Kind::Copy || command.sw * command.sh > kTwinPixels) return;
    part.twin = StretchCache::Part::Twin::Stretched;
    part.tint = StretchCache::TintOf(command.color.r, command.color.g, command.color.b, command.color.a);
    if (SDL_Texture* twin = s.KeptCopy(part, command.sw, command.sh)) {
      command.texture = twin;
      command.sx = command.sy = 0;
    }
    return;
  }
  // The turned picture's rectangle on screen, about the same centre.
  float cx = command.x + command.w / 2, cy = command.y + command.h / 2;
  command.kind = DrawList::Kind::Copy;
  command.texture = kept;
  command.flip = 0;
  command.angle = 0;
  command.sx = command.sy = 0;
  command.sw = w, command.sh = h;
  command.x = cx - float(w) / 2, command.y = cy - float(h) / 2;
  command.w = float(w), command.h = float(h);
}

namespace {
// Tints a texture for a copy; white and opaque leave the software blit its plain fast path.
void Tint(SDL_Texture* texture, Color32 color) {
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
}

SDL_Rect SdlRect(const DrawList::Clip& c) { return {c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0}; }

// Null for no clip.
void ApplyClip(SDL_Renderer* target, const DrawList::Clip* clip) {
  if (!clip) {
    SDL_RenderSetClipRect(target, nullptr);
    return;
  }
  const SDL_Rect r = SdlRect(*clip);
  SDL_RenderSetClipRect(target, &r);
}

// The clip a command is painted in when only `within` is painted (null: all of the window):
// false when there is none.
bool ClipFor(const DrawList::Command& c, const DrawList::Clip* within, DrawList::Clip& clip) {
  if (!within) {
    clip = c.clip;
    return c.clipped;
  }
  clip = c.clipped ? within->Overlap(c.clip) : *within;
  return true;
}

// A stretch that is only passing through (a scale tween, the one frame of a screenshot) is made
// in a scratch texture kept for the purpose and blended from there one to one: the same two
// steps the software renderer takes, without the scratch surface it would allocate each time.
void PaintStretched(SDL_Renderer* target, StretchCache& scratch, const DrawList::Command& c,
                    const DrawList::Clip* clip) {
  int w = int(c.w), h = int(c.h);
  SDL_Rect source{c.sx, c.sy, c.sw, c.sh};
  SDL_FRect dest{c.x, c.y, c.w, c.h};
  SDL_Texture* into =
      scratch.Stretch(c.texture, source, w, h, StretchCache::TintOf(c.color.r, c.color.g, c.color.b, c.color.a));
  if (!into) {
    SDL_RenderCopyF(target, c.texture, &source, &dest);
    return;
  }
  // Drawing into a texture and back leaves no clip in force.
  ApplyClip(target, clip);
  Tint(into, c.color);
  SDL_Rect stretched{0, 0, w, h};
  SDL_RenderCopyF(target, into, &stretched, &dest);
}

// `scratch` is given where the target paints on the CPU; `clip` is the one in force.
void PaintCommand(SDL_Renderer* target, StretchCache* scratch, const DrawList& list, const DrawList::Command& c,
                  const DrawList::Clip* clip) {
  static_assert(sizeof(Color32) == sizeof(SDL_Color));
  switch (c.kind) {
    case DrawList::Kind::Fill: {
      SDL_SetRenderDrawBlendMode(target, c.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(target, c.color.r, c.color.g, c.color.b, c.color.a);
      SDL_FRect dest{c.x, c.y, c.w, c.h};
      SDL_RenderFillRectF(target, &dest);
      break;
    }
    case DrawList::Kind::Copy:
    case DrawList::Kind::TurnedCopy: {
      Tint(c.texture, c.color);
      SDL_Rect source{c.sx, c.sy, c.sw, c.sh};
      SDL_FRect dest{c.x, c.y, c.w, c.h};
      if (c.kind == DrawList::Kind::TurnedCopy) {
        SDL_RenderCopyExF(target, c.texture, &source, &dest, c.angle, nullptr, SDL_RendererFlip(c.flip));
        break;
      }
      if (scratch && (int(c.w) != c.sw || int(c.h) != c.sh)) {
        PaintStretched(target, *scratch, c, clip);
        break;
      }
      SDL_RenderCopyF(target, c.texture, &source, &dest);
      break;
    }
    case DrawList::Kind::Triangles: {
      if (c.texture) Tint(c.texture, {});
      const DrawList::Vertex* v = list.vertices.data() + c.firstVertex;
      constexpr int stride = sizeof(DrawList::Vertex);
      SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
      SDL_RenderGeometryRaw(target, c.texture, &v->x, stride, reinterpret_cast<const SDL_Color*>(&v->color), stride,
                            &v->u, stride, c.vertexCount, list.indices.data() + c.firstIndex, c.indexCount,
                            sizeof(int));
      break;
    }
  }
}
}  // namespace

void Renderer::Paint() {
  State& s = *state_;
  const DrawList& list = s.painted;
  if (s.paintedFromBackdrop == 0) {
    PaintCommands(list, 0, int(list.commands.size()), nullptr);
    return;
  }
  SDL_RenderSetClipRect(s.target, nullptr);
  SDL_RenderCopy(s.target, s.backdrop.texture, nullptr, nullptr);
  PaintCommands(list, s.paintedFromBackdrop, int(list.commands.size()), nullptr);
}

void Renderer::PaintChanged() {
  State& s = *state_;
  const DrawList& list = s.painted;
  for (const DrawList::Clip& area : s.changed.rects()) {
    if (s.paintedFromBackdrop > 0) {
      const SDL_Rect r = SdlRect(area);
      SDL_RenderSetClipRect(s.target, &r);
      SDL_RenderCopy(s.target, s.backdrop.texture, &r, &r);
    }
    PaintCommands(list, s.paintedFromBackdrop, int(list.commands.size()), &area);
  }
  ++s.stats.framesPaintedInPart;
}

void Renderer::PaintCommands(const DrawList& list, int first, int end, const DrawList::Clip* within) {
  SDL_Renderer* target = state_->target;
  ApplyClip(target, within);
  if (first == 0) {
    SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(target, list.background.r, list.background.g, list.background.b, list.background.a);
    if (within) {
      // The clear would ignore the clip: the same colour as a plain rectangle.
      const SDL_Rect r = SdlRect(*within);
      SDL_RenderFillRect(target, &r);
    } else {
      SDL_RenderClear(target);
    }
  }
  bool clipping = within != nullptr;
  DrawList::Clip inForce = within ? *within : DrawList::Clip{};
  for (int i = first; i < end; ++i) {
    const DrawList::Command& c = list.commands[std::size_t(i)];
    if (within) {
      if (ChangedArea::Touched(list, c).Overlap(*within).empty()) continue;
    }
    DrawList::Clip clip;
    bool clipped = ClipFor(c, within, clip);
    if (clipped != clipping || (clipped && !(clip == inForce))) ApplyClip(target, clipped ? &clip : nullptr);
    clipping = clipped, inForce = clip;
    PaintCommand(target, state_->stretches.get(), list, c, clipped ? &clip : nullptr);
  }
  SDL_RenderSetClipRect(target, nullptr);
}
void Renderer::EndFrame() {
  State& s = *state_;
  if (!s.target) return;
  if (s.stretches) s.stretches->EndFrame(s.frame, kKeepStretchFrames);
  if (s.frame % 60 != 0) return;
  s.sprites->Evict(s.frame, kKeepSpriteFrames);
  std::erase_if(s.texts, [&](const auto& item) {
    bool stale = s.frame - item.second.lastUsed > kKeepTextFrames;
    if (stale) SDL_DestroyTexture(item.second.region.texture);
    return stale;
  });
}

Color Renderer::Pixels::at(int x, int y) const {
  // Rows are stored from the top: with a height of 600, y 0 reads row 599. Positions outside the
  // frame give the clear colour.
  int row = height - 1 - y;
  if (x < 0 || x >= width || row < 0 || row >= height) return Color::clear();
  std::uint32_t p = argb[std::size_t(row) * width + x];
  // Alpha is the top byte, then red, green and blue: 0x80FF0000 is red at alpha 128.
  return Color::FromBytes(int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF), int(p >> 24));
}

Renderer::Pixels Renderer::ReadPixels() {
  Pixels out;
  if (!state_->target) return out;
  PaintSkipped();
  SDL_GetRendererOutputSize(state_->target, &out.width, &out.height);
  out.argb.resize(std::size_t(out.width) * out.height);
  if (SDL_RenderReadPixels(state_->target, nullptr, SDL_PIXELFORMAT_ARGB8888, out.argb.data(), out.width * 4) != 0) {
    Log::Error(Log::Format("Renderer: cannot read the frame back: {0}", SDL_GetError()));
    return {};
  }
  return out;
}

bool Renderer::SavePng(const std::string& file) {
  if (!state_->target) return false;
  PaintSkipped();
  std::error_code ec;
  std::filesystem::path parent = std::filesystem::path(file).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(state_->target, &width, &height);
  SDL_Renderer* target = state_->target;
  // Read back a band of rows at a time, in the byte order a PNG keeps.
  auto read = [&](int first, int rows, std::uint32_t* rgba) {
    SDL_Rect band{0, first, width, rows};
    return SDL_RenderReadPixels(target, &band, SDL_PIXELFORMAT_RGBA32, rgba, width * 4) == 0;
  };
  std::string error;
  if (PngFile::Write(file, width, height, read, error)) return true;
  Log::Error(Log::Format("Screenshot: cannot write {0}: {1}", file, error));
  return false;
}
