#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

class AudioClip;

// The game's music and sound effects, named by their clip under "Audio/". Music plays only while
// the player's music switch is on, effects only while the sound switch is on. One AudioManager
// lives from the first scene to the end of the run; the operations act on it and do nothing
// before it exists.
class AudioManager : public Component {
 public:
  // The music channels, set up in the scene; source 0 carries the home music.
  std::vector<Ref<AudioSource>> loopAS;

  static inline Ref<AudioManager> instance;

  // Plays every music channel from the start of its clip, or stops them all. The pause panel's
  // music switch calls this.
  static void SetMusic(bool isOpen);
  static void PlayHomeBg();
  static void Click();
  // One effect at full volume; several may sound at once.
  static void PlayOnce(const std::string& path);

 protected:
  void Awake() override;

 private:
  // Puts the sound on music channel `asIndex`, looping, and plays it if music is on; otherwise it
  // waits there for SetMusic(true).
  static void _PlayLoop(int asIndex, const std::string& path);
  static std::shared_ptr<AudioClip> _GetAC(const std::string& name);
  static AudioSource* LoopSource(int asIndex);

  // Keyed by the sound's name; clips that were not found are not kept, so they are looked for
  // (and reported) again on the next request.
  static inline std::unordered_map<std::string, std::shared_ptr<AudioClip>> _clipDic;
};
