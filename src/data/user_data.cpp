/*
 * Converts the player's record to and from its stored JSON text. Both directions spell the key
 * names out separately, so a new or renamed field must be changed in ToJson and FromJson alike, or
 * its value is lost between runs.
 */
#include "data/user_data.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "data/json_fields.h"
#include "platform/system/json_text.h"

std::string UserData::ToJson() const {
  // The ordered type keeps the keys as inserted; the plain one would sort them by name and put
  // audioOn first.
  nlohmann::ordered_json json;
  json["gold"] = gold;
  json["itemClear"] = itemClear;
  json["itemTimeSlow"] = itemTimeSlow;
  json["musicOn"] = musicOn;
  json["audioOn"] = audioOn;
  json["daysSign"] = daysSign;
  json["daysNewTime"] = daysNewTime;
  json["levelNow"] = levelNow;
  json["levelDifficulty"] = levelDifficulty;
  return json.dump();
}

UserData UserData::FromJson(std::string_view text) {
  nlohmann::json json;
  try {
    json = JsonFields::Parse(text, KEY);
  } catch (const JsonTextError& e) {
    throw std::runtime_error(e.reason());  // the caller names the key and where it is stored
  }
  if (!json.is_object()) throw std::runtime_error("expected an object, got " + JsonFields::Describe(json));
  // unread is never asked here, which is why unknown keys pass without an error.
  const JsonFields in(json);
  UserData r;
  in.read("gold", r.gold);
  in.read("itemClear", r.itemClear);
  in.read("itemTimeSlow", r.itemTimeSlow);
  in.read("musicOn", r.musicOn);
  in.read("audioOn", r.audioOn);
  in.read("daysSign", r.daysSign);
  in.read("daysNewTime", r.daysNewTime);
  in.read("levelNow", r.levelNow);
  in.read("levelDifficulty", r.levelDifficulty);
  return r;
}
