#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/resources/template.h"
#include "platform/scene/component_fields.h"

class Resources;

// Turns the JSON text of a template or scene file into a checked Template (the format is
// described in template.h). It reads in two passes: the object tree first, nested templates
// included, then the component fields, so that a reference may name any object of the tree.
// Any fault throws one TemplateError "<file>: <JSON path>: <what is wrong>" and nothing is kept.
class TemplateReader final : public FieldReader {
 public:
  // Far beyond any screen the game builds: a deeper or larger tree is a broken file, and would
  // only exhaust the stack or the frame.
  static constexpr int kMaxDepth = 64;
  static constexpr std::size_t kMaxObjects = 10000;
  // Each level of objects is an object and its "children" list; components add a few more.
  static constexpr int kMaxJsonDepth = 2 * kMaxDepth + 16;

  // `file` is the name error lines give ("Prefabs/UI/EndPanel.json"); sprites, textures and
  // nested templates come from `resources`.
  TemplateReader(Resources& resources, std::string file);
  ~TemplateReader() override;

  std::shared_ptr<Template> Read(std::string_view text);

  [[noreturn]] void Fail(const std::string& message) const override;
  std::shared_ptr<Sprite> ReadSprite(const std::string& path) override;
  std::shared_ptr<Texture> ReadTexture(const std::string& path) override;
  std::shared_ptr<const SkeletonData> ReadSkeleton(const std::string& path) override;
  std::shared_ptr<const Template> ReadTemplate(const std::string& path) override;
  int ReadNodePath(const std::string& path, const std::function<bool(const ComponentType&)>& accepts,
                   std::string_view wanted = {}) override;
  void PushPath(const std::string& step) override { path_.push_back(step); }
  void PopPath() override { path_.pop_back(); }

 private:
  // A component whose type is known and whose fields wait for the second pass.
  struct PendingFields {
    int entry;
    const nlohmann::json* value;
    std::vector<std::string> path;
  };

  void ReadNode(const nlohmann::json& node, int parent, const std::string& defaultName);
  void ReadPlainNode(const nlohmann::json& node, int parent, const std::string& defaultName);
  void ReadNestedNode(const nlohmann::json& node, int parent);
  void ReadComponents(const nlohmann::json& node, int index);
  void ReadChildren(const nlohmann::json& node, int index);
  void ReadPlacement(const nlohmann::json& rect, RectValues& into);
  void ReadFields(const PendingFields& pending);
  int AddNode(std::string name, int parent);
  // Fails once the tree would hold more than kMaxObjects after `more` are added.
  void CheckObjectCount(std::size_t more) const;
  int FindChild(int parent, std::string_view name) const;

  Resources& resources_;
  std::string file_;
  std::vector<std::string> path_;
  std::unique_ptr<Template> made_;
  std::vector<PendingFields> pending_;
  int depth_ = 0;  // of the object being read; a root is at 1
};
