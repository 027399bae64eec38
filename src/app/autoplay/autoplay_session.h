#pragma once
#include "app/autoplay/autoplay_options.h"
#include "platform/app/app_options.h"

class Application;
class Autoplayer;

// Puts the automatic player into a running game: before the window opens it settles the frame
// step of a headless run (as fast as the machine allows, in steps of a sixtieth of a second) and
// the window of the balance chart, and once the game is connected it adds the player, kept
// across scenes, whose finger posts to the window's own pointer sink.
class AutoplaySession {
 public:
  static constexpr float kHeadlessStep = 1.f / 60;

  static void Prepare(AppOptions& app, const AutoplayOptions& autoplay);
  // Null when the automatic player was not asked for.
  static Autoplayer* Start(Application& app, const AutoplayOptions& autoplay);
};
