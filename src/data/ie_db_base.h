#pragma once
#include "core/callback.h"

// A store of the player's record. Logout is for an account server the game does not have; the
// local store does nothing in it.
class IEDBBase {
 public:
  virtual ~IEDBBase() = default;

  virtual void Logout() = 0;
  // Loads the record, then runs `refreshCall` (if set) before returning.
  virtual void Get(const Callback<>& refreshCall) = 0;
  virtual void Save(bool saveOnline) = 0;
};
