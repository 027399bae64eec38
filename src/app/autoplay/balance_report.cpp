#include "app/autoplay/balance_report.h"

#include <cstdio>
#include <exception>

#include "app/autoplay/autoplay_options.h"
#include "app/autoplay/balance_chart.h"
#include "app/autoplay/balance_summary.h"
#include "app/autoplay/balance_table.h"
#include "data/data_cfg.h"
#include "platform/app/application.h"
#include "platform/scene/engine.h"
#include "platform/system/log.h"

int BalanceReport::Run(Application& app, const AutoplayOptions& options) {
  std::optional<BalanceSummary> summary = BalanceSummary::Load(options.balanceResults);
  if (!summary) return 2;
  // The tables say they are loading on the engine log, which the game switches off as it starts.
  Log::enabled = false;
  try {
    DataCfg::instance.init();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 2;
  }
  const auto& records = DataCfg::instance.cfbt_levelDifficultyDic;
  int exitCode = 0;
  if (!options.balanceTable.empty() &&
      !BalanceTable::Write(options.balanceTable, BalanceTable::Markdown(*summary, records)))
    exitCode = 2;
  if (!options.balanceChart.empty()) {
    BalanceChart::Build(app.engine(), *summary, records);
    // The first frame lays the chart out; the second draws it settled.
    app.engine().Frame(1.f / 60);
    app.engine().Frame(1.f / 60);
    if (!app.SaveScreenshot(options.balanceChart)) exitCode = 2;
  }
  return exitCode;
}
