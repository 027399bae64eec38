#pragma once
#include <string>
#include <string_view>

// The widgets of a screen that is drawn afresh every frame, one under the other. Each call
// draws one widget with the value it is given and tells whether the player changed that value
// (or pressed the button) in this frame; the caller keeps the values. A label names its widget
// on screen and must be unique on the screen.
class ImmediateForm {
 public:
  enum class Tone { Plain, Warning, Good };

  virtual ~ImmediateForm() = default;

  virtual void Heading(std::string_view text) = 0;
  // Text wrapped to the screen's width.
  virtual void Note(std::string_view text, Tone tone = Tone::Plain) = 0;
  virtual void Separator() = 0;
  // The next widget goes to the right of the last one instead of under it.
  virtual void SameLine() = 0;

  virtual bool Slider(std::string_view label, int& value, int min, int max) = 0;
  // A number typed in or stepped by `step` with the buttons beside it, kept within [min, max].
  virtual bool NumberInput(std::string_view label, int& value, int min, int max, int step) = 0;
  virtual bool Checkbox(std::string_view label, bool& value) = 0;
  // One line of text of at most `maxCharacters` characters (code points, not bytes).
  virtual bool TextInput(std::string_view label, std::string& value, int maxCharacters) = 0;
  virtual bool Button(std::string_view label) = 0;
};
