#pragma once

class Application;
struct AutoplayOptions;

// The binary's summary mode for the balance report: reads the automatic player's results of
// many runs, writes the Markdown tables and draws the chart with the game's renderer, then
// stops. tools/balance_report plays the runs and calls it.
class BalanceReport {
 public:
  // The exit code: 0, or 2 when the results or the tables cannot be read or an output written.
  static int Run(Application& app, const AutoplayOptions& options);
};
