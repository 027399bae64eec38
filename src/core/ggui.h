#pragma once
#include <string>

#include "core/callback.h"
#include "core/ui_name.h"
#include "platform/base/listener_list.h"
#include "platform/scene/ref.h"

class Button;
class SceneObject;

// Opens panels onto the UI canvas and binds the game's buttons, so that every click is logged,
// sounds and tells its handler which button it was.
class GGUI {
 public:
  // The object of the scene's "Canvas"; its transform is the rect that panels and battle objects
  // are placed in. Found by the first AddPanel of a scene, empty again once that scene is gone.
  static inline Ref<SceneObject> canvas;
  // The click sound, installed by the sound side (core knows no sound); none until then.
  static inline void (*clickSound)() = nullptr;

  // The canvas, looked up in the running scene when the reference is empty (a scene change
  // destroys the old one). Null, after an error line, when the scene has none.
  static SceneObject* FindCanvas();

  // A new panel cloned from "Prefabs/UI/" + the member name, named after the member, as the
  // canvas's last child (drawn above everything opened before). Null, after an error line, when
  // the scene has no canvas or the template is missing or broken (the loader's line, naming the
  // file and what is wrong there, comes once per template): the caller then plays on without
  // the panel. Every call makes a new panel, whatever is open already.
  static SceneObject* AddPanel(UIName name);
  // Binds `call` to the button's clicks, with the click line and the click sound before it;
  // `call` receives the button object's name as it reads at the click. Binding twice runs both.
  static ListenerHandle AddClickEvent(Button& btn, Callback<const std::string&> call);
  static void RemoveClickEvent(Button& btn, ListenerHandle call);

 private:
  // The names from below the nearest ancestor called "Canvas" down to `trans`, joined by "/".
  static std::string _get2CancesRootName(const SceneObject& trans);
};
