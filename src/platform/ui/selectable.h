#pragma once
#include "platform/base/vec.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/pointer_handler.h"

class Graphic;

// Something the player can press: it follows the pointer through the normal, highlighted,
// pressed and disabled states and shows each through DoStateTransition, a colour tint of the
// target graphic unless a subclass shows it otherwise. It is pressed only while a pointer that
// went down on it is still over it, so the player can see that letting go elsewhere does nothing.
class Selectable : public Component, public PointerHandler {
 public:
  enum class State { Normal, Highlighted, Pressed, Disabled };
  enum class Transition { None, ColorTint };

  // Off: shown disabled and deaf to clicks. Read every frame, so it may be set directly.
  bool interactable = true;
  Transition transition = Transition::ColorTint;
  Ref<Graphic> targetGraphic;
  // The tints multiply the target graphic's own colour; white leaves it as designed.
  Color normalColor = Color::white();
  Color highlightedColor = Color::FromBytes(245, 245, 245);
  Color pressedColor = Color::FromBytes(200, 200, 200);
  Color disabledColor = Color::FromBytes(200, 200, 200, 128);
  // Seconds a tint takes to blend into the next; 0 switches at once.
  float fadeDuration = 0.1f;

  // Interactable, and no fade group above says otherwise.
  bool IsInteractable() const;
  State currentState() const { return state_; }

  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerExit(const PointerEvent& event) override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;

  // The template fields every selectable type shares, added to `type`'s registration.
  static void AddSharedFields(ComponentType& type);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Shows `state`; `instant` skips any blending (the first showing, or coming back enabled).
  virtual void DoStateTransition(State state, bool instant);

 private:
  State ComputeState() const;
  void Refresh(bool instant);
  void StartTint(Color tint, bool instant);
  void WriteTint(Color tint);

  State state_ = State::Normal;
  int pointersInside_ = 0;
  int pointersDown_ = 0;
  // The tint is applied over the graphic's own colour; a colour set by anyone else since the
  // last tint is taken as its new own colour.
  Ref<Graphic> tinted_;
  Color ownColor_;
  Color written_;
  Color fadeFrom_;
  Color fadeTo_;
  Color tint_ = Color::white();
  float fadeElapsed_ = 0;
  bool fading_ = false;
};
