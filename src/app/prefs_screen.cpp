/*
 * Binds stored preferences to a form that is drawn anew on each call. Load fills the fields from
 * the store, Draw lets the form change their values in place, and Save writes them back and loads
 * again. Each field keeps its last reading beside the edited value, and the two together decide
 * whether Save may overwrite a text that could not be read.
 */
#include "app/prefs_screen.h"

#include "core/gg_log.h"
#include "platform/system/preference_store.h"

namespace {

using Tone = ImmediateForm::Tone;

// Keeps a missing key apart from an empty text: PrefCheck takes the first silently, but Integer
// and Boolean report the second.
std::optional<std::string> StoredText(const PreferenceStore& store, std::string_view key) {
  if (!store.HasKey(key)) return std::nullopt;
  return store.GetString(key);
}

}  // namespace

PrefsScreen::PrefsScreen(PreferenceStore& store) : store_(store) { Load(); }

template <typename T>
void PrefsScreen::Read(Field<T>& field, PrefCheck::Reading<T> reading) {
  // Runs on every Load, so a bad text still in the store is logged again after each Save or
  // Revert.
  if (!reading.problem.empty()) GGLog::LogWarning(reading.problem);
  // The value is copied out before the reading is moved from.
  field.value = reading.value;
  field.stored = std::move(reading);
  field.edited = false;
}

void PrefsScreen::Load() {
  Read(progress_, PrefCheck::Integer(PROGRESS_KEY, StoredText(store_, PROGRESS_KEY), 0, MAX_PROGRESS));
  Read(isSoundMuted_, PrefCheck::Boolean(IS_SOUND_MUTED_KEY, StoredText(store_, IS_SOUND_MUTED_KEY)));
  Read(highscore_, PrefCheck::Integer(HIGHSCORE_KEY, StoredText(store_, HIGHSCORE_KEY), 0, MAX_HIGHSCORE));
  Read(playerName_, PrefCheck::Line(PLAYER_NAME_KEY, StoredText(store_, PLAYER_NAME_KEY), MAX_NAME_CHARACTERS));
}

template <typename T>
void PrefsScreen::DrawProblem(ImmediateForm& form, const Field<T>& field) {
  // Told until the text is replaced in the store, so the screen does not move as the player edits.
  if (field.stored.problem.empty()) return;
  form.Note(field.stored.problem + "\nThe stored text is kept until you save a new value.", Tone::Warning);
}

void PrefsScreen::Draw(ImmediateForm& form) {
  form.Heading("Preferences");
  // The flag is accumulated with |= because a later draw without a change must not clear an
  // earlier edit; only Read resets it.
  progress_.edited |= form.Slider(PROGRESS_KEY, progress_.value, 0, MAX_PROGRESS);
  DrawProblem(form, progress_);
  isSoundMuted_.edited |= form.Checkbox(IS_SOUND_MUTED_KEY, isSoundMuted_.value);
  DrawProblem(form, isSoundMuted_);
  highscore_.edited |= form.NumberInput(HIGHSCORE_KEY, highscore_.value, 0, MAX_HIGHSCORE, 10);
  DrawProblem(form, highscore_);
  playerName_.edited |= form.TextInput(PLAYER_NAME_KEY, playerName_.value, MAX_NAME_CHARACTERS);
  DrawProblem(form, playerName_);
  form.Separator();
  // The buttons come after the fields, so Save includes edits made in this same draw, and its
  // status shows at once below.
  if (form.Button("Save")) Save();
  form.SameLine();
  if (form.Button("Revert")) Revert();
  if (!status_.empty()) form.Note(status_, statusTone_);
}

template <typename T>
void PrefsScreen::Write(std::string_view key, const Field<T>& field, const std::string& text) {
  // Readable values are written even when unedited: a stored "1" becomes "true", and a missing key
  // gains its default.
  if (!field.keepsStored()) store_.SetString(key, text);
}

bool PrefsScreen::Save() {
  Write(PROGRESS_KEY, progress_, PrefCheck::IntegerText(progress_.value));
  Write(IS_SOUND_MUTED_KEY, isSoundMuted_, PrefCheck::BooleanText(isSoundMuted_.value));
  Write(HIGHSCORE_KEY, highscore_, PrefCheck::IntegerText(highscore_.value));
  Write(PLAYER_NAME_KEY, playerName_, playerName_.value);
  if (!store_.Save()) {
    // The changes stay on screen, so that the player can try again.
    status_ = "Could not save: the log says why.";
    statusTone_ = Tone::Warning;
    return false;
  }
  // Reading back clears the edited flags and drops the warnings of texts that were replaced.
  Load();
  status_ = "Saved.";
  statusTone_ = Tone::Good;
  return true;
}

void PrefsScreen::Revert() {
  Load();
  status_ = "Back to the stored values.";
  statusTone_ = Tone::Plain;
}
