#pragma once
#include <any>
#include <map>
#include <optional>
#include <vector>

#include "core/callback.h"
#include "core/e_event_name.h"
#include "platform/base/listener_list.h"

// The event bus: a listener list per event name, run newest registration first; a handler is
// registered once per name however often it is given. A handler may remove itself, or others,
// or a whole name, while an event runs; a removed name's list goes once no event runs.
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
  using Pool = ListenerList<void(const std::any&), Handler>;
  void sweep();

  std::map<EEventName, Pool> _eventPools;
  std::vector<EEventName> dropped_;  // names removed whole while an event ran
  int executing_ = 0;
};
