#include "platform/ui/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <unordered_map>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "platform/render/mesh_builder.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_cache.h"
#include "platform/render/text_bitmap.h"
#include "platform/scene/engine.h"
#include "platform/system/log.h"
#include "platform/ui/fade_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_clip.h"

namespace {
// Frames a texture stays cached after it was last drawn: sprites are costly to rasterise and
// come back often (a panel shown again); text bitmaps come and go with the numbers on screen.
constexpr int kKeepSpriteFrames = 600;
constexpr int kKeepTextFrames = 30;

Uint8 Channel(float v) { return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }
}  // namespace

struct Renderer::State {
  SDL_Renderer* target = nullptr;
  std::unique_ptr<SpriteCache> sprites;
  struct TextTexture {
    SDL_Texture* texture;
    int lastUsed;
  };
  std::unordered_map<std::uint64_t, TextTexture> texts;
  MeshBuilder meshes;
  std::vector<SDL_Vertex> vertices;
  std::vector<SceneObject*> roots;
  int outputHeight = 0;
  int frame = 0;
  Stats stats;
  const Clip* appliedClip = nullptr;

  void FreeTexts() {
    for (auto& [id, t] : texts) SDL_DestroyTexture(t.texture);
    texts.clear();
  }

  SDL_Texture* TextTextureFor(const TextBitmap& bitmap) {
    auto it = texts.find(bitmap.textureId());
    if (it != texts.end()) {
      it->second.lastUsed = frame;
      return it->second.texture;
    }
    SDL_Texture* texture = bitmap.surface() ? SDL_CreateTextureFromSurface(target, bitmap.surface()) : nullptr;
    if (texture) {
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
      ++stats.textTextures;
    }
    texts.emplace(bitmap.textureId(), TextTexture{texture, frame});
    return texture;
  }

  // The on-screen size of the whole texture that a mesh shows part of: its extent over its
  // texture-coordinate span, times the scale of its placement.
  static Vec2 DrawnTextureSize(const Mesh& mesh, const Affine& m) {
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f}, uvLo = lo, uvHi = hi;
    for (const UIVertex& v : mesh.vertices) {
      lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
      hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
      uvLo = {std::min(uvLo.x, v.uv.x), std::min(uvLo.y, v.uv.y)};
      uvHi = {std::max(uvHi.x, v.uv.x), std::max(uvHi.y, v.uv.y)};
    }
    Vec2 scale{std::hypot(m.a, m.b), std::hypot(m.c, m.d)};
    Vec2 extent = hi - lo, span = uvHi - uvLo;
    float w = span.x > 1e-4f ? extent.x / span.x * scale.x : 0;
    float h = span.y > 1e-4f ? extent.y / span.y * scale.y : 0;
    return {w, h};
  }

  SDL_Texture* TextureFor(const TextureSource* source, const Mesh& mesh, const Affine& m) {
    if (auto* bitmap = dynamic_cast<const TextBitmap*>(source)) return TextTextureFor(*bitmap);
    if (auto* sprite = dynamic_cast<const Sprite*>(source)) {
      Vec2 size = DrawnTextureSize(mesh, m);
      if (size.x <= 0 && size.y <= 0) return nullptr;
      return sprites->Get(*sprite, size, frame);
    }
    return nullptr;
  }
};

Renderer::Renderer(Engine& engine) : engine_(engine), state_(std::make_unique<State>()) {}

Renderer::~Renderer() { SetTarget(nullptr); }

void Renderer::SetTarget(SDL_Renderer* target) {
  if (target == state_->target) return;
  state_->FreeTexts();
  state_->sprites.reset();
  state_->target = target;
  if (target) state_->sprites = std::make_unique<SpriteCache>(target);
}

Renderer::Stats Renderer::stats() const {
  Stats s = state_->stats;
  s.spriteRasters = state_->sprites ? state_->sprites->rasterCount() : 0;
  s.framesDrawn = state_->frame;
  return s;
}

void Renderer::RunStage(FrameStage stage) {
  if (stage != FrameStage::Draw || !state_->target) return;
  State& s = *state_;
  ++s.frame;
  s.stats.meshesDrawn = 0;
  int width = 0;
  SDL_GetRendererOutputSize(s.target, &width, &s.outputHeight);
  SDL_RenderSetClipRect(s.target, nullptr);
  s.appliedClip = nullptr;
  SDL_SetRenderDrawBlendMode(s.target, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(s.target, Channel(clearColor.r), Channel(clearColor.g), Channel(clearColor.b),
                         Channel(clearColor.a));
  SDL_RenderClear(s.target);
  SDL_SetRenderDrawBlendMode(s.target, SDL_BLENDMODE_BLEND);
  engine_.rootObjects(s.roots);
  for (const SceneObject* root : s.roots) DrawObject(*root, Affine{}, 1, nullptr);
  SDL_RenderSetClipRect(s.target, nullptr);
}

void Renderer::ApplyClip(const Clip* clip) {
  State& s = *state_;
  if (clip == s.appliedClip) return;
  s.appliedClip = clip;
  if (!clip) {
    SDL_RenderSetClipRect(s.target, nullptr);
    return;
  }
  SDL_Rect r{clip->x0, clip->y0, clip->x1 - clip->x0, clip->y1 - clip->y0};
  SDL_RenderSetClipRect(s.target, &r);
}

void Renderer::DrawObject(const SceneObject& object, const Affine& parentWorld, float parentAlpha, const Clip* clip) {
  if (!object.activeSelf() || object.isDestroyed()) return;
  Affine world = parentWorld * object.transform.localMatrix();

  // The same walk as FadeGroup::EffectiveAlpha, carried down instead of climbed up.
  float alpha = 1;
  bool ownsAlpha = false;
  const RectClip* rectClip = nullptr;
  for (const auto& c : object.components()) {
    if (!c->isAlive() || !c->enabled()) continue;
    if (auto* group = dynamic_cast<const FadeGroup*>(c.get()); group && !ownsAlpha) {
      alpha *= group->alpha;
      ownsAlpha = group->ignoreParentGroups;
    } else if (auto* r = dynamic_cast<const RectClip*>(c.get())) {
      rectClip = r;
    }
  }
  if (!ownsAlpha) alpha *= parentAlpha;

  Clip own;
  if (rectClip) {
    Rect r = object.transform.rect();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vec2 corner : {r.min(), Vec2{r.x, r.y + r.height}, r.max(), Vec2{r.x + r.width, r.y}}) {
      Vec2 p = world.Apply(corner);
      float y = static_cast<float>(state_->outputHeight) - p.y;
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    own = {int(std::lround(x0)), int(std::lround(y0)), int(std::lround(x1)), int(std::lround(y1))};
    if (clip) {
      own = {std::max(own.x0, clip->x0), std::max(own.y0, clip->y0), std::min(own.x1, clip->x1),
             std::min(own.y1, clip->y1)};
    }
    // An empty clip rectangle would switch clipping off in SDL: nothing below is visible.
    if (own.x1 <= own.x0 || own.y1 <= own.y0) return;
    clip = &own;
  }

  for (const auto& c : object.components()) {
    auto* graphic = dynamic_cast<const Graphic*>(c.get());
    if (!graphic || !graphic->isAlive() || !graphic->enabled()) continue;
    ApplyClip(clip);
    state_->meshes.Reset();
    graphic->BuildMeshes(state_->meshes);
    DrawMeshes(world, alpha);
  }
  for (const auto& child : object.children()) DrawObject(*child, world, alpha, clip);
  // The clip in force may be this object's, which ends here.
  if (state_->appliedClip == &own) ApplyClip(nullptr);
}

namespace {
// Turned by a quarter or three quarters, whatever the scale.
bool IsQuarterTurn(const Affine& m) {
  constexpr float kFlat = 1e-4f;
  return std::abs(m.a) <= kFlat * std::abs(m.b) && std::abs(m.d) <= kFlat * std::abs(m.c);
}

// A graphic drawn in a colour with no alpha only takes taps: there is nothing to draw.
bool IsClear(const Mesh& mesh) {
  for (const UIVertex& v : mesh.vertices)
    if (v.color.a > 0) return false;
  return true;
}

// SDL's software renderer copies a textured quad that stands upright on the screen as a plain
// rectangle, which loses a picture's quarter turn. A shift of one corner by a hundredth of a
// pixel, which no one can see, makes it draw the two triangles as they are.
void BreakUprightQuad(std::vector<SDL_Vertex>& vertices) {
  if (vertices.size() == 4) vertices[0].position.x += 0.01f;
}

// SDL's software renderer reads outside a large texture when a quad of it reaches past the
// window's edge (a backdrop covering a window of another shape), and crashes. Such an upright
// quad of one colour is drawn as a copy of the texture instead, which clips as it should; every
// other quad goes on as geometry.
bool DrawAsCopy(SDL_Renderer* target, SDL_Texture* texture, const std::vector<SDL_Vertex>& v) {
  if (v.size() != 4) return false;
  // Corners 0 and 2 are opposite, as AddQuad makes them; the sides must be upright.
  const bool upright = v[0].position.x == v[1].position.x && v[1].position.y == v[2].position.y &&
                       v[2].position.x == v[3].position.x && v[3].position.y == v[0].position.y;
  if (!upright) return false;
  for (const SDL_Vertex& c : v)
    if (std::memcmp(&c.color, &v[0].color, sizeof c.color) != 0) return false;
  int tw = 0, th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(target, &ow, &oh);
  const float x0 = std::min(v[0].position.x, v[2].position.x), x1 = std::max(v[0].position.x, v[2].position.x);
  const float y0 = std::min(v[0].position.y, v[2].position.y), y1 = std::max(v[0].position.y, v[2].position.y);
  const float u0 = std::min(v[0].tex_coord.x, v[2].tex_coord.x), u1 = std::max(v[0].tex_coord.x, v[2].tex_coord.x);
  const float t0 = std::min(v[0].tex_coord.y, v[2].tex_coord.y), t1 = std::max(v[0].tex_coord.y, v[2].tex_coord.y);
  const bool inside = x0 >= 0 && y0 >= 0 && x1 <= float(ow) && y1 <= float(oh);
  if (inside) return false;
  // Only unflipped quads: the corner at the top left shows the texture's top left.
  const SDL_Vertex& topLeft =
      v[0].position.x == x0 ? (v[0].position.y == y0 ? v[0] : v[1]) : (v[3].position.y == y0 ? v[3] : v[2]);
  if (topLeft.tex_coord.x != u0 || topLeft.tex_coord.y != t0) return false;
  const SDL_Rect source{int(std::lround(u0 * float(tw))), int(std::lround(t0 * float(th))),
                        int(std::lround((u1 - u0) * float(tw))), int(std::lround((t1 - t0) * float(th)))};
  const SDL_FRect destination{x0, y0, x1 - x0, y1 - y0};
  SDL_SetTextureColorMod(texture, v[0].color.r, v[0].color.g, v[0].color.b);
  SDL_SetTextureAlphaMod(texture, v[0].color.a);
  SDL_RenderCopyF(target, texture, &source, &destination);
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  return true;
}
}  // namespace

void Renderer::DrawMeshes(const Affine& world, float alpha) {
  State& s = *state_;
  if (alpha <= 0) return;
  float height = float(s.outputHeight);
  for (std::size_t i = 0; i < s.meshes.size(); ++i) {
    const MeshBuilder::Entry& entry = s.meshes[i];
    const Mesh& mesh = entry.mesh;
    if (mesh.indices.empty() || IsClear(mesh)) continue;
    Affine m = world * entry.local;
    SDL_Texture* texture = nullptr;
    if (mesh.texture) {
      texture = s.TextureFor(mesh.texture, mesh, m);
      if (!texture) continue;
    }
    s.vertices.resize(mesh.vertices.size());
    for (std::size_t k = 0; k < mesh.vertices.size(); ++k) {
      const UIVertex& v = mesh.vertices[k];
      Vec2 p = m.Apply(v.position);
      s.vertices[k] = {{p.x, height - p.y},
                       {Channel(v.color.r), Channel(v.color.g), Channel(v.color.b), Channel(v.color.a * alpha)},
                       {v.uv.x, 1 - v.uv.y}};
    }
    if (texture && DrawAsCopy(s.target, texture, s.vertices)) {
      ++s.stats.meshesDrawn;
      continue;
    }
    if (texture && IsQuarterTurn(m)) BreakUprightQuad(s.vertices);
    SDL_RenderGeometry(s.target, texture, s.vertices.data(), int(s.vertices.size()), mesh.indices.data(),
                       int(mesh.indices.size()));
    ++s.stats.meshesDrawn;
  }
}

void Renderer::EndFrame() {
  State& s = *state_;
  if (!s.target || s.frame % 60 != 0) return;
  s.sprites->Evict(s.frame, kKeepSpriteFrames);
  std::erase_if(s.texts, [&](const auto& item) {
    bool stale = s.frame - item.second.lastUsed > kKeepTextFrames;
    if (stale && item.second.texture) SDL_DestroyTexture(item.second.texture);
    return stale;
  });
}

Color Renderer::Pixels::at(int x, int y) const {
  int row = height - 1 - y;
  if (x < 0 || x >= width || row < 0 || row >= height) return Color::clear();
  std::uint32_t p = argb[std::size_t(row) * width + x];
  return Color::FromBytes(int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF), int(p >> 24));
}

Renderer::Pixels Renderer::ReadPixels() const {
  Pixels out;
  if (!state_->target) return out;
  SDL_GetRendererOutputSize(state_->target, &out.width, &out.height);
  out.argb.resize(std::size_t(out.width) * out.height);
  if (SDL_RenderReadPixels(state_->target, nullptr, SDL_PIXELFORMAT_ARGB8888, out.argb.data(), out.width * 4) != 0) {
    Log::Error(Log::Format("Renderer: cannot read the frame back: {0}", SDL_GetError()));
    return {};
  }
  return out;
}

bool Renderer::SavePng(const std::string& file) const {
  Pixels pixels = ReadPixels();
  if (pixels.argb.empty()) return false;
  std::error_code ec;
  std::filesystem::path parent = std::filesystem::path(file).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.argb.data(), pixels.width, pixels.height, 32,
                                                            pixels.width * 4, SDL_PIXELFORMAT_ARGB8888);
  bool saved = surface && IMG_SavePNG(surface, file.c_str()) == 0;
  if (!saved) Log::Error(Log::Format("Screenshot: cannot write {0}: {1}", file, SDL_GetError()));
  SDL_FreeSurface(surface);
  return saved;
}
