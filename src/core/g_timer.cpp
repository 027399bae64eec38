/*
 * Runs callbacks in three groups on each Update: per-frame updates, then one-off delays, then
 * repeating ticks. Delays and ticks keep their times and counts in parallel lists, matched by
 * index. While a pass runs, removal only blanks an entry, and the lists are compacted once the
 * pass is over. Each group runs from its newest entry to its oldest, and an entry appended during
 * its own group's pass first gets its turn in the next Update.
 */
#include "core/g_timer.h"

#include "platform/scene/time.h"

GTimer GTimer::instance;

int GTimer::find(const std::vector<tickAction>& list, const tickAction& tick) {
  // Blanked entries are skipped, so a callback removed and added again within one pass gets a new
  // entry.
  for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i)
    if (list[i] && list[i] == tick) return i;
  return -1;
}

void GTimer::removeAt(std::vector<tickAction>& list, int index) {
  // Erasing now would shift entries under the running loop's index; a blank keeps every position,
  // and the parallel lists stay lined up.
  if (passDepth_ > 0) {
    list[index] = tickAction();  // blanked; swept after the pass
    blanked_ = true;
    return;
  }
  list.erase(list.begin() + index);
  if (&list == &_delayList) {
    _delayTimeList.erase(_delayTimeList.begin() + index);
  } else if (&list == &_tickList) {
    _tickTimeList.erase(_tickTimeList.begin() + index);
    _tickTimeDeltaList.erase(_tickTimeDeltaList.begin() + index);
    _tickCountList.erase(_tickCountList.begin() + index);
  }
}

void GTimer::addUpdate(const tickAction& tick) {
  if (find(updateList, tick) < 0) updateList.push_back(tick);
}

void GTimer::removeUpdate(const tickAction& tick) {
  int i = find(updateList, tick);
  if (i >= 0) removeAt(updateList, i);
}

void GTimer::addDelay(const tickAction& tick, float tickTime) {
  int i = find(_delayList, tick);
  if (i >= 0) {
    _delayTimeList[i] = tickTime;
    return;
  }
  _delayList.push_back(tick);
  _delayTimeList.push_back(tickTime);
}

void GTimer::removeDelay(const tickAction& tick) {
  int i = find(_delayList, tick);
  if (i >= 0) removeAt(_delayList, i);
}

// A count of -1 repeats until removed. Adding a callback that is already listed restarts its wait,
// interval and count instead of adding a second entry.
void GTimer::addTick(const tickAction& tick, float tickTime, int count) {
  int i = find(_tickList, tick);
  if (i >= 0) {
    _tickTimeList[i] = tickTime;
    _tickTimeDeltaList[i] = tickTime;
    _tickCountList[i] = count;
    return;
  }
  _tickList.push_back(tick);
  _tickTimeList.push_back(tickTime);
  _tickTimeDeltaList.push_back(tickTime);
  _tickCountList.push_back(count);
}

void GTimer::clear() {
  if (passDepth_ > 0) {
    for (auto* list : {&updateList, &_delayList, &_tickList})
      for (tickAction& t : *list) t = tickAction();
    blanked_ = true;
    return;
  }
  updateList.clear();
  _delayList.clear();
  _delayTimeList.clear();
  _tickList.clear();
  _tickTimeList.clear();
  _tickTimeDeltaList.clear();
  _tickCountList.clear();
}

// Compacts in place: keep never passes i, so no entry is overwritten before it has been read, and
// times and counts move with their callback.
void GTimer::sweep() {
  if (!blanked_ || passDepth_ > 0) return;
  blanked_ = false;
  std::erase_if(updateList, [](const tickAction& t) { return !t; });
  std::size_t keep = 0;
  for (std::size_t i = 0; i < _delayList.size(); ++i) {
    if (!_delayList[i]) continue;
    _delayList[keep] = std::move(_delayList[i]);
    _delayTimeList[keep++] = _delayTimeList[i];
  }
  _delayList.resize(keep);
  _delayTimeList.resize(keep);
  keep = 0;
  for (std::size_t i = 0; i < _tickList.size(); ++i) {
    if (!_tickList[i]) continue;
    _tickList[keep] = std::move(_tickList[i]);
    _tickTimeList[keep] = _tickTimeList[i];
    _tickTimeDeltaList[keep] = _tickTimeDeltaList[i];
    _tickCountList[keep++] = _tickCountList[i];
  }
  _tickList.resize(keep);
  _tickTimeList.resize(keep);
  _tickTimeDeltaList.resize(keep);
  _tickCountList.resize(keep);
}

void GTimer::runUpdates() {
  for (int i = static_cast<int>(updateList.size()) - 1; i >= 0; --i) {
    if (!updateList[i]) continue;
    tickAction call = updateList[i];  // the entry may be blanked while it runs
    call();
  }
}

void GTimer::runDelays(float delta) {
  for (int i = static_cast<int>(_delayList.size()) - 1; i >= 0; --i) {
    if (!_delayList[i]) continue;
    // A delay added by an update callback already loses this frame's delta here, as the delay pass
    // follows in the same Update.
    _delayTimeList[i] -= delta;
    if (_delayTimeList[i] > 0) continue;
    tickAction call = std::move(_delayList[i]);
    _delayList[i] = tickAction();  // removed before it runs, so it may add itself again
    blanked_ = true;
    call();
  }
}

void GTimer::runTicks(float delta) {
  for (int i = static_cast<int>(_tickList.size()) - 1; i >= 0; --i) {
    if (!_tickList[i]) continue;
    _tickTimeList[i] -= delta;
    if (_tickTimeList[i] > 0) continue;
    bool continues = _tickCountList[i] == -1;
    // With a count of 3 the calls leave 2, 1 and 0, and the third is the last. A count of 0 still
    // gives one call.
    if (!continues) continues = --_tickCountList[i] > 0;
    tickAction call = _tickList[i];
    if (continues) {
      // The full interval is restored and any overshoot dropped: with an interval of 1 and frames
      // of 0.4, the call comes at 1.2 and next at 2.4. This is done before the call, so that a
      // callback changing its own entry has the last word.
      _tickTimeList[i] = _tickTimeDeltaList[i];
    } else {
      _tickList[i] = tickAction();
      blanked_ = true;
    }
    call();
  }
}

void GTimer::Update() {
  // Each pass sweeps before the next so that it sees what the previous one added.
  ++passDepth_;
  runUpdates();
  --passDepth_;
  sweep();
  float delta = Time::deltaTime;
  ++passDepth_;
  runDelays(delta);
  --passDepth_;
  sweep();
  ++passDepth_;
  runTicks(delta);
  --passDepth_;
  sweep();
}
