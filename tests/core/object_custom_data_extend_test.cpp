/*
 * Checks that values attached to engine objects from outside are found by object, can be replaced
 * or cleared, and end with the object's life. The tests set a value, destroy the object and run a
 * frame, then look for leftovers, either under a reused address or in the entry count.
 */
#include "core/object_custom_data_extend.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "platform/scene/engine.h"
#include "platform/ui/fade_group.h"

namespace {
class CustomDataTest : public testing::Test {
 protected:
  void Step() { engine.Frame(1 / 60.f); }
  Engine engine;
};

// No entry gives T{}, but an entry holding another type makes any_cast throw, so a wrong type is
// not mistaken for a default.
template <class T>
T ValueOf(const Object* obj) {
  const std::any* data = ObjectCustomDataExtend::GetCustomData(obj);
  return data ? std::any_cast<T>(*data) : T{};
}
}  // namespace

TEST_F(CustomDataTest, NothingUntilSetTheLastValueWinsAndClearingForgetsIt) {
  SceneObject* overlay = engine.CreateObject("ice");
  auto* fade = overlay->AddComponent<FadeGroup>();
  EXPECT_EQ(ObjectCustomDataExtend::GetCustomData(overlay), nullptr);

  ObjectCustomDataExtend::SetCustomData(fade, true);
  ObjectCustomDataExtend::SetCustomData(fade, std::string("second"));
  EXPECT_EQ(ValueOf<std::string>(fade), "second");
  // The object and its component are separate keys.
  EXPECT_EQ(ObjectCustomDataExtend::GetCustomData(overlay), nullptr);

  // An empty std::any is still an entry, so the lookup returns a pointer to it; only clearing
  // brings back nullptr.
  ObjectCustomDataExtend::SetCustomData(fade, std::any());
  const std::any* empty = ObjectCustomDataExtend::GetCustomData(fade);
  ASSERT_NE(empty, nullptr);
  EXPECT_FALSE(empty->has_value());

  ObjectCustomDataExtend::ClearCustomData(fade);
  EXPECT_EQ(ObjectCustomDataExtend::GetCustomData(fade), nullptr);
}

TEST_F(CustomDataTest, ADestroyedObjectHasNoValueAndNoNewcomerInheritsIt) {
  SceneObject* star = engine.CreateObject("Star");
  ObjectCustomDataExtend::SetCustomData(star, 7);
  const void* oldAddress = star;
  star->Destroy();
  // The value must be gone right after Destroy, before the frame that frees the memory.
  EXPECT_EQ(ObjectCustomDataExtend::GetCustomData(star), nullptr);
  Step();

  // New stars until one lands in the freed memory (the allocator usually hands it out at once).
  std::vector<SceneObject*> made;
  // Only addresses are compared, since the old object may no longer be read. The limit of 256 ends
  // the search if the address is not reused.
  do {
    made.push_back(engine.CreateObject("Star"));
  } while (made.back() != oldAddress && made.size() < 256);
  for (SceneObject* newcomer : made) EXPECT_EQ(ObjectCustomDataExtend::GetCustomData(newcomer), nullptr);
}

TEST_F(CustomDataTest, EntriesOfDestroyedObjectsDoNotPileUp) {
  for (int i = 0; i < 1000; ++i) {
    SceneObject* star = engine.CreateObject("Star");
    ObjectCustomDataExtend::SetCustomData(star, i);
    star->Destroy();
    Step();
  }
  SceneObject* kept = engine.CreateObject("kept");
  ObjectCustomDataExtend::SetCustomData(kept, 5);
  // Cleanup may lag behind, but without it the count would be 1001.
  EXPECT_LT(ObjectCustomDataExtend::entryCount(), 200u);
  EXPECT_EQ(ValueOf<int>(kept), 5);
}
