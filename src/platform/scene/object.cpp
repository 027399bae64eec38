#include "platform/scene/object.h"

namespace {
std::uint64_t nextSerial = 1;
// Every object shares this one token type; only the control block matters.
struct LifeToken {};
}  // namespace

Object::Object() : life_(std::make_shared<LifeToken>()), serial_(nextSerial++) {}
