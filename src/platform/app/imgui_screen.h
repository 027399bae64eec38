#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/app/immediate_form.h"
#include "platform/base/vec.h"

class Application;
struct ImFont;
struct ImGuiContext;
union SDL_Event;

// A screen of widgets drawn with Dear ImGui over the application's window: one panel that fills
// the window, whose widgets `content` draws every frame through the ImmediateForm calls. While
// it lives it is hooked into the application's events and frames, so the application's Run
// (frames, screenshot, headless) runs it too. Make it once the application is open, and let it
// go before the application does; one at a time, as the library keeps one current context.
//
// The pointer is taken from the window's events, mouse and touch alike, rather than from the
// library's reading of the mouse: a hidden window never has the mouse, a phone has no mouse,
// and taps posted to the event queue must reach the widgets as a player's do.
class ImGuiScreen : public ImmediateForm {
 public:
  ImGuiScreen(Application& app, std::function<void(ImmediateForm&)> content);
  ~ImGuiScreen() override;
  ImGuiScreen(const ImGuiScreen&) = delete;
  ImGuiScreen& operator=(const ImGuiScreen&) = delete;

  // The headings, notes and widget labels of the last frame drawn, in the order drawn.
  const std::vector<std::string>& shownTexts() const { return shownTexts_; }
  // Where the widget labelled `label` was in the last frame drawn, in window pixels: x and y are
  // its top-left corner, counted from the window's top-left as the window's events count them.
  std::optional<Rect> widgetRect(std::string_view label) const;
  // Posts a tap on the middle of the widget labelled `label` in the last frame to the window's
  // event queue (pointer moved there, pressed, released); the next frames tell it. False when
  // there was no such widget.
  bool PostTap(std::string_view label);
  // Posts typed text to the window's event queue, as a keyboard would send it to the widget
  // being edited.
  void PostText(std::string_view text);

  void Heading(std::string_view text) override;
  void Note(std::string_view text, Tone tone) override;
  void Separator() override;
  void SameLine() override;
  bool Slider(std::string_view label, int& value, int min, int max) override;
  bool NumberInput(std::string_view label, int& value, int min, int max, int step) override;
  bool Checkbox(std::string_view label, bool& value) override;
  bool TextInput(std::string_view label, std::string& value, int maxCharacters) override;
  bool Button(std::string_view label) override;

 private:
  struct Pointer {
    Vec2 at;              // window pixels, y down
    bool inside = false;  // over the window
    bool down = false;
    bool pressed = false;  // went down since the last frame, so a quick tap is not missed
    bool lifted = false;   // a finger that went up: it leaves once its release is told
  };
  void LoadFonts();
  void MergeFallbackFont();
  void HandleEvent(const SDL_Event& event);
  void PointerAt(float x, float y);
  void Frame();
  void FeedPointer();
  void FollowTextInput();
  // The label as the library's widget id, shown above the widget rather than beside it.
  const char* LabelAbove(std::string_view label);
  const char* Terminated(std::string_view text);
  void Shown(std::string_view text, bool isWidget);

  Application& app_;
  std::function<void(ImmediateForm&)> content_;
  ImGuiContext* context_ = nullptr;
  ImFont* bodyFont_ = nullptr;
  ImFont* headingFont_ = nullptr;
  Pointer pointer_;
  std::string scratch_;
  std::vector<std::string> shownTexts_;
  std::unordered_map<std::string, Rect> widgetRects_;
};
