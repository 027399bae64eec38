#include "app/autoplay/hand.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Contact {
  PointerEvent::Kind kind;
  float x;
  int frame;
  bool operator==(const Contact&) const = default;
};

// A hand that writes down the frame of every contact, at 60 frames a second.
struct Recorder {
  std::vector<Contact> contacts;
  int frame = 0;
  Hand hand{[this](const PointerEvent& e) { contacts.push_back({e.kind, e.position.x, frame}); }};
  void Frames(int n) {
    for (int i = 0; i < n; ++i, ++frame) hand.Advance(1.f / 60);
  }
};

TEST(HandTest, PressesWhereTheTargetIsWhenTheWaitIsOverAndLiftsAfterThePress) {
  Recorder r;
  float target = 10;
  r.hand.TapAfter(0.1f, [&]() -> std::optional<Vec2> { return Vec2{target, 0}; });
  r.Frames(3);
  target = 20;  // the board moves on while the player reaches for the tile
  r.Frames(10);
  using K = PointerEvent::Kind;
  // Down on the 6th frame (0.1 s), up three frames (0.05 s) later, where it went down.
  EXPECT_EQ(r.contacts, (std::vector<Contact>{{K::Down, 20, 5}, {K::Up, 20, 8}}));
  EXPECT_EQ(r.hand.taps(), 1);
  EXPECT_FALSE(r.hand.busy());
}

TEST(HandTest, AGoneTargetIsNotTappedAndANewPlanReplacesAWaitingOne) {
  Recorder r;
  r.hand.TapAfter(0.05f, [] { return std::optional<Vec2>(); });
  r.Frames(10);
  EXPECT_TRUE(r.contacts.empty());
  EXPECT_EQ(r.hand.missed(), 1);

  r.hand.TapAfter(0.5f, [] { return std::optional<Vec2>(Vec2{1, 0}); });
  r.hand.TapAfter(0.02f, [] { return std::optional<Vec2>(Vec2{2, 0}); });
  r.Frames(40);
  ASSERT_EQ(r.contacts.size(), 2u);
  EXPECT_EQ(r.contacts[0].x, 2);
}

TEST(HandTest, AFingerWhoseTargetGoesWhileItIsDownSlidesOffBeforeLifting) {
  Recorder r;
  bool there = true;
  r.hand.TapAfter(0, [&]() -> std::optional<Vec2> {
    if (!there) return std::nullopt;
    return Vec2{5, 0};
  });
  r.Frames(1);
  there = false;  // a panel opens over the tile under the finger
  r.Frames(5);
  ASSERT_EQ(r.contacts.size(), 3u);
  EXPECT_EQ(r.contacts[0].kind, PointerEvent::Kind::Down);
  EXPECT_EQ(r.contacts[0].x, 5);
  EXPECT_EQ(r.contacts[1].kind, PointerEvent::Kind::Move);
  EXPECT_EQ(r.contacts[2].kind, PointerEvent::Kind::Up);
  EXPECT_LT(r.contacts[2].x, -1000);  // off the screen: whatever came up under it takes no click
}

TEST(HandTest, ThePlayerLooksAgainOnlyAFrameAfterLifting) {
  Recorder r;
  r.hand.TapAfter(0, [] { return std::optional<Vec2>(Vec2{1, 0}); });
  r.Frames(4);  // down, the press, up
  ASSERT_EQ(r.contacts.size(), 2u);
  EXPECT_TRUE(r.hand.busy());  // the up is told to the game at the next frame's input
  r.Frames(2);
  EXPECT_FALSE(r.hand.busy());
}

}  // namespace
