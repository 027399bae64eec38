/*
 * Builds a SkeletonData from JSON text and stops at the first fault. Read takes the parts in list
 * order, sorts them for drawing and only then reads the animations, whose timelines look their
 * parts up by name. Values travel with the JSON path they were found at; the helpers throw that
 * path with a message, and Read makes one error line of it. The result grows in made_, while
 * lastKey_ and lastKeyPath_ carry the latest key from ReadKeys to ReadAnimation.
 */
#include "platform/resources/skeleton_reader.h"

#include <algorithm>
#include <initializer_list>
#include <numeric>
#include <optional>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/render/sprite.h"
#include "platform/resources/resources.h"
#include "platform/scene/component_fields.h"
#include "platform/system/json_text.h"

using nlohmann::json;

namespace {
// Thrown by the helpers below; Read() puts the file in front and makes it a SkeletonError.
struct BadValue {
  std::string path, message;
};

[[noreturn]] void Fail(const std::string& path, const std::string& message) { throw BadValue{path, message}; }

std::string Member(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }
std::string Element(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }

// Null means the key is absent. A key written as JSON null gives a pointer to that null, so
// "sprite": null reaches ReadSprite while "size": null fails as a wrong type.
const json* Find(const json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

void ExpectObject(const json& v, const std::string& path) {
  if (!v.is_object()) Fail(path, "expected an object, got " + JsonTypeName(v));
}

// Unknown fields are mistakes: a misspelt "rotaton" would otherwise be ignored quietly.
void CheckFields(const json& v, const std::string& path, std::initializer_list<std::string_view> known) {
  // Has to come first: items() would also run over a list or a plain value, with keys that nobody
  // wrote.
  ExpectObject(v, path);
  for (const auto& [key, value] : v.items())
    if (std::find(known.begin(), known.end(), key) == known.end()) Fail(Member(path, key), "unknown field");
}

float ReadNumber(const json& v, const std::string& path) {
  if (!v.is_number()) Fail(path, "expected a number, got " + JsonTypeName(v));
  // Narrowed to float here, so later comparisons see the rounded value: 1.00000001 reads as 1.
  return v.get<float>();
}

float ReadAlpha(const json& v, const std::string& path) {
  float a = ReadNumber(v, path);
  if (a < 0 || a > 1) Fail(path, "expected a number from 0 to 1, got " + JsonTypeName(v));
  return a;
}

Vec2 ReadVec2(const json& v, const std::string& path) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
    Fail(path, "expected a list of 2 numbers, got " + JsonTypeName(v));
  return {v[0].get<float>(), v[1].get<float>()};
}

// A scale is one number for both axes or [x, y].
Vec2 ReadScale(const json& v, const std::string& path) {
  if (v.is_number()) return {v.get<float>(), v.get<float>()};
  if (!v.is_array()) Fail(path, "expected a number or a list of 2 numbers, got " + JsonTypeName(v));
  return ReadVec2(v, path);
}

std::string ReadText(const json& v, const std::string& path) {
  if (!v.is_string()) Fail(path, "expected a text, got " + JsonTypeName(v));
  return v.get<std::string>();
}

SkeletonData::Curve ReadCurve(const json& v, const std::string& path) {
  std::string name = v.is_string() ? v.get<std::string>() : "";
  // A step is a flag beside the ease, not an Ease of its own, so it is picked out before
  // EaseFromName is asked.
  if (name == "step") return {Ease::Linear, true};
  std::optional<Ease> ease = EaseFromName(name);
  if (!ease)
    Fail(path,
         "expected \"linear\", \"step\", \"inQuad\", \"outQuad\", \"inOutQuad\", \"outCubic\" or \"outBack\", got " +
             JsonTypeName(v));
  return {*ease, false};
}

}  // namespace

SkeletonReader::SkeletonReader(Resources& resources, std::string file)
    : resources_(resources), file_(std::move(file)) {}

std::shared_ptr<const SkeletonData> SkeletonReader::Read(std::string_view text) {
  json root;
  try {
    root = JsonText::Parse(text, file_);
  } catch (const JsonTextError& e) {
    throw SkeletonError(e.what());
  }
  made_ = std::make_shared<SkeletonData>();
  made_->fileName_ = file_;
  try {
    CheckFields(root, "", {"parts", "animations"});
    const json* parts = Find(root, "parts");
    if (!parts) Fail("parts", "missing: a skeleton needs at least one part");
    if (!parts->is_array()) Fail("parts", "expected a list of parts, got " + JsonTypeName(*parts));
    if (parts->empty()) Fail("parts", "expected at least one part, got none");
    for (std::size_t i = 0; i < parts->size(); ++i) ReadPart((*parts)[i], Element("parts", i));
    SortDrawOrder();
    // Optional. items() goes through the names in sorted order, so animations_ need not follow the
    // file.
    if (const json* animations = Find(root, "animations")) {
      ExpectObject(*animations, "animations");
      for (const auto& [name, value] : animations->items()) ReadAnimation(name, value, Member("animations", name));
    }
  } catch (const BadValue& bad) {
    throw SkeletonError(file_ + ": " + JsonText::Printable((bad.path.empty() ? "" : bad.path + ": ") + bad.message));
  }
  // Moved out, so the reader keeps no writable pointer to the finished skeleton.
  return std::move(made_);
}

const Sprite* SkeletonReader::ReadSprite(const json& v, const std::string& path) {
  // An explicit null is a valid value: a part that draws nothing, or a key that hides the part.
  if (v.is_null()) return nullptr;
  std::string name = ReadText(v, path);
  std::string refusal;
  std::shared_ptr<Sprite> sprite = name.empty() ? nullptr : resources_.FindSprite(name, refusal);
  if (!sprite) Fail(path, refusal.empty() ? "no sprite \"" + name + "\"" : refusal);
  std::vector<std::shared_ptr<Sprite>>& owned = made_->sprites_;
  // Parts and keys hold bare pointers, so the skeleton itself must own each sprite they name. A
  // sprite already in the list is not added again.
  if (std::find(owned.begin(), owned.end(), sprite) == owned.end()) owned.push_back(sprite);
  return sprite.get();
}

// Appends the part only after all its checks. Until then it is not in parts_, so FindPart sees
// just the earlier parts: one that names itself or a later part as its parent is refused, which
// also rules out cycles.
void SkeletonReader::ReadPart(const json& v, const std::string& path) {
  CheckFields(v, path,
              {"name", "parent", "sprite", "size", "pivot", "order", "position", "rotation", "scale", "alpha"});
  SkeletonData::Part part;
  const json* name = Find(v, "name");
  if (!name) Fail(Member(path, "name"), "missing");
  part.name = ReadText(*name, Member(path, "name"));
  if (part.name.empty()) Fail(Member(path, "name"), "expected a name, got \"\"");
  // Names must be unique because parents and timelines find their part by name alone.
  if (made_->FindPart(part.name) >= 0) Fail(Member(path, "name"), "a second part named \"" + part.name + "\"");
  if (const json* parent = Find(v, "parent")) {
    std::string parentName = ReadText(*parent, Member(path, "parent"));
    part.parent = made_->FindPart(parentName);
    // Parents come first, so that a pose is worked out in one pass down the list.
    if (part.parent < 0) Fail(Member(path, "parent"), "no earlier part named \"" + parentName + "\"");
  }
  // The default is the place in the list, so the third part gets 2 unless "order" says otherwise.
  part.order = static_cast<int>(made_->parts_.size());
  if (const json* order = Find(v, "order")) {
    if (!order->is_number_integer()) Fail(Member(path, "order"), "expected an integer, got " + JsonTypeName(*order));
    part.order = order->get<int>();
  }
  // Read before the size, which falls back on this sprite's natural size.
  if (const json* sprite = Find(v, "sprite")) part.sprite = ReadSprite(*sprite, Member(path, "sprite"));
  if (const json* size = Find(v, "size")) {
    part.size = ReadVec2(*size, Member(path, "size"));
    if (part.size.x < 0 || part.size.y < 0) Fail(Member(path, "size"), "expected sizes of at least 0");
  } else if (part.sprite) {
    part.size = part.sprite->naturalSize();
  }
  if (const json* pivot = Find(v, "pivot")) part.pivot = ReadVec2(*pivot, Member(path, "pivot"));
  if (const json* position = Find(v, "position")) part.position = ReadVec2(*position, Member(path, "position"));
  if (const json* rotation = Find(v, "rotation")) part.rotation = ReadNumber(*rotation, Member(path, "rotation"));
  if (const json* scale = Find(v, "scale")) part.scale = ReadScale(*scale, Member(path, "scale"));
  if (const json* alpha = Find(v, "alpha")) part.alpha = ReadAlpha(*alpha, Member(path, "alpha"));
  made_->parts_.push_back(std::move(part));
}

// Sorts indices and leaves parts_ alone, since parent indices refer to places in it. The stable
// sort keeps list order on ties: parts with orders 0, 1, 0 are drawn as 0, 2, 1.
void SkeletonReader::SortDrawOrder() {
  std::vector<int>& order = made_->drawOrder_;
  const std::vector<SkeletonData::Part>& parts = made_->parts_;
  order.resize(parts.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&parts](int a, int b) { return parts[a].order < parts[b].order; });
}

// Settles the duration after the timelines, because its default is the time of the latest key.
// Keys at 0 and 0.5 without a "duration" give 0.5; a given 0.3 is refused with the path of the key
// at 0.5.
void SkeletonReader::ReadAnimation(const std::string& name, const json& v, const std::string& path) {
  CheckFields(v, path, {"duration", "parts"});
  SkeletonData::Animation animation;
  animation.name = name;
  std::optional<float> duration;
  if (const json* d = Find(v, "duration")) {
    duration = ReadNumber(*d, Member(path, "duration"));
    if (*duration < 0) Fail(Member(path, "duration"), "expected a duration of at least 0, got " + JsonTypeName(*d));
  }
  // Starts again for each animation. lastKeyPath_ needs no reset: it is used only when lastKey_ is
  // above 0, and then a key of this animation has set it.
  lastKey_ = 0;
  if (const json* parts = Find(v, "parts")) {
    ExpectObject(*parts, Member(path, "parts"));
    for (const auto& [partName, timeline] : parts->items()) {
      std::string at = Member(Member(path, "parts"), partName);
      int part = made_->FindPart(partName);
      if (part < 0) Fail(at, "no part named \"" + partName + "\"");
      animation.timelines.push_back(ReadTimeline(part, timeline, at));
    }
  }
  animation.duration = duration.value_or(lastKey_);
  if (lastKey_ > animation.duration) Fail(lastKeyPath_, "a key after the animation's duration");
  made_->animations_.push_back(std::move(animation));
}

// Reads one channel of a timeline into `out`. An absent channel leaves `out` empty, which means
// not keyed, while an empty list is a fault. readValue checks and converts a single value, given
// its path.
template <class T, class ReadValue>
void SkeletonReader::ReadKeys(const json& timeline, const char* channel, const std::string& timelinePath,
                              std::vector<SkeletonData::Key<T>>& out, ReadValue readValue) {
  const json* keys = Find(timeline, channel);
  if (!keys) return;
  std::string path = Member(timelinePath, channel);
  if (!keys->is_array()) Fail(path, "expected a list of keys, got " + JsonTypeName(*keys));
  if (keys->empty()) Fail(path, "expected at least one key, got none");
  // Pictures cannot be blended: a sprite channel switches at its keys.
  constexpr bool stepsOnly = std::is_pointer_v<T>;
  for (std::size_t i = 0; i < keys->size(); ++i) {
    const json& k = (*keys)[i];
    std::string at = Element(path, i);
    // A "curve" on a sprite key is refused as unknown, so the curve lookup below finds nothing for
    // that channel.
    if (stepsOnly) CheckFields(k, at, {"time", "value"});
    else CheckFields(k, at, {"time", "value", "curve"});
    SkeletonData::Key<T> key;
    const json* time = Find(k, "time");
    if (!time) Fail(Member(at, "time"), "missing");
    key.time = ReadNumber(*time, Member(at, "time"));
    if (key.time < 0) Fail(Member(at, "time"), "expected a time of at least 0, got " + JsonTypeName(*time));
    // Equal times are refused too, so there is a gap above 0 between neighbouring keys. The floats
    // are compared: 1 and 1.00000001 count as equal.
    if (!out.empty() && key.time <= out.back().time) Fail(Member(at, "time"), "keys must be in increasing time order");
    const json* value = Find(k, "value");
    if (!value) Fail(Member(at, "value"), "missing");
    key.value = readValue(*value, Member(at, "value"));
    if (const json* curve = Find(k, "curve")) key.curve = ReadCurve(*curve, Member(at, "curve"));
    key.curve.step = key.curve.step || stepsOnly;
    // The maximum runs across all channels and parts of the animation; on a tie the key read last
    // gives the path.
    if (key.time >= lastKey_) {
      lastKey_ = key.time;
      lastKeyPath_ = Member(at, "time");
    }
    out.push_back(key);
  }
}

// A channel left out stays empty. ReadSprite needs the lambda because it is a member: it stores
// the sprite's owner in made_.
SkeletonData::Timeline SkeletonReader::ReadTimeline(int part, const json& v, const std::string& path) {
  CheckFields(v, path, {"position", "rotation", "scale", "alpha", "sprite"});
  SkeletonData::Timeline t;
  t.part = part;
  ReadKeys(v, "position", path, t.position, ReadVec2);
  ReadKeys(v, "scale", path, t.scale, ReadScale);
  ReadKeys(v, "rotation", path, t.rotation, ReadNumber);
  ReadKeys(v, "alpha", path, t.alpha, ReadAlpha);
  ReadKeys(v, "sprite", path, t.sprite,
           [this](const json& value, const std::string& at) { return ReadSprite(value, at); });
  return t;
}
