/*
 * Owns its SDL surface until destruction and reports a default Vec2 when there is none.
 */
#include "platform/render/text_bitmap.h"

#include <SDL2/SDL.h>

TextBitmap::TextBitmap(SDL_Surface* surface) : surface_(surface) {}

TextBitmap::~TextBitmap() { SDL_FreeSurface(surface_); }

Vec2 TextBitmap::naturalSize() const { return surface_ ? Vec2{float(surface_->w), float(surface_->h)} : Vec2{}; }
