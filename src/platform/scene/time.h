#pragma once

// Frame time, as game code reads it: Time::deltaTime is the game time of the running frame in
// seconds, clamped to maximumDeltaTime so that a stall does not teleport anything.
struct Time {
  static inline float deltaTime = 0;
  static inline float unscaledDeltaTime = 0;
  static inline double time = 0;
  static inline int frameCount = 0;
  static inline float maximumDeltaTime = 1.f / 3.f;
};
