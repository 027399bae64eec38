#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/vec.h"

class Engine;
class SceneObject;

// What is on the screen, as the player sees it: which panel lies on top, where its buttons are
// and whether a finger put there would reach them. It reads the scene by the names of the
// game's panels and buttons, the way a player knows them by their look.
class ScreenReader {
 public:
  enum class Screen {
    Nothing,        // loading, or between two panels
    Start,          // the start panel with its play button
    Board,          // a level in play
    Tutorial,       // a level in play with the first level's guide over it
    Prompt,         // the offer of a free item for an advertisement
    Pause,          // the pause panel
    Won,            // the end panel after a win
    Lost,           // the end panel after a loss
    Revive,         // the revive countdown
    Advertisement,  // a full-screen advertisement
  };
  static Screen Current(Engine& engine);

  // A button's middle ("Canvas/EndPanel/Card/Win/Next": a top-level name, then the path below
  // it) when it is shown and a tap there would reach it; nothing when it is hidden or covered.
  static std::optional<Vec2> ButtonAt(Engine& engine, std::string_view path);
  // Whether a tap at `world` reaches `object` or something inside it, and not what lies over it.
  static bool Reaches(Engine& engine, Vec2 world, const SceneObject& object);
  // A label's text; empty when it is not shown.
  static std::string TextAt(Engine& engine, std::string_view path);
  // The frost's ice pulses over the board.
  static bool IceShowing(Engine& engine);
  // The object at such a path, shown or not.
  static SceneObject* Find(Engine& engine, std::string_view path);
};
