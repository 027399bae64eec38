#pragma once
#include <optional>

#include "data/user_data.h"
#include "data/user_data_manager.h"

// The player's music and sound switches, on a record of the test's own; the record that was
// there before comes back afterwards.
class PlayerSwitches {
 public:
  PlayerSwitches() : saved_(UserDataManager::instance.data) { UserDataManager::instance.data = UserData{}; }
  ~PlayerSwitches() { UserDataManager::instance.data = saved_; }
  PlayerSwitches(const PlayerSwitches&) = delete;
  PlayerSwitches& operator=(const PlayerSwitches&) = delete;

  void Set(bool musicOn, bool audioOn) {
    UserDataManager::instance.data->musicOn = musicOn;
    UserDataManager::instance.data->audioOn = audioOn;
  }

 private:
  std::optional<UserData> saved_;
};
