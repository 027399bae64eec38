#pragma once

// The rows of the language table that the game's code fills in itself; every other row is
// named by the LangTag that shows it in a template.
struct LangId {
  static constexpr int Level = 103;     // "Level {0}": the start panel and the end panel
  static constexpr int Score = 302;     // "SCORE: {0}": the end panel
  static constexpr int FreeItem = 403;  // the prompt that offers an item for an advertisement
};
