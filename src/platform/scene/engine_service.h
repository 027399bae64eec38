#pragma once

// The stages of one frame, in the order they run.
enum class FrameStage { Input, Physics, Tweens, Animation, Layout, Draw };

// A subsystem that the engine owns and runs at fixed stages of the frame (input, physics,
// tweens, animation, layout, drawing). Made on first use through Engine::service<T>().
class EngineService {
 public:
  virtual ~EngineService() = default;
  virtual void RunStage(FrameStage stage) = 0;
  // Called at the end of every frame, after destroyed objects are freed.
  virtual void EndFrame() {}
};
