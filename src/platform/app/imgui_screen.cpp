/*
 * Runs an immediate-mode screen inside the application's own loop through two hooks. Window events
 * reach HandleEvent, which passes them to the library and also gathers mouse and touch into one
 * pointer state; Frame then hands that state to the library, runs the content callback between
 * Begin and End, and draws. Widget calls note their text, and their rectangle where they have one,
 * through Shown, and lookups and posted taps work from those notes until the next frame clears
 * them. Labels pass through one shared scratch string, so a pointer into it lasts only until the
 * next label.
 */
#include "platform/app/imgui_screen.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <filesystem>
#include <optional>

#include <SDL2/SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include "platform/app/application.h"
#include "platform/render/font_cache.h"
#include "platform/resources/resources.h"
#include "platform/system/log.h"

namespace {

constexpr float kBodyPixels = 20;
constexpr float kHeadingPixels = 28;
// Padding and spacing for a finger rather than a mouse pointer.
constexpr float kSizeScale = 1.6f;
// Latin, Greek and Cyrillic with their accents, and general punctuation: what the shipped font
// covers of the names players type.
constexpr ImWchar kGlyphRanges[] = {0x0020, 0x024F, 0x0370, 0x03FF, 0x0400, 0x052F, 0x2000, 0x206F, 0};

ImVec4 ToneColor(ImmediateForm::Tone tone) {
  switch (tone) {
    case ImmediateForm::Tone::Warning: return {1.f, 0.62f, 0.35f, 1.f};
    case ImmediateForm::Tone::Good: return {0.55f, 0.9f, 0.55f, 1.f};
    // Plain has no colour of its own: it leaves the switch and takes the text colour of the
    // current style.
    case ImmediateForm::Tone::Plain: break;
  }
  return ImGui::GetStyleColorVec4(ImGuiCol_Text);
}

// The byte at which the text's code point number `count` starts (its size when shorter).
int CodePointOffset(const char* text, int size, int count) {
  // Counts code points by their first bytes. In "aéb" (bytes 61 C3 A9 62) with count 2, the bytes
  // at 0 and 1 bring `seen` to 2, A9 is passed over, and offset 3 is returned; with count 3 the
  // loop runs out and the size, 4, is returned.
  int seen = 0;
  for (int i = 0; i < size; ++i) {
    // Continuation bytes (10xxxxxx) belong to the code point before them.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == count) return i;
  }
  return size;
}

// Cuts what was typed down to the most characters the widget takes.
int KeepWithin(ImGuiInputTextCallbackData* data) {
  int maxCharacters = *static_cast<const int*>(data->UserData);
  int keep = CodePointOffset(data->Buf, data->BufTextLen, maxCharacters);
  // DeleteChars works in bytes, so the cut is made where a code point starts and no half character
  // stays behind.
  if (keep < data->BufTextLen) data->DeleteChars(keep, data->BufTextLen - keep);
  return 0;
}

}  // namespace

ImGuiScreen::ImGuiScreen(Application& app, std::function<void(ImmediateForm&)> content)
    : app_(app), content_(std::move(content)) {
  // On this path context_ stays null, which is how the destructor knows there is nothing to undo.
  if (!app_.isOpen()) {
    Log::Error("ImGuiScreen: the application's window is not open; the screen is not drawn");
    return;
  }
  IMGUI_CHECKVERSION();
  context_ = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // The screen keeps no files of its own: where its panel sits is fixed.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  ImGui::GetStyle().ScaleAllSizes(kSizeScale);
  ImGui::GetStyle().WindowBorderSize = 0;
  LoadFonts();
  ImGui_ImplSDL2_InitForSDLRenderer(app_.window());
  ImGui_ImplSDLRenderer_Init(app_.renderer());
  // Both hooks capture `this`, so the destructor has to clear them before it tears down what they
  // use.
  app_.onWindowEvent = [this](const SDL_Event& event) { HandleEvent(event); };
  app_.afterFrame = [this] { Frame(); };
}

ImGuiScreen::~ImGuiScreen() {
  if (!context_) return;
  app_.onWindowEvent = nullptr;
  app_.afterFrame = nullptr;
  ImGui::SetCurrentContext(context_);
  // The backends keep their state in the context, so they shut down while it is current and before
  // it is destroyed.
  ImGui_ImplSDLRenderer_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(context_);
}

void ImGuiScreen::LoadFonts() {
  ImGuiIO& io = ImGui::GetIO();
  std::optional<std::filesystem::path> file = Resources::instance().Resolve("fonts/DejaVuSans", {".ttf"});
  if (file) {
    std::string path = file->string();
    bodyFont_ = io.Fonts->AddFontFromFileTTF(path.c_str(), kBodyPixels, nullptr, kGlyphRanges);
    // Merge mode adds glyphs to the font added last, so this call has to stand between the body
    // font and the heading font. Headings therefore get no fallback glyphs.
    MergeFallbackFont();
    headingFont_ = io.Fonts->AddFontFromFileTTF(path.c_str(), kHeadingPixels, nullptr, kGlyphRanges);
  }
  if (!bodyFont_ || !headingFont_) {
    Log::Warning(
        Log::Format("ImGuiScreen: no font fonts/DejaVuSans.ttf under {0}; the library's own small font is used",
                    Resources::instance().root().string()));
    // Also drops a body font that did load when the heading font did not, so both pointers must be
    // set anew: the old ones no longer point at a font.
    io.Fonts->Clear();
    bodyFont_ = headingFont_ = io.Fonts->AddFontDefault();
  }
}

void ImGuiScreen::MergeFallbackFont() {
  // Names players type may be Chinese or Japanese; the common characters of the first fallback
  // font there is join the body font (the whole of it would make a very large atlas).
  for (const std::filesystem::path& listed : FontCache::fallbackFiles) {
    std::filesystem::path file = listed.is_absolute() ? listed : Resources::instance().root() / listed;
    // With an error code, a path that cannot be examined counts as not there and the next one is
    // tried, instead of an exception leaving the constructor.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    ImFontConfig merge;
    merge.MergeMode = true;
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->AddFontFromFileTTF(file.string().c_str(), kBodyPixels, &merge,
                                 io.Fonts->GetGlyphRangesChineseSimplifiedCommon());
    return;
  }
}

void ImGuiScreen::HandleEvent(const SDL_Event& e) {
  ImGui::SetCurrentContext(context_);
  ImGui_ImplSDL2_ProcessEvent(&e);
  switch (e.type) {
    case SDL_MOUSEMOTION:
      // SDL also reports touches as mouse events under this id. The finger cases below handle
      // them, so the copies are skipped here and for the buttons.
      if (e.motion.which != SDL_TOUCH_MOUSEID) PointerAt(float(e.motion.x), float(e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      PointerAt(float(e.button.x), float(e.button.y));
      pointer_.down = e.type == SDL_MOUSEBUTTONDOWN;
      // Stays set until FeedPointer has told it, even when the release arrives before the next
      // frame.
      pointer_.pressed = pointer_.pressed || pointer_.down;
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Touch positions come normalised to the window.
      int w = 0, h = 0;
      SDL_GetWindowSize(app_.window(), &w, &h);
      // A finger at 0.5 across a window 450 wide is at x 225, the same scale as the mouse
      // positions.
      PointerAt(e.tfinger.x * float(w), e.tfinger.y * float(h));
      if (e.type == SDL_FINGERMOTION) break;
      pointer_.down = e.type == SDL_FINGERDOWN;
      pointer_.pressed = pointer_.pressed || pointer_.down;
      pointer_.lifted = e.type == SDL_FINGERUP;
      break;
    }
    case SDL_WINDOWEVENT:
      // A pointer that left the window hovers nothing, unless it is dragging a widget.
      if (e.window.event == SDL_WINDOWEVENT_LEAVE && !pointer_.down) pointer_.inside = false;
      break;
    default: break;
  }
}

void ImGuiScreen::PointerAt(float x, float y) {
  pointer_.at = {x, y};
  pointer_.inside = true;
}

void ImGuiScreen::FeedPointer() {
  ImGuiIO& io = ImGui::GetIO();
  // The library reads -FLT_MAX as "no mouse". A held pointer keeps its position even outside the
  // window, so a drag goes on.
  io.MousePos = pointer_.inside || pointer_.down ? ImVec2(pointer_.at.x, pointer_.at.y) : ImVec2(-FLT_MAX, -FLT_MAX);
  // A finger tap that starts and ends between two frames takes two frames to tell. In the first,
  // `down` is false but `pressed` is true, so the button reads as held; in the second it reads as
  // released, still at the tap's position. Only then is `inside` cleared, and the third frame has
  // no pointer.
  io.MouseDown[0] = pointer_.down || pointer_.pressed;
  pointer_.pressed = false;
  // Nothing stays hovered under a finger that has gone, once the widget under it heard it go.
  if (pointer_.lifted && !io.MouseDown[0]) pointer_.inside = pointer_.lifted = false;
}

void ImGuiScreen::Frame() {
  ImGui::SetCurrentContext(context_);
  ImGui_ImplSDLRenderer_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // Comes after the backend's NewFrame, so that these values replace what it put there, and before
  // ImGui::NewFrame, which reads them. The frame step below needs the same place.
  FeedPointer();
  // A forced frame step holds for the widgets too (the caret's blink), so a run's pictures repeat.
  if (app_.options().fixedDeltaTime > 0) ImGui::GetIO().DeltaTime = app_.options().fixedDeltaTime;
  ImGui::NewFrame();

  // Cleared before the content runs, so a widget that is no longer drawn cannot be found or
  // tapped.
  shownTexts_.clear();
  widgetRects_.clear();
  ImGui::SetNextWindowPos({0, 0});
  ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
  ImGui::PushFont(bodyFont_);
  ImGui::Begin("##screen", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoBringToFrontOnFocus);
  content_(*this);
  ImGui::End();
  ImGui::PopFont();
  ImGui::Render();
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
  FollowTextInput();
}

void ImGuiScreen::FollowTextInput() {
  // On a phone this shows and hides the on-screen keyboard.
  bool wanted = ImGui::GetIO().WantTextInput;
  // Compared with SDL's state first, so text input is switched only when the need for it changes.
  if (wanted && !SDL_IsTextInputActive()) SDL_StartTextInput();
  else if (!wanted && SDL_IsTextInputActive()) SDL_StopTextInput();
}

std::optional<Rect> ImGuiScreen::widgetRect(std::string_view label) const {
  auto found = widgetRects_.find(std::string(label));
  if (found == widgetRects_.end()) return std::nullopt;
  return found->second;
}

bool ImGuiScreen::PostTap(std::string_view label) {
  std::optional<Rect> rect = widgetRect(label);
  if (!rect) return false;
  Vec2 middle = rect->center();
  // The move goes first so that the press lands on a pointer already there. HandleEvent reads the
  // three events as it does a real mouse, and `pressed` keeps the tap alive when all of them
  // arrive before one frame.
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(app_.window());
  e.motion.x = int(middle.x);
  e.motion.y = int(middle.y);
  SDL_PushEvent(&e);
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    e = SDL_Event{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(app_.window());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = int(middle.x);
    e.button.y = int(middle.y);
    SDL_PushEvent(&e);
  }
  return true;
}

void ImGuiScreen::PostText(std::string_view text) {
  while (!text.empty()) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(app_.window());
    // An event holds a few bytes of text: longer text goes in pieces cut between code points.
    std::size_t size = std::min(text.size(), sizeof(e.text.text) - 1);
    while (size > 1 && size < text.size() && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80) --size;
    std::memcpy(e.text.text, text.data(), size);
    SDL_PushEvent(&e);
    text.remove_prefix(size);
  }
}

const char* ImGuiScreen::Terminated(std::string_view text) {
  // Shares its buffer with LabelAbove: the result must be used before either is called again.
  // Shown leaves the buffer alone.
  scratch_.assign(text);
  return scratch_.c_str();
}

void ImGuiScreen::Shown(std::string_view text, bool isWidget) {
  shownTexts_.emplace_back(text);
  if (!isWidget) return;
  // The library answers for the item drawn last, so Shown has to follow its widget directly. If a
  // label is drawn twice in a frame, both texts are listed but the later rectangle replaces the
  // earlier.
  ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
  widgetRects_[std::string(text)] = Rect{min.x, min.y, max.x - min.x, max.y - min.y};
}

const char* ImGuiScreen::LabelAbove(std::string_view label) {
  ImGui::Spacing();
  ImGui::TextUnformatted(label.data(), label.data() + label.size());
  // A width of -FLT_MIN stretches the next widget to the right edge of the panel.
  ImGui::SetNextItemWidth(-FLT_MIN);
  // The library shows nothing after "##" but still uses it for the id: "Volume" is drawn as text
  // above, and the widget gets "##Volume".
  scratch_.assign("##");
  scratch_.append(label);
  return scratch_.c_str();
}

void ImGuiScreen::Heading(std::string_view text) {
  ImGui::PushFont(headingFont_);
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
  ImGui::PopFont();
  Shown(text, false);
}

void ImGuiScreen::Note(std::string_view text, Tone tone) {
  ImGui::PushStyleColor(ImGuiCol_Text, ToneColor(tone));
  // Position 0 wraps at the right edge of the window's content.
  ImGui::PushTextWrapPos(0);
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
  ImGui::PopTextWrapPos();
  ImGui::PopStyleColor();
  Shown(text, false);
}

void ImGuiScreen::Separator() {
  ImGui::Spacing();
  ImGui::Separator();
  ImGui::Spacing();
}

void ImGuiScreen::SameLine() { ImGui::SameLine(); }

bool ImGuiScreen::Slider(std::string_view label, int& value, int min, int max) {
  // AlwaysClamp holds a number typed into the slider to the range as well, not just a dragged one.
  bool changed = ImGui::SliderInt(LabelAbove(label), &value, min, max, "%d", ImGuiSliderFlags_AlwaysClamp);
  Shown(label, true);
  return changed;
}

bool ImGuiScreen::NumberInput(std::string_view label, int& value, int min, int max, int step) {
  bool changed = ImGui::InputInt(LabelAbove(label), &value, step, step * 10);
  // Runs every frame, so a value that arrives out of range is corrected too, without counting as a
  // change. With a range of 0 to 10, a typed 42 becomes 10. `min` must not be above `max`.
  value = std::clamp(value, min, max);
  Shown(label, true);
  return changed;
}

bool ImGuiScreen::Checkbox(std::string_view label, bool& value) {
  ImGui::Spacing();
  bool changed = ImGui::Checkbox(Terminated(label), &value);
  Shown(label, true);
  return changed;
}

bool ImGuiScreen::TextInput(std::string_view label, std::string& value, int maxCharacters) {
  bool changed =
      ImGui::InputText(LabelAbove(label), &value, ImGuiInputTextFlags_CallbackEdit, KeepWithin, &maxCharacters);
  Shown(label, true);
  return changed;
}

bool ImGuiScreen::Button(std::string_view label) {
  // Big enough for a fingertip.
  const char* text = Terminated(label);
  // At least 120 wide and 40 high with a 20 pixel body font: a text 90 wide with padding of 6 on
  // each side needs 102 and gets 120, while one 150 wide gets 162.
  float width = std::max(ImGui::CalcTextSize(text).x + 2 * ImGui::GetStyle().FramePadding.x, 6 * kBodyPixels);
  bool pressed = ImGui::Button(text, {width, 2 * kBodyPixels});
  Shown(label, true);
  return pressed;
}
