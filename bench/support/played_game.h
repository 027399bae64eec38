#pragma once
#include <filesystem>
#include <memory>

class Application;
class Autoplayer;
class GameServices;

// The game as main() wires it (the player's files, the local ad network, the event log) on a
// hidden window of its own size, headless on a fixed step of 1/60 s with seed 12, in a scratch
// data directory that holds a record in the adaptive range (difficulty 14, 100 gold). With the
// automatic player (skill 0.8, declining advertisements) it taps play and goes from level to
// level; without it the start panel stays up.
class PlayedGame {
 public:
  static constexpr float kStep = 1.f / 60;
  struct Options {
    bool drawing = true;
    int width = 450, height = 800;
    bool player = true;
  };

  explicit PlayedGame(const Options& options);
  ~PlayedGame();
  PlayedGame(const PlayedGame&) = delete;
  PlayedGame& operator=(const PlayedGame&) = delete;

  void Frame();
  // Runs frames until a level is in play and past its opening; false if none came.
  bool PlayUntilALevel();

  std::unique_ptr<Application> app;
  Autoplayer* player = nullptr;

 private:
  std::filesystem::path data_;
  std::unique_ptr<GameServices> services_;
};
