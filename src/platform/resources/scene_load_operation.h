#pragma once
#include <memory>
#include <string>

class Template;

// A scene switch asked for with SceneLoader::LoadAsync. The file is read and checked at once
// (they are small); the switch itself waits for the end of the frame, so the frame that asked
// finishes on the old scene, and until allowSceneActivation it waits on.
class SceneLoadOperation {
 public:
  bool allowSceneActivation = true;
  bool isDone() const { return done_; }
  // False when the file could not be loaded: then the operation is done and nothing switched.
  bool succeeded() const { return succeeded_; }
  const std::string& path() const { return path_; }

 private:
  friend class SceneLoader;
  friend class SceneLoadService;
  std::string path_;
  std::shared_ptr<const Template> scene_;
  bool done_ = false;
  bool succeeded_ = false;
};
