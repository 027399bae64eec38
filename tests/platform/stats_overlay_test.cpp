// F3 in a window: the frame figures over the scene in the top-left corner, and gone again.
#include <SDL2/SDL.h>

#include "headless_window.h"
#include "platform/app/frame_stats.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace {

class StatsOverlayTest : public HeadlessWindow {
 protected:
  void PressF3() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = SDLK_F3;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  // The share of the corner the figures' box covers that is dark, over a white scene.
  static float DarkShareOfTheCorner(const Renderer::Pixels& p) {
    int dark = 0, all = 0;
    for (int x = 3; x < 50; ++x)
      for (int y = kHeight - 30; y < kHeight - 3; ++y, ++all) dark += p.at(x, y).r < 0.5f;
    return static_cast<float>(dark) / static_cast<float>(all);
  }
};

TEST_F(StatsOverlayTest, F3ShowsTheFiguresOverTheSceneAndHidesThemAgain) {
  Box(0, 0, kWidth, kHeight)->AddComponent<Image>();
  EXPECT_EQ(DarkShareOfTheCorner(Draw()), 0);
  EXPECT_EQ(app->stats(), nullptr) << "nothing is measured before it is asked for";

  PressF3();
  Renderer::Pixels shown = Draw(2);
  EXPECT_GT(DarkShareOfTheCorner(shown), 0.5f);
  ASSERT_NE(app->stats(), nullptr);
  SceneObject* figures = engine().FindInScene("Figures");
  ASSERT_NE(figures, nullptr);
  EXPECT_NE(figures->GetComponent<Text>()->text.find("frames run: "), std::string::npos);

  PressF3();
  EXPECT_EQ(DarkShareOfTheCorner(Draw()), 0);
  EXPECT_EQ(engine().FindInScene("Figures"), nullptr);
}

}  // namespace
