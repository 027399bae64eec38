#pragma once
#include <stdexcept>

// A shipped tuning table the game cannot play with. what() is one line naming the table, the
// record and the field; start-up shows it to the player and stops.
class ConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
