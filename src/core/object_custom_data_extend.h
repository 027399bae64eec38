#pragma once
#include <any>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

class Object;

// One value of any type attached to any scene object or component, without the object having a
// field for it (an overlay's fading flag, a star's per-frame step).
//
// Entries are keyed by the object's serial, never by its address: memory freed at the end of a
// frame is soon reused by a new tile or star, and that newcomer must not inherit the old value.
// An object that has been destroyed reads as having no entry.
class ObjectCustomDataExtend {
 public:
  // Replaces what was stored for `obj`; an empty `data` is kept as an empty value.
  static void SetCustomData(const Object* obj, std::any data);
  // The value stored for `obj`, or null when there is none (never set, cleared, or destroyed).
  // Valid until the next SetCustomData or ClearCustomData.
  static const std::any* GetCustomData(const Object* obj);
  static void ClearCustomData(const Object* obj);

  // Entries held, those of destroyed objects not yet dropped included.
  static std::size_t entryCount() { return ObjDatas.size(); }

 private:
  struct Entry {
    std::weak_ptr<void> life;
    std::any data;
  };
  static void DropDestroyed();

  static inline std::unordered_map<std::uint64_t, Entry> ObjDatas;
  // Entries of destroyed objects are dropped whenever the table has doubled since the last sweep,
  // so that tiles and stars made all game long do not pile up.
  static inline std::size_t sweepAt = 64;
};
