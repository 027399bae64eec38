#include <gtest/gtest.h>

#include "platform/engine.h"

TEST(SceneObject, Smoke) {
  Engine engine;
  SceneObject* a = engine.CreateObject("a");
  SceneObject* b = engine.CreateObject("b", a);
  EXPECT_EQ(a->Find("b"), b);
}
