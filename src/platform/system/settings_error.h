#pragma once
#include <stdexcept>

// A settings file that cannot be used; what() is one line naming the file and the field.
class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
