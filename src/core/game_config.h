#pragma once
#include <string>

// Build flags and the version text. Nothing in the game branches on them; they say what kind of
// build this is for whoever reads them while debugging.
class GameConfig {
 public:
  static inline const std::string& Version() {
    static const std::string version = ReadVersion();
    return version;
  }
  static inline bool IsEditor = false;
  static inline bool IsAndroid = true;
  static inline bool IsIos = false;
  static inline GameConfig* instance = nullptr;

  bool CanUseChinese = false;

 private:
  static std::string ReadVersion();
};
