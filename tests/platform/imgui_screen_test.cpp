#include "platform/app/imgui_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <SDL2/SDL.h>

#include "headless_window.h"
#include "platform/app/application.h"
#include "platform/scene/engine.h"
#include "platform/ui/renderer.h"

namespace {

// A hidden window drawn in software with a screen of one heading and one button that counts its
// presses.
class ImGuiScreenTest : public testing::Test {
 protected:
  static constexpr int kWidth = 300, kHeight = 400;

  void SetUp() override {
    app = MakeHeadlessApp(kWidth, kHeight);
    ASSERT_TRUE(app->Open());
    screen = std::make_unique<ImGuiScreen>(*app, [this](ImmediateForm& form) {
      form.Heading("Title");
      if (form.Button("Go")) ++presses;
    });
    Frames(2);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) app->Step(1.f / 60);
  }

  void PostFinger(SDL_EventType type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 1;
    e.tfinger.x = x / float(kWidth);
    e.tfinger.y = y / float(kHeight);
    SDL_PushEvent(&e);
  }

  int presses = 0;
  std::unique_ptr<Application> app;
  std::unique_ptr<ImGuiScreen> screen;
};

TEST_F(ImGuiScreenTest, APostedTapPressesAButtonOnceOnItsRelease) {
  ASSERT_TRUE(screen->PostTap("Go"));
  Frames(1);
  EXPECT_EQ(presses, 0);
  Frames(5);
  EXPECT_EQ(presses, 1);
  EXPECT_FALSE(screen->PostTap("Stop"));
}

TEST_F(ImGuiScreenTest, AFingerPressesAButtonAsTheMouseDoes) {
  std::optional<Rect> button = screen->widgetRect("Go");
  ASSERT_TRUE(button);
  // Away from every widget first, then on the button.
  for (Vec2 at : {Vec2{kWidth / 2.f, kHeight - 10.f}, button->center()}) {
    PostFinger(SDL_FINGERDOWN, at.x, at.y);
    Frames(2);
    PostFinger(SDL_FINGERUP, at.x, at.y);
    Frames(2);
    EXPECT_EQ(presses, at == button->center() ? 1 : 0);
  }
}

TEST_F(ImGuiScreenTest, WhatItDrawsIsInTheFrameReadBack) {
  Renderer::Pixels frame = app->engine().service<Renderer>().ReadPixels();
  ASSERT_EQ(frame.width, kWidth);
  // Lit text at the top (the heading and the button's label), nothing at the bottom.
  auto litRows = [&frame](int fromTop, int toTop) {
    int lit = 0;
    for (int y = fromTop; y < toTop; ++y)
      for (int x = 0; x < frame.width; ++x) {
        Color c = frame.at(x, kHeight - 1 - y);
        lit += c.r + c.g + c.b > 1.5f;
      }
    return lit;
  };
  EXPECT_GT(litRows(0, 100), 50);
  EXPECT_EQ(litRows(200, kHeight), 0);
}

}  // namespace
