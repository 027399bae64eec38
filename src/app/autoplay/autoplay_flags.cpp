/*
 * Binds the command-line flags to the fields of an AutoplayOptions, which the parser fills later,
 * when it parses. The options are held by reference, so they must outlive that parse. A flag that
 * is not given leaves its field at the default.
 */
#include "app/autoplay/autoplay_flags.h"

#include <CLI/CLI.hpp>

#include "app/autoplay/autoplay_options.h"
#include "app/autoplay/skill_profile.h"

void AutoplayFlags::AddTo(CLI::App& app, AutoplayOptions& options) {
  app.add_flag("--autoplay", options.on, "The automatic player plays, tapping as a person does");
  // A CLI11 validator returns an empty string to accept a value and a message to refuse it.
  CLI::Validator skill(
      [](std::string& text) -> std::string {
        return SkillProfile::Parse(text) ? "" : "a number from 0 to 1, or novice, casual, skilled or expert";
      },
      "SKILL");
  // The result is dereferenced without a test because the check attached below has already refused
  // text that Parse cannot read.
  app.add_option_function<std::string>(
         "--skill", [&options](const std::string& text) { options.skill = *SkillProfile::Parse(text); },
         "The automatic player's skill: 0 (slow, often wrong) to 1, or novice, casual, skilled, expert")
      ->check(skill);
  // IsMember lets through just the two words, so anything other than "accept" here is "decline".
  app.add_option_function<std::string>(
         "--autoplay-ads", [&options](const std::string& answer) { options.acceptAds = answer == "accept"; },
         "Whether the automatic player watches the advertisements offered (default accept)")
      ->check(CLI::IsMember({"accept", "decline"}));
  app.add_option("--autoplay-levels", options.levels, "The automatic player stops after N levels have ended")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--autoplay-report", options.reportFile, "Appends one JSON line per level ended to this file");
  // Only this input file must already exist; the two outputs below carry no such check.
  app.add_option("--balance-results", options.balanceResults,
                 "Summarises the automatic player's JSON lines from many runs (no game is played)")
      ->check(CLI::ExistingFile);
  app.add_option("--balance-table", options.balanceTable, "Writes the summary as Markdown tables to this file");
  app.add_option("--balance-chart", options.balanceChart, "Draws the summary's chart to this PNG file");
}
