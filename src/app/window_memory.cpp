/*
 * Carries the window's size between runs. Recall reads the preference file directly and puts a
 * usable size into the options, while Keep writes through the preference store. Both judge by
 * WindowSize::Parse, so a size Recall would refuse is not stored.
 */
#include "app/window_memory.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

#include "platform/app/app_options.h"
#include "platform/app/window_size.h"
#include "platform/system/json_text.h"
#include "platform/system/preference_store.h"

namespace {
// Larger than any preference file the game writes: such a file is not looked into here.
constexpr std::uintmax_t kMaxFileBytes = 8u << 20;

// A missing, oversized or non-JSON file gives nothing, as does an absent key, so Recall stays
// silent on these.
std::optional<nlohmann::json> StoredValue(const std::string& file) {
  std::error_code error;
  const std::uintmax_t bytes = std::filesystem::file_size(file, error);
  if (error || bytes > kMaxFileBytes) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  try {
    nlohmann::json values = JsonText::Parse(text.str(), file);
    // On this non-const object, operator[] would insert a null for an absent key, which Recall
    // would then report as a bad size.
    if (!values.is_object() || !values.contains(WindowMemory::kKey)) return std::nullopt;
    return values[WindowMemory::kKey];
  } catch (const JsonTextError&) {
    return std::nullopt;
  }
}
}  // namespace

void WindowMemory::Recall(const std::string& file, AppOptions& options, std::ostream& errors) {
  if (options.windowSizeGiven || options.headless) return;
  std::optional<nlohmann::json> stored = StoredValue(file);
  if (!stored) return;
  std::string problem = "expected a text WIDTHxHEIGHT";
  std::optional<WindowSize> size =
      stored->is_string() ? WindowSize::Parse(stored->get<std::string>(), problem) : std::nullopt;
  if (!size) {
    errors << "tilerise: " << file << ": " << kKey << ": " << JsonText::Quote(*stored) << ": " << problem
           << "; the window opens at its usual size\n";
    return;
  }
  options.windowWidth = size->width;
  options.windowHeight = size->height;
  options.windowSizeGiven = true;
}

void WindowMemory::Keep(PreferenceStore& store, int width, int height) {
  const std::string text = WindowSize{width, height}.ToText();
  std::string error;
  // A refused size leaves the earlier stored one in place.
  if (WindowSize::Parse(text, error)) store.SetString(kKey, text);
}
