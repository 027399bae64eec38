// Rasterises SVG art the way the game does (SDL2_image and its built-in SVG rasteriser) and lays
// every picture out on one PNG contact sheet. A picture that does not load, or loads blank, makes
// the run fail, so broken art is caught before it ships.
//
//   art_sheet [--cell PIXELS] [--columns N] [--font FILE.ttf] OUT.png FILE.svg...
//   art_sheet [--distinct] [--apart FILE.svg...] FILE.svg...
//
// The second form names each picture's colour family (the family most of its coloured area is
// in) and fails when a picture marked --apart shares its family with another picture: the
// specials must never be taken for one of the pictures a level shows beside them. With
// --distinct every picture must also keep apart from every other, as the pictures of one level
// must: a player tells them apart at a glance by colour before outline.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

namespace {

struct Options {
  std::vector<std::string> apart;  // pictures whose colour family no other may share
  bool distinct = false;           // no two pictures of any kind may share a family
  int cell = 96;
  int columns = 12;
  std::string font;
  std::string out;
  std::vector<std::string> files;
};

// Has no destructor, so copying one into the vector shares the surface; main frees each surface
// once at the end.
struct Picture {
  std::string file;
  SDL_Surface* surface = nullptr;  // null when it failed
};

constexpr int kGap = 8;
constexpr int kLabelHeight = 14;

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool hasValue = i + 1 < argc;
    if (a == "--apart" && hasValue) o.apart.push_back(argv[++i]);
    else if (a == "--distinct") o.distinct = true;
    else if (a == "--cell" && hasValue) o.cell = std::atoi(argv[++i]);
    else if (a == "--columns" && hasValue) o.columns = std::atoi(argv[++i]);
    else if (a == "--font" && hasValue) o.font = argv[++i];
    else if (a.starts_with("--")) return false;
    else if (o.out.empty()) o.out = a;
    else o.files.push_back(a);
  }
  const bool colourCheck = o.distinct || !o.apart.empty();
  if (colourCheck && !o.out.empty()) o.files.insert(o.files.begin(), std::exchange(o.out, ""));
  return o.cell > 0 && o.columns > 0 &&
         (colourCheck ? !o.apart.empty() || o.files.size() > 1 : !o.out.empty() && !o.files.empty());
}

// Calls `see(r, g, b, a)` for every pixel of the picture.
template <typename See>
void EachPixel(SDL_Surface* s, See see) {
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      Uint8 r, g, b, a;
      SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
      see(r, g, b, a);
    }
  }
  SDL_UnlockSurface(s);
}

// Covered pixels: a picture with none draws nothing in the game.
int CoveredPixels(SDL_Surface* s) {
  int covered = 0;
  EachPixel(s, [&](Uint8, Uint8, Uint8, Uint8 a) { covered += a > 8; });
  return covered;
}

// The natural size first, then a raster fitted into the cell, as the sprite cache asks for it.
SDL_Surface* Rasterise(const std::string& file, int cell, std::string& error) {
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) return error = SDL_GetError(), nullptr;
  SDL_Surface* natural = IMG_LoadSVG_RW(rw);
  if (!natural) {
    error = IMG_GetError();
    SDL_RWclose(rw);
    return nullptr;
  }
  // The longer side becomes the cell size: 200x100 in a cell of 96 gives k = 0.48 and 96x48. The
  // floor of 1 keeps a very thin picture from rounding to zero, as 1000x2 would.
  float k = float(cell) / static_cast<float>(std::max(natural->w, natural->h));
  int w = std::max(1, int(std::lround(static_cast<float>(natural->w) * k)));
  int h = std::max(1, int(std::lround(static_cast<float>(natural->h) * k)));
  SDL_FreeSurface(natural);
  // The first load has read the stream, so it is rewound before the same data is parsed again.
  SDL_RWseek(rw, 0, RW_SEEK_SET);
  SDL_Surface* sized = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  if (!sized) return error = IMG_GetError(), nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(sized, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(sized);
  if (rgba && CoveredPixels(rgba) == 0) {
    SDL_FreeSurface(rgba);
    error = "blank: no pixel is drawn";
    return nullptr;
  }
  return rgba;
}

// The colour families a player names: hues in six bands, pink between purple and red and for the
// soft light reds (a pig, a cherry blossom), brown for the dark and the muted oranges and reds (a
// chestnut, a bear: the browns the art draws with are too light to count as dark), and the
// colourless ones by lightness.
const char* const kFamilies[] = {"red",  "orange", "yellow", "green", "blue", "purple",
                                 "pink", "brown",  "white",  "grey",  "black"};
enum Family { Red, Orange, Yellow, Green, Blue, Purple, Pink, Brown, White, Grey, Black, kFamilyCount };

Family FamilyOf(Uint8 r8, Uint8 g8, Uint8 b8) {
  const float r = r8 / 255.f, g = g8 / 255.f, b = b8 / 255.f;
  const float high = std::max({r, g, b}), low = std::min({r, g, b}), chroma = high - low;
  const float saturation = high > 0 ? chroma / high : 0;
  if (high < 0.2f) return Black;
  if (saturation < 0.2f) return high > 0.85f ? White : high > 0.35f ? Grey : Black;
  float hue = 0;
  if (high == r) hue = std::fmod((g - b) / chroma + 6, 6.f);
  else if (high == g) hue = (b - r) / chroma + 2;
  else hue = (r - g) / chroma + 4;
  hue *= 60;
  const bool warm = hue < 45 || hue >= 345;
  if (warm && (high < 0.6f || (high < 0.8f && saturation < 0.75f))) return Brown;
  if ((hue < 15 || hue >= 290) && high >= 0.8f && saturation < 0.5f) return Pink;
  if (hue < 15 || hue >= 345) return Red;
  if (hue < 40) return Orange;
  if (hue < 68) return Yellow;
  if (hue < 165) return Green;
  if (hue < 255) return Blue;
  if (hue < 290) return Purple;
  return Pink;
}

// The family that most of the picture's coloured area is in; the colourless families count only
// when colour covers little of the picture, so outlines and shading do not decide it.
Family DominantFamily(SDL_Surface* s) {
  int count[kFamilyCount] = {};
  EachPixel(s, [&](Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    if (a > 128) ++count[FamilyOf(r, g, b)];
  });
  int coloured = 0, all = 0;
  for (int f = 0; f < kFamilyCount; ++f) (f < White ? coloured : all) += count[f];
  all += coloured;
  const int from = coloured * 4 >= all ? Red : White;
  const int to = coloured * 4 >= all ? White : kFamilyCount;
  int best = from;
  for (int f = from; f < to; ++f)
    if (count[f] > count[best]) best = f;
  return static_cast<Family>(best);
}

// One line per picture naming its family; one more for each picture that shares the family of
// one marked apart, or of any other with --distinct.
int CheckColoursApart(const Options& o) {
  struct Seen {
    std::string file;
    Family family;
    bool apart;
  };
  std::vector<Seen> seen;
  int failures = 0;
  auto look = [&](const std::string& file, bool apart) {
    std::string error;
    SDL_Surface* s = Rasterise(file, 64, error);
    if (!s) {
      std::fprintf(stderr, "%s: %s\n", file.c_str(), error.c_str());
      ++failures;
      return;
    }
    const Family family = DominantFamily(s);
    SDL_FreeSurface(s);
    std::printf("%s: %s\n", file.c_str(), kFamilies[family]);
    for (const Seen& other : seen) {
      if (other.family != family || !(o.distinct || apart || other.apart)) continue;
      std::fprintf(stderr, "%s: %s, as %s is\n", file.c_str(), kFamilies[family], other.file.c_str());
      ++failures;
    }
    seen.push_back({file, family, apart});
  };
  for (const std::string& file : o.apart) look(file, true);
  for (const std::string& file : o.files) look(file, false);
  return failures == 0 ? 0 : 1;
}

// A checkerboard behind each cell shows translucent and white art.
void FillChecker(SDL_Surface* sheet, SDL_Rect area) {
  const int square = 8;
  for (int y = area.y; y < area.y + area.h; y += square)
    for (int x = area.x; x < area.x + area.w; x += square) {
      // Counted from the area's own corner, so each cell starts with a light square.
      bool dark = ((x - area.x) / square + (y - area.y) / square) % 2;
      SDL_Rect r{x, y, std::min(square, area.x + area.w - x), std::min(square, area.y + area.h - y)};
      SDL_FillRect(sheet, &r,
                   dark ? SDL_MapRGB(sheet->format, 150, 156, 170) : SDL_MapRGB(sheet->format, 190, 196, 208));
    }
}

void DrawLabel(SDL_Surface* sheet, TTF_Font* font, const std::string& text, SDL_Rect cell) {
  if (!font) return;
  SDL_Surface* label = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{20, 24, 40, 255});
  if (!label) return;
  // A label wider than the cell loses its left end, keeping the file name: at 130 pixels in a cell
  // of 96, the copy starts at 34.
  SDL_Rect source{std::max(0, label->w - cell.w), 0, std::min(label->w, cell.w), label->h};
  SDL_Rect target{cell.x + (cell.w - source.w) / 2, cell.y + cell.h + 1, source.w, source.h};
  SDL_BlitSurface(label, &source, sheet, &target);
  SDL_FreeSurface(label);
}

// The shortest tail of the path that still names the picture: "Tiles/3/7.svg".
std::string ShortName(const std::string& file) {
  // Steps back over up to three slashes; running out of them keeps the whole path. The test for
  // cut > 0 stops at a leading slash, where cut - 1 would wrap round and restart the search from
  // the end.
  std::size_t cut = file.size();
  for (int parts = 0; parts < 3 && cut != std::string::npos && cut > 0; ++parts) cut = file.rfind('/', cut - 1);
  std::string name = cut == std::string::npos ? file : file.substr(cut + 1);
  return name.starts_with("assets/") ? name.substr(7) : name;
}

bool WriteSheet(const Options& o, const std::vector<Picture>& pictures) {
  // Fewer pictures than columns narrow the sheet. ParseOptions requires a file, so this is at
  // least 1 and can divide below.
  int columns = std::min<int>(o.columns, int(pictures.size()));
  // Rounds up: 25 pictures in 12 columns take 3 rows.
  int rows = (int(pictures.size()) + columns - 1) / columns;
  int labelHeight = o.font.empty() ? 0 : kLabelHeight;
  int pitchX = o.cell + kGap, pitchY = o.cell + kGap + labelHeight;
  // Each pitch includes one gap, and the extra one closes the far edge: 12 columns of 96 give 12 *
  // 104 + 8 = 1256 pixels.
  SDL_Surface* sheet =
      SDL_CreateRGBSurfaceWithFormat(0, columns * pitchX + kGap, rows * pitchY + kGap, 32, SDL_PIXELFORMAT_RGBA32);
  if (!sheet) return false;
  SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 245, 246, 250));
  TTF_Font* font = o.font.empty() ? nullptr : TTF_OpenFont(o.font.c_str(), 10);
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    SDL_Rect cell{kGap + int(i % columns) * pitchX, kGap + int(i / columns) * pitchY, o.cell, o.cell};
    FillChecker(sheet, cell);
    if (SDL_Surface* s = pictures[i].surface) {
      SDL_Rect at{cell.x + (o.cell - s->w) / 2, cell.y + (o.cell - s->h) / 2, s->w, s->h};
      // Blending lets the checkerboard show through translucent pixels.
      SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
      SDL_BlitSurface(s, nullptr, sheet, &at);
    } else {
      SDL_FillRect(sheet, &cell, SDL_MapRGB(sheet->format, 230, 40, 40));
    }
    DrawLabel(sheet, font, ShortName(pictures[i].file), cell);
  }
  if (font) TTF_CloseFont(font);
  bool saved = IMG_SavePNG(sheet, o.out.c_str()) == 0;
  SDL_FreeSurface(sheet);
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: art_sheet [--cell PIXELS] [--columns N] [--font FILE.ttf] OUT.png FILE.svg...\n"
                 "       art_sheet [--distinct] [--apart FILE.svg...] FILE.svg...\n");
    return 2;
  }
  if (SDL_Init(0) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "art_sheet: %s\n", SDL_GetError());
    return 1;
  }
  if (o.distinct || !o.apart.empty()) {
    int status = CheckColoursApart(o);
    TTF_Quit();
    SDL_Quit();
    return status;
  }
  std::vector<Picture> pictures;
  int failures = 0;
  for (const std::string& file : o.files) {
    std::string error;
    SDL_Surface* s = Rasterise(file, o.cell, error);
    if (!s) {
      std::fprintf(stderr, "%s: %s\n", file.c_str(), error.c_str());
      ++failures;
    }
    pictures.push_back({file, s});
  }
  bool saved = WriteSheet(o, pictures);
  if (!saved) std::fprintf(stderr, "%s: cannot write the sheet: %s\n", o.out.c_str(), SDL_GetError());
  for (Picture& p : pictures) SDL_FreeSurface(p.surface);
  TTF_Quit();
  SDL_Quit();
  std::printf("%zu pictures, %d failed, sheet %s\n", o.files.size(), failures, o.out.c_str());
  return failures == 0 && saved ? 0 : 1;
}
