#pragma once
#include <cstdint>
#include <memory>

// The shared base of scene objects and components: a unique serial number and a lifetime that
// every Ref watches. Ending the lifetime empties all references at once.
class Object {
 public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  // Never reused within a run, unlike an address; side tables key on it.
  std::uint64_t serial() const { return serial_; }
  bool isAlive() const { return life_ != nullptr; }
  std::weak_ptr<void> watch() const { return life_; }

 protected:
  void EndLifetime() { life_.reset(); }

 private:
  std::shared_ptr<void> life_;
  std::uint64_t serial_;
};
