#pragma once
#include <string>
#include <string_view>
#include <vector>

class JsonFields;

// What one level plays like. The player's difficulty id picks the record; the level number shown
// never does.
class cfbt_levelDifficulty {
 public:
  // One entry of `targets`: above 0 the key is a placeholder that each battle maps to a picture
  // of its own; 0 or below it is the tile number itself (0: any tile).
  struct Target {
    int key = 0;
    int count = 0;
    bool operator==(const Target&) const = default;
  };

  int id = 0;
  int group = 0;          // 0: a fixed run, a win moves to id + 1; otherwise adaptive
  int tileTypeCount = 0;  // pictures in play, tile numbers 1 to this
  int columnCount = 0;
  int deltaRowMax = 0;  // rows over which a drawn tile's two partners may be spread
  float scrollRapidSpeed = 0;
  float scrollRapidTime = 0;
  float scrollSpeed = 0;
  std::string targets;  // "key,count|key,count..."
  int maxScore = 0;     // a full score bar; one star per third of it
  int specialType = 0;  // the generated special is tile number specialType + 100
  float startRate = 0;
  float addRate = 0;
  int attachType = 0;  // attachments hop every attachType selections; 0 or less never
  int attachCount = 0;

  // Throws std::runtime_error naming the field when the record is not playable.
  static cfbt_levelDifficulty Read(const JsonFields& in);
  // The entries of a targets text in order; throws std::runtime_error "targets: ..." when the
  // text is empty, an entry is not two decimal integers "key,count", or a key repeats.
  static std::vector<Target> ParseTargets(std::string_view text);

 private:
  void check() const;
};
