/*
 * Filters events as they are posted, queues them, and tells the listeners during the input stage.
 * Live and replayed events share the same filter and queue; only live ones are dropped during a
 * replay.
 */
#include "platform/ui/app_events.h"

#include <algorithm>

AppEvents::AppEvents(Engine&) {}

void AppEvents::Post(Kind kind) {
  if (!replaying_) Take(kind);
}

void AppEvents::Take(Kind kind) {
  switch (kind) {
    case Kind::WentToBackground:
    case Kind::CameToForeground: {
      bool going = kind == Kind::WentToBackground;
      // The flag follows posting, not delivery, so inBackground() can change before the listeners
      // hear of it.
      if (inBackground_ == going) return;
      inBackground_ = going;
      break;
    }
    case Kind::QuitRequested:
      if (std::find(queued_.begin(), queued_.end(), kind) != queued_.end()) return;
      break;
    default: break;
  }
  queued_.push_back(kind);
  posted.Invoke(kind);
}

void AppEvents::RunStage(FrameStage stage) {
  if (stage != FrameStage::Input || queued_.empty()) return;
  // Listeners may post while this batch is walked; the swap sends those events to the other
  // vector, so the loop's iterators stay valid.
  delivering_.swap(queued_);
  for (Kind kind : delivering_) Deliver(kind);
  delivering_.clear();
}

void AppEvents::Deliver(Kind kind) {
  switch (kind) {
    case Kind::FocusGained: focusGained.Invoke(); break;
    case Kind::FocusLost: focusLost.Invoke(); break;
    case Kind::WentToBackground: wentToBackground.Invoke(); break;
    case Kind::CameToForeground: cameToForeground.Invoke(); break;
    case Kind::QuitRequested: quitRequested.Invoke(); break;
    case Kind::BackKey: backKeyPressed.Invoke(); break;
  }
}
