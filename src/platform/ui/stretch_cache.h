#pragma once
#include <cstdint>
#include <vector>

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;

// Pictures copied stretched to the size they are drawn at, or turned by quarter turns and
// mirrored as they are drawn, made once that has held for a few frames: a panel's art drawn at
// another shape than its own, a bitmap drawn smaller, the guide's turned corners. The software
// renderer stretches a blended copy through a scratch surface the size of the copy, and turns
// one through several, made and freed every time; a copy made once is then blitted one to one.
// Sizes that only pass through, as in a scale tween, are stretched into a scratch texture kept
// for the purpose. A small picture drawn tinted, or stretched in passing, gets a copy one to one
// for that, so that the picture drawn as it is keeps its blend mode: in software, a texture
// blended another way than for its last copy maps its blit again, which allocates.
class StretchCache {
 public:
  struct Part {
    std::uint64_t sourceId;  // what the texture shows: a texture made again at the same
    SDL_Texture* texture;    // address for another picture is then never taken for it
    int x, y, w, h;          // of the texture, in its pixels
    int quarterTurns = 0;    // clockwise on screen, 0 to 3
    std::uint8_t flip = 0;   // SDL_RendererFlip, before the turn
    // A one-to-one copy made at once for one use: drawn tinted from, or stretched from in
    // passing (it keeps the plain blend mode stretching needs); the picture itself is then only
    // ever drawn as it is.
    enum class Twin : std::uint8_t { None, Tinted, Stretched } twin = Twin::None;
    // Of a twin: the Tint of the copies made from it (a twin stretched from goes through the
    // scratch of that tint).
    std::uint8_t tint = 0;
    bool operator==(const Part&) const = default;
  };
  // How a copy is tinted, as the software renderer tells its blits apart (flags): a texture copied
  // tinted another way than last time maps its blit again, which allocates.
  static constexpr std::uint8_t kColoured = 1, kFaded = 2;
  static std::uint8_t TintOf(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return std::uint8_t(((r & g & b) != 255 ? kColoured : 0) | (a != 255 ? kFaded : 0));
  }

  explicit StretchCache(SDL_Renderer* target);
  ~StretchCache();
  StretchCache(const StretchCache&) = delete;
  StretchCache& operator=(const StretchCache&) = delete;

  // A texture of exactly w x h holding `part` turned and stretched to fill it, once the same has
  // been asked for in a few frames running; null until then, or when the target cannot draw
  // into textures.
  SDL_Texture* Get(const Part& part, int w, int h, int frame);
  // The same made now, whatever came before, and held until Release: a twin a level's pictures
  // will be drawn from, made when the level opens.
  SDL_Texture* Prepare(const Part& part, int w, int h, int frame);
  // Frees what Prepare held that was not drawn since `frame` - 1, and lets the rest be freed again
  // as any other.
  void Release(int frame);
  // Paints `part` of `texture` stretched to w x h into the top-left corner of a scratch texture
  // in the texture's own format, kept and grown as needed, and returns it (null when the target
  // cannot draw into textures). The target is left as it was; its clip is not. Each `tint` the
  // scratch is then copied with has a scratch of its own, so that none is mapped afresh when a
  // picture fades as it shrinks after swelling (a tile cleared).
  SDL_Texture* Stretch(SDL_Texture* texture, const SDL_Rect& part, int w, int h, std::uint8_t tint = 0);
  // Drops stretches not asked for last frame that are still waiting, and frees made ones not
  // used since `frame` - keepFrames.
  void EndFrame(int frame, int keepFrames);
  // Copies kept stretched or turned, and twins, made so far.
  int madeCount() const { return made_; }
  int twinCount() const { return twins_; }

 private:
  struct Entry {
    Part part;
    int w, h;
    SDL_Texture* texture;  // null while waiting to settle
    int since, lastUsed;
    bool held = false;
  };
  Entry& Find(const Part& part, int w, int h, int frame);
  struct Scratch {
    std::uint32_t format;
    std::uint8_t tint;
    SDL_Texture* texture;
    int w, h;
  };
  SDL_Texture* Make(const Part& part, int w, int h);
  // Copies `part` of `from` stretched over the whole of `into`, or its top-left w x h.
  bool CopyStretched(SDL_Texture* from, const SDL_Rect& part, SDL_Texture* into, int w, int h);
  // Copies `part` turned and mirrored as it says, filling the whole of `into` (w x h).
  bool CopyTurned(const Part& part, SDL_Texture* into, int w, int h);

  SDL_Renderer* target_;
  std::vector<Entry> entries_;
  std::vector<Scratch> scratches_;
  int made_ = 0, twins_ = 0;
};
