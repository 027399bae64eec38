#pragma once
#include <vector>

#include "core/callback.h"

// The frame timer: every-frame updates, one-shot delays and repeating ticks, run by Update().
// One global instance is pumped by the application object; each battle owns one more, pumped
// only while the battle is not paused, so pausing freezes everything scheduled on it.
//
// Each pass walks its list newest first over the entries present when it began. Entries removed
// while a pass runs are blanked and swept out after it, so indices stay put and nothing runs
// twice or is skipped; entries added during a pass wait for the next one.
class GTimer {
 public:
  using tickAction = Callback<>;

  static GTimer instance;

  std::vector<tickAction> updateList;

  void addUpdate(const tickAction& tick);
  void removeUpdate(const tickAction& tick);
  // An equal pending delay restarts with the new time, keeping its place.
  void addDelay(const tickAction& tick, float tickTime);
  void removeDelay(const tickAction& tick);
  // count: -1 endless, N >= 1 fires N times, anything else fires once.
  void addTick(const tickAction& tick, float tickTime, int count);
  void clear();
  void Update();

  bool hasUpdate(const tickAction& tick) const { return find(updateList, tick) >= 0; }
  bool hasTick(const tickAction& tick) const { return find(_tickList, tick) >= 0; }

 private:
  static int find(const std::vector<tickAction>& list, const tickAction& tick);
  void removeAt(std::vector<tickAction>& list, int index);
  void sweep();
  void runUpdates();
  void runDelays(float delta);
  void runTicks(float delta);

  std::vector<tickAction> _delayList;
  std::vector<float> _delayTimeList;
  std::vector<tickAction> _tickList;
  std::vector<float> _tickTimeList;
  std::vector<float> _tickTimeDeltaList;
  std::vector<int> _tickCountList;
  int passDepth_ = 0;
  bool blanked_ = false;
};
