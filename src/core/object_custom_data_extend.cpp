/*
 * Keeps a shared table from object serial to a value and a weak watch on the object's life.
 * Setting a value also triggers the occasional sweep.
 */
#include "core/object_custom_data_extend.h"

#include <algorithm>

#include "platform/scene/object.h"

void ObjectCustomDataExtend::SetCustomData(const Object* obj, std::any data) {
  if (!obj || !obj->isAlive()) return;
  // Sweeps before the new entry is made, so no reference into the table is held while entries are
  // erased.
  if (ObjDatas.size() >= sweepAt) DropDestroyed();
  Entry& entry = ObjDatas[obj->serial()];
  entry.life = obj->watch();
  entry.data = std::move(data);
}

const std::any* ObjectCustomDataExtend::GetCustomData(const Object* obj) {
  if (!obj || !obj->isAlive()) return nullptr;
  auto found = ObjDatas.find(obj->serial());
  return found == ObjDatas.end() ? nullptr : &found->second.data;
}

void ObjectCustomDataExtend::ClearCustomData(const Object* obj) {
  if (obj) ObjDatas.erase(obj->serial());
}

void ObjectCustomDataExtend::DropDestroyed() {
  std::erase_if(ObjDatas, [](const auto& item) { return item.second.life.expired(); });
  // With 10 survivors the next sweep comes at 64 entries, with 100 at 200.
  sweepAt = std::max<std::size_t>(64, ObjDatas.size() * 2);
}
