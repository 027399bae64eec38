/*
 * Collects one entry per level and appends it to the report as a JSON line. LevelEnded fills in
 * the result and marks it pending; Flush writes it later, so that advertisements and revives
 * counted in between are included. Flush does nothing unless an entry is pending, so repeated
 * calls write no duplicates.
 */
#include "app/autoplay/level_report.h"

#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "battle/battle.h"
#include "battle/battle_data.h"
#include "battle/battle_hud.h"

LevelReport::LevelReport(std::string file, float skill, std::uint64_t seed)
    : file_(std::move(file)), skill_(skill), seed_(seed) {}

void LevelReport::Observe(float seconds) {
  if (!Battle::Instance) return;
  if (Battle::Instance != battle_) {
    Flush();  // the last level's panel closed into this battle in the same frame
    battle_ = Battle::Instance;
    entry_ = Entry{};
  }
  if (!Battle::Instance->isPause) entry_.seconds += seconds;
}

std::string LevelReport::ToJson(const Entry& e, float skill, std::uint64_t seed) {
  nlohmann::ordered_json line = {
      {"level", e.level},      {"difficulty", e.difficulty}, {"won", e.won},
      {"seconds", e.seconds},  {"score", e.score},           {"stars", e.stars},
      {"clear", e.clearItems}, {"frost", e.frostItems},      {"ads", e.adsWatched},
      {"revives", e.revives},  {"abandoned", e.abandoned},   {"skill", skill},
      {"seed", seed},
  };
  return line.dump();
}

LevelReport::~LevelReport() { Flush(); }

void LevelReport::LevelEnded(bool won) {
  entry_.level = BattleData::Level;
  entry_.difficulty = BattleData::Difficulty;
  entry_.won = won;
  // Kept outside the entry because a restart's new battle resets the entry in Observe.
  entry_.abandoned = abandoned_;
  abandoned_ = 0;
  if (Battle::battlePanel) {
    entry_.score = Battle::battlePanel->scoreNum;
    entry_.stars = Battle::battlePanel->starNum;
  }
  pending_ = true;
}

void LevelReport::Flush() {
  if (!pending_) return;
  pending_ = false;
  if (!file_.empty()) {
    std::ofstream out(file_, std::ios::app);
    out << ToJson(entry_, skill_, seed_) << '\n';
    if (!out) std::fprintf(stderr, "tilerise: --autoplay-report %s: cannot write\n", file_.c_str());
  }
  // Only the time survives: a loss at 40 s, then a revive in the same battle and 15 s more,
  // reports 55 s.
  const float seconds = entry_.seconds;
  entry_ = Entry{};
  entry_.seconds = seconds;
}
