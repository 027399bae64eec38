#pragma once
#include <string>

// How the automatic player was asked to play, from the command line (--autoplay and the flags
// that go with it), and what the balance report asks of the binary.
struct AutoplayOptions {
  bool on = false;
  // 0 (a beginner: slow, often wrong) to 1 (an expert); --skill takes a number or a name.
  float skill = 0.7f;
  // Whether the player watches the advertisements the game offers (free items, doubled gold, a
  // revive) or declines them.
  bool acceptAds = true;
  // Stop after this many levels have ended, won or lost; 0 plays on until the window closes.
  int levels = 0;
  // One JSON line per level ended, for the balance report; empty writes none.
  std::string reportFile;

  // The balance report's summary: the JSON lines of many runs in, a Markdown table and a chart
  // drawn by the game's renderer out. No game is played then.
  std::string balanceResults;
  std::string balanceTable;
  std::string balanceChart;
};
