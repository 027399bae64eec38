#pragma once
#include <string>

#include "core/callback.h"

// A store of the player's record. The online members are for an account server the game
// does not have; the local store does nothing in them.
class IEDBBase {
 public:
  virtual ~IEDBBase() = default;

  virtual void Logout() = 0;
  virtual void SetOnline(const std::string& jsonStr, const Callback<>& parseEndCall) = 0;
  virtual void UploadOnline() = 0;
  // Loads the record, then runs `refreshCall` (if set) before returning.
  virtual void Get(const Callback<>& refreshCall) = 0;
  virtual void Save(bool saveOnline) = 0;
};
