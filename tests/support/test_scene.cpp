/*
 * Creates and places scene objects through a borrowed engine, which must outlive the helper, and
 * runs its frames at the step the constructor forced.
 */
#include "support/test_scene.h"

#include <utility>

#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

TestScene::TestScene(Engine& engine) : engine_(engine) { engine_.ForceFixedDeltaTime(kStep); }

SceneObject* TestScene::MakeRoot(std::string name, Vec2 size) const {
  SceneObject* root = engine_.CreateObject(std::move(name));
  root->transform.pivot = {0, 0};
  root->transform.sizeDelta = size;
  return root;
}

SceneObject* TestScene::Box(std::string name, Rect r, SceneObject* parent) const {
  SceneObject* o = engine_.CreateObject(std::move(name), parent);
  // With both anchors on the parent's corner, sizeDelta is the plain size and anchoredPosition the
  // plain offset, whatever the parent's size.
  o->transform.anchorMin = o->transform.anchorMax = {0, 0};
  o->transform.pivot = {0, 0};
  o->transform.sizeDelta = r.size();
  o->transform.anchoredPosition = r.min();
  return o;
}

void TestScene::Step(int frames) const {
  for (int i = 0; i < frames; ++i) engine_.Frame(kStep);
}
