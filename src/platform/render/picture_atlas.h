#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/texture_region.h"

struct SDL_Renderer;
struct SDL_Surface;

// Small pictures kept side by side on a few shared textures (pages), so that a run of them (the
// board's tiles and the faces on them) is drawn by a GPU renderer as one batch rather than one
// draw per texture: each draw costs the GL driver far more than the pixels it covers. Each
// picture has a rim one pixel wide copied from its own edge, so that a filtered copy that reaches
// past its edge reads the same pixels as from a texture of its own. A page is freed when the
// last picture on it is.
class PictureAtlas {
 public:
  // The largest picture that shares a page (a bar of the panel may be wide); larger ones gain
  // little from sharing and would leave a page mostly empty when they go.
  static constexpr int kMaxWidth = 512, kMaxHeight = 128;
  static constexpr int kPageWidth = 1024, kPageHeight = 512;

  explicit PictureAtlas(SDL_Renderer* renderer);
  ~PictureAtlas();
  PictureAtlas(const PictureAtlas&) = delete;
  PictureAtlas& operator=(const PictureAtlas&) = delete;

  // Copies the surface (32 bits a pixel, with alpha) onto a page; an empty region (no texture)
  // when it is larger than kMaxWidth x kMaxHeight or the renderer cannot make a page.
  TextureRegion Add(SDL_Surface* surface);
  // Frees the place of a region Add gave.
  void Remove(const TextureRegion& region);
  int pageCount() const { return int(pages_.size()); }

 private:
  struct Span {
    int x, w;
  };
  struct Shelf {
    int y, h;
    int end = 0;              // where the next picture goes when no hole fits
    std::vector<Span> holes;  // places freed before `end`
  };
  struct Page {
    SDL_Texture* texture;
    std::vector<Shelf> shelves;
    int top = 0;  // where the next shelf goes
    int pictures = 0;
  };
  // A place of w x h (rims included) on the page, or false when none is left.
  static bool Reserve(Page& page, int w, int h, int& x, int& y);
  bool Upload(const Page& page, SDL_Surface* surface, int x, int y);

  SDL_Renderer* renderer_;
  std::vector<Page> pages_;
  std::vector<std::uint32_t> scratch_;  // a picture with its rim, as it goes up
};
