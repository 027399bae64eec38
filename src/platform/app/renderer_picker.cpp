#include "platform/app/renderer_picker.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <SDL2/SDL.h>

#include "platform/system/log.h"

namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER, without the GL headers
// A record is one short line; anything longer is not one.
constexpr std::size_t kMostRecordBytes = 512;

// The next field of a record's line, up to a tab or its end.
std::string_view TakeField(std::string_view& rest) {
  const std::size_t tab = rest.find('\t');
  const std::string_view field = rest.substr(0, tab);
  rest = tab == std::string_view::npos ? std::string_view() : rest.substr(tab + 1);
  return field;
}

// The current context's renderer string, empty when the renderer is not one of SDL's OpenGL ones.
std::string GlRendererOf(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string_view(info.name).substr(0, 6) != "opengl") return {};
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString && SDL_GL_GetCurrentContext() ? getString(kGlRenderer) : nullptr;
  return name ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

// The video drivers that show a software renderer's frames with their own shared image. On the
// others SDL shows them through an OpenGL texture of its own, so software drawing would load the
// driver all the same.
bool ShowsSoftwareFramesItself(std::string_view videoDriver) {
  return videoDriver == "x11" || videoDriver == "windows";
}

}  // namespace

RendererPicker::RendererPicker(RendererKind kind, std::string recordFile)
    : kind_(kind), recordFile_(std::move(recordFile)) {}

std::optional<RendererKind> RendererPicker::Parse(std::string_view word) {
  if (word == "auto") return RendererKind::Auto;
  if (word == "gpu") return RendererKind::Gpu;
  if (word == "software") return RendererKind::Software;
  return std::nullopt;
}

bool RendererPicker::IsSoftwareRasteriser(std::string_view glRenderer) {
  static constexpr std::array<std::string_view, 7> kNames = {
      "llvmpipe", "softpipe", "swrast", "software rasterizer", "software renderer", "swiftshader", "gdi generic"};
  std::string lower(glRenderer);
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  return std::any_of(kNames.begin(), kNames.end(),
                     [&lower](std::string_view name) { return lower.find(name) != std::string::npos; });
}

SDL_Renderer* RendererPicker::Create(SDL_Window* window, std::int64_t now) {
  if (kind_ == RendererKind::Software) return CreateSoftware(window);
  if (kind_ == RendererKind::Gpu) return CreateGpu(window);
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string videoDriver = driver ? driver : "";
  if (!ShowsSoftwareFramesItself(videoDriver)) return CreateGpu(window);
  if (Remembered(videoDriver, now))
    if (SDL_Renderer* software = CreateSoftware(window)) return software;
  SDL_Renderer* renderer = CreateGpu(window);
  const std::string glRenderer = renderer ? GlRendererOf(renderer) : std::string();
  if (!IsSoftwareRasteriser(glRenderer)) return renderer;
  SDL_DestroyRenderer(renderer);
  if (SDL_Renderer* software = CreateSoftware(window)) {
    Log::Info(
        Log::Format("Tilerise: the display's OpenGL is a software rasteriser ({0}), so the game draws in "
                    "software instead (--renderer gpu keeps OpenGL)",
                    glRenderer));
    Remember(videoDriver, now, glRenderer);
    return software;
  }
  return CreateGpu(window);  // a window software drawing cannot reach: the driver after all
}

SDL_Renderer* RendererPicker::CreateGpu(SDL_Window* window) const {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  return renderer ? renderer : SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

SDL_Renderer* RendererPicker::CreateSoftware(SDL_Window* window) const {
  // Where it can, SDL would still show the software renderer's frames through an OpenGL texture of
  // its own, loading the very driver software drawing is there to avoid.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && ShowsSoftwareFramesItself(driver)) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

std::optional<std::string> RendererPicker::Remembered(std::string_view videoDriver, std::int64_t now) const {
  if (recordFile_.empty()) return std::nullopt;
  std::ifstream in(recordFile_, std::ios::binary);
  if (!in) return std::nullopt;
  std::string line(kMostRecordBytes + 1, '\0');
  in.read(line.data(), static_cast<std::streamsize>(line.size()));
  line.resize(static_cast<std::size_t>(in.gcount()));
  // "<video driver> TAB <seconds since 1970 it was found> TAB <the OpenGL renderer>" and a newline;
  // without the newline it was cut short.
  const std::size_t end = line.find('\n');
  std::string_view rest = std::string_view(line).substr(0, end == std::string::npos ? 0 : end);
  const std::string_view driver = TakeField(rest), when = TakeField(rest), name = rest;
  std::int64_t found = 0;
  const auto [stop, failure] = std::from_chars(when.data(), when.data() + when.size(), found);
  const bool numbered = failure == std::errc() && stop == when.data() + when.size();
  if (line.size() > kMostRecordBytes || !numbered || !IsSoftwareRasteriser(name)) {
    Log::Warning(Log::Format("{0}: line 1: not a record of the display's OpenGL; it is checked again", recordFile_));
    return std::nullopt;
  }
  if (driver != videoDriver) return std::nullopt;
  if (found > now || now - found >= kRecheckSeconds) return std::nullopt;
  return std::string(name);
}

void RendererPicker::Remember(std::string_view videoDriver, std::int64_t now, std::string_view glRenderer) const {
  if (recordFile_.empty()) return;
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(recordFile_).parent_path(), error);
  std::ofstream out(recordFile_, std::ios::binary | std::ios::trunc);
  std::string name(glRenderer);
  for (char& c : name)
    if (static_cast<unsigned char>(c) < ' ') c = ' ';  // the record's own separators
  out << videoDriver << '\t' << now << '\t' << name << '\n';
  out.close();
  if (!out)
    Log::Warning(Log::Format("{0}: cannot keep what was found of the display's OpenGL; the next run checks it again",
                             recordFile_));
}
