#pragma once
#include <string>
#include <string_view>

#include "app/pref_check.h"
#include "platform/app/immediate_form.h"

class PreferenceStore;

// A sample screen of four of the player's preferences: it shows what the preference store holds
// under Progress, IsSoundMuted, Highscore and PlayerName, lets the player change it, and writes
// it back on Save. A stored text of the wrong kind is told on the screen, naming its key, and is
// left as it is in the store until the player saves a value of their own for it.
class PrefsScreen {
 public:
  static constexpr std::string_view PROGRESS_KEY = "Progress";
  static constexpr std::string_view IS_SOUND_MUTED_KEY = "IsSoundMuted";
  static constexpr std::string_view HIGHSCORE_KEY = "Highscore";
  static constexpr std::string_view PLAYER_NAME_KEY = "PlayerName";
  static constexpr int MAX_PROGRESS = 100;  // per cent of the levels played through
  static constexpr int MAX_HIGHSCORE = 2147483647;
  static constexpr int MAX_NAME_CHARACTERS = 20;

  // Reads the values from `store`, which must outlive the screen.
  explicit PrefsScreen(PreferenceStore& store);

  // Draws the screen; what the player changes or presses takes effect at once.
  void Draw(ImmediateForm& form);
  // Stores every value but a text of the wrong kind that the player has not replaced, then has
  // the store keep them. False when the store could not.
  bool Save();
  // Reads the values from the store again, dropping the changes not saved.
  void Revert();

 private:
  template <typename T>
  struct Field {
    PrefCheck::Reading<T> stored;
    T value{};
    bool edited = false;
    // Until the player gives a value of their own, a text of the wrong kind stays in the store.
    bool keepsStored() const { return !edited && !stored.problem.empty(); }
  };

  void Load();
  template <typename T>
  void Read(Field<T>& field, PrefCheck::Reading<T> reading);
  template <typename T>
  void DrawProblem(ImmediateForm& form, const Field<T>& field);
  template <typename T>
  void Write(std::string_view key, const Field<T>& field, const std::string& text);

  PreferenceStore& store_;
  Field<int> progress_;
  Field<bool> isSoundMuted_;
  Field<int> highscore_;
  Field<std::string> playerName_;
  std::string status_;  // what the last Save or Revert did
  ImmediateForm::Tone statusTone_ = ImmediateForm::Tone::Plain;
};
