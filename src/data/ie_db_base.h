#pragma once
#include "core/callback.h"

// A store of the player's record.
class IEDBBase {
 public:
  virtual ~IEDBBase() = default;

  // Loads the record, then runs `refreshCall` (if set) before returning.
  virtual void Get(const Callback<>& refreshCall) = 0;
  virtual void Save(bool saveOnline) = 0;
};
