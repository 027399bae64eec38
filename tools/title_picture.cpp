// Draws the game's title as a picture: a word in a bold face over its own warm shadow, as the
// start panel shows it, so that the title can be drawn per language (Cyrillic, kana, Hangul,
// Chinese) and shipped under assets/_LangImages/.
//
//   title_picture OUT.png FONT.ttf[c] PIXELS TEXT [--embolden]
//
// --embolden thickens a face that has no bold of its own (the CJK face).
#include <cstdio>
#include <cstdlib>
#include <string>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

namespace {

constexpr SDL_Color kFace{0xff, 0xf6, 0xdc, 0xff};
constexpr SDL_Color kShadow{0xc2, 0x54, 0x1d, 0xcc};
// The shadow's offset and the outline that emboldens, as parts of the pixel size.
constexpr float kShadowX = 0.045f, kShadowY = 0.07f, kEmbolden = 0.03f;

SDL_Surface* Render(TTF_Font* font, const std::string& text, SDL_Color colour, int outline) {
  TTF_SetFontOutline(font, outline);
  SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, text.c_str(), colour);
  SDL_Surface* argb = drawn ? SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  SDL_FreeSurface(drawn);
  return argb;
}

// Both layers of the face: with an outline (to embolden) under the plain glyphs, so that the
// counters stay open.
SDL_Surface* RenderFace(TTF_Font* font, const std::string& text, SDL_Color colour, int outline) {
  SDL_Surface* thick = Render(font, text, colour, outline);
  if (!thick || outline == 0) return thick;
  SDL_Surface* plain = Render(font, text, colour, 0);
  if (!plain) return thick;
  SDL_SetSurfaceBlendMode(plain, SDL_BLENDMODE_BLEND);
  SDL_Rect at{outline, outline, plain->w, plain->h};
  SDL_BlitSurface(plain, nullptr, thick, &at);
  SDL_FreeSurface(plain);
  return thick;
}

int Fail(const char* what) {
  std::fprintf(stderr, "title_picture: %s: %s\n", what, SDL_GetError());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: title_picture OUT.png FONT PIXELS TEXT [--embolden]\n");
    return 2;
  }
  const std::string out = argv[1], fontFile = argv[2], text = argv[4];
  const int pixels = std::atoi(argv[3]);
  const bool embolden = argc > 5 && std::string(argv[5]) == "--embolden";
  if (SDL_Init(0) != 0 || TTF_Init() != 0) return Fail("cannot start SDL");
  TTF_Font* font = TTF_OpenFont(fontFile.c_str(), pixels);
  if (!font) return Fail(fontFile.c_str());
  const int outline = embolden ? int(float(pixels) * kEmbolden + 0.5f) : 0;

  SDL_Surface* face = RenderFace(font, text, kFace, outline);
  SDL_Surface* shadow = RenderFace(font, text, kShadow, outline);
  if (!face || !shadow) return Fail("cannot draw the text");
  const int dx = int(float(pixels) * kShadowX + 0.5f), dy = int(float(pixels) * kShadowY + 0.5f);
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, face->w + dx, face->h + dy, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!picture) return Fail("no memory");
  SDL_FillRect(picture, nullptr, 0);
  SDL_SetSurfaceBlendMode(shadow, SDL_BLENDMODE_BLEND);
  SDL_SetSurfaceBlendMode(face, SDL_BLENDMODE_BLEND);
  SDL_Rect shadowAt{dx, dy, shadow->w, shadow->h};
  SDL_BlitSurface(shadow, nullptr, picture, &shadowAt);
  SDL_BlitSurface(face, nullptr, picture, nullptr);
  if (IMG_SavePNG(picture, out.c_str()) != 0) return Fail(out.c_str());
  std::printf("%s: %d x %d\n", out.c_str(), picture->w, picture->h);
  SDL_FreeSurface(picture);
  SDL_FreeSurface(face);
  SDL_FreeSurface(shadow);
  TTF_CloseFont(font);
  TTF_Quit();
  SDL_Quit();
  return 0;
}
