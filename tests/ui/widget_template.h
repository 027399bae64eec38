#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/resources/resources.h"
#include "platform/resources/template_reader.h"
#include "platform/scene/scene_object.h"
#include "support/game_harness.h"

// A template of the test's own, read as the game reads its panels ("Test/Widgets.json" in error
// lines) and cloned onto the canvas above everything there.
inline std::shared_ptr<Template> ReadWidgets(std::string_view json) {
  return TemplateReader(Resources::instance(), "Test/Widgets.json").Read(json);
}

inline SceneObject* SpawnWidgets(GameHarness& game, std::string_view json) {
  SceneObject* spawned = ReadWidgets(json)->Instantiate(game.engine, game.Find("Canvas"));
  game.Frames(1);  // their Start
  return spawned;
}
