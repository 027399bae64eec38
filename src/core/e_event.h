#pragma once
#include <any>
#include <map>
#include <optional>
#include <vector>

#include "core/callback.h"
#include "core/e_event_name.h"

// The event bus: handlers per event name, run newest registration first. A handler may remove
// itself, or others, while the event runs; removed handlers are blanked and swept afterwards.
class EEvent {
 public:
  using Handler = Callback<const std::any&>;

  static EEvent instance;

  void Register(EEventName eventName, const Handler& func);
  // With no handler: forgets every handler of the name.
  void Remove(EEventName eventName, const std::optional<Handler>& func = std::nullopt);
  void Execute(EEventName eventName, const std::any& param = {});

  bool hasList(EEventName eventName) const { return _eventPools.count(eventName) > 0; }
  int handlerCount(EEventName eventName) const;

 private:
  void sweep();

  std::map<EEventName, std::vector<Handler>> _eventPools;
  std::vector<EEventName> dropped_;  // names removed whole while an event ran
  int executing_ = 0;
  bool blanked_ = false;
};
