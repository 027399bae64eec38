#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct SDL_Surface;
class Sprite;

// Rasters of pictures kept between runs in a folder of the player's cache, so that every start
// after the first reads its pictures instead of rasterising them again. One file per picture
// and pixel size, named after the picture's resource name; inside it, the picture's content
// hash, the size, a format version and a hash of the pixels, so that a raster of a picture
// that has changed since (stale), or a damaged or cut-short file, is never used: the picture is
// rasterised afresh and the file replaced. Files are replaced atomically (written aside, then
// renamed over), so a run that dies mid-write leaves the old file or none. A folder that cannot
// be written is told in one line, and the run goes on keeping nothing.
class RasterStore {
 public:
  // The folder the running game keeps rasters in, read by every sprite cache made after the
  // call; empty (the default, and what tests leave) keeps none.
  static void SetDirectory(std::string directory);
  static const std::string& directory() { return current(); }

  explicit RasterStore(std::string directory);
  ~RasterStore();
  RasterStore(const RasterStore&) = delete;
  RasterStore& operator=(const RasterStore&) = delete;

  bool enabled() const { return !directory_.empty(); }
  // The kept raster of `sprite` asked for at width x height, as RGBA pixels in a surface the
  // caller frees; null when none is kept or the kept one is stale or damaged. The pixels are the
  // file's own, mapped read-only rather than copied (a window-sized sky is read, zeroed and
  // copied in no time then), and stay valid until the next Load or the store's end: long enough
  // to make a texture from, never to draw into.
  SDL_Surface* Load(const Sprite& sprite, int width, int height);
  // Keeps `surface` as the raster of `sprite` asked for at width x height. It is kept under the
  // shape asked for, which the next run asks for again, while the surface may be a pixel off it:
  // the SVG decoder rounds a stretched picture's sides its own way (a bar asked for at 250 x 26
  // comes out 249 x 26), and such a raster was never found again.
  void Save(const Sprite& sprite, int width, int height, SDL_Surface* surface);

  // Rasters read back whole, and files passed over as stale or damaged, since this store was made.
  int hits() const { return hits_; }
  int rejected() const { return rejected_; }

 private:
  static std::string& current();
  std::string FileFor(const Sprite& sprite, int width, int height) const;
  void Write(const std::string& file, const void* header, std::size_t headerSize, const void* pixels,
             std::size_t pixelSize);
  void Unwritable(const std::string& why);
  void Unmap();

  std::string directory_;
  void* mapped_ = nullptr;  // the file Load last handed out, and its length
  std::size_t mappedSize_ = 0;
  bool writable_ = true;
  bool madeDirectory_ = false;
  int hits_ = 0;
  int rejected_ = 0;
};
