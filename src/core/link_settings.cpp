/*
 * Turns the shipped links file into two addresses with a checked scheme. LoadShipped finds the
 * file and lets SettingsReader load it as a LinkSettings; Parse reads both fields through
 * WebAddress, which throws on the first bad one.
 */
#include "core/link_settings.h"

#include <filesystem>

#include <fmt/format.h>

#include "platform/resources/resources.h"
#include "platform/system/log.h"
#include "platform/system/settings_reader.h"

namespace {
constexpr const char* kSettings = "Settings/links";

// An address the browser will be handed: http or https, nothing else.
std::string WebAddress(SettingsReader& r, const std::string& field, const std::string& fileName) {
  std::string url = r.Secret(field);
  const bool web = url.starts_with("https://") || url.starts_with("http://");
  if (!web) throw SettingsError(fmt::format("{}: {}: expected an http or https address", fileName, field));
  return url;
}
}  // namespace

LinkSettings LinkSettings::Parse(std::string_view text, const std::string& fileName) {
  SettingsReader r(text, fileName);
  LinkSettings s;
  s.privacyUrl = WebAddress(r, "privacyUrl", fileName);
  s.termsOfUseUrl = WebAddress(r, "termsOfUseUrl", fileName);
  r.RejectUnknownFields();
  return s;
}

std::optional<LinkSettings> LinkSettings::LoadShipped() {
  std::optional<std::filesystem::path> file = Resources::instance().Resolve(kSettings, {".json"});
  if (!file) {
    Log::Error(fmt::format("{}.json: missing; no web page can be opened", kSettings));
    return std::nullopt;
  }
  return SettingsReader::Load<LinkSettings>(file->string());
}
