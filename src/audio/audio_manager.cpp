#include "audio/audio_manager.h"

#include "core/gg_log.h"
#include "core/ggui.h"
#include "core/resource_manager.h"
#include "data/user_data.h"
#include "data/user_data_helper.h"
#include "platform/audio/audio_device.h"
#include "platform/scene/component_fields.h"
#include "platform/scene/engine.h"
#include "platform/system/log.h"

namespace {
// Start-up loads the player's record before anything sounds; without one, nothing plays that the
// player may have switched off.
bool MusicOn() {
  const UserData* data = UserDataHelper::data();
  return data && data->musicOn;
}
bool AudioOn() {
  const UserData* data = UserDataHelper::data();
  return data && data->audioOn;
}
}  // namespace

void AudioManager::Awake() {
  // A scene loaded again brings its own copy; the one from the first scene keeps playing.
  if (instance && instance.get() != this) {
    sceneObject().Destroy();
    return;
  }
  instance = this;
  GGUI::clickSound = &AudioManager::Click;
  sceneObject().engine().KeepAcrossScenes(&sceneObject());
  _clipDic.clear();
}

void AudioManager::SetMusic(bool isOpen) {
  if (!instance) return;
  for (const Ref<AudioSource>& source : instance->loopAS) {
    if (!source) continue;
    if (isOpen) source->Play();
    else source->Stop();
  }
}

void AudioManager::PlayHomeBg() { _PlayLoop(0, "bg"); }

void AudioManager::Click() { PlayOnce("buttonClick"); }

void AudioManager::PlayOnce(const std::string& path) {
  if (!AudioOn() || !instance) return;
  std::shared_ptr<AudioClip> clip = _GetAC(path);
  if (!clip) return;
  AudioDevice::PlayOneShot(clip, {0, 0, 0}, 1.0f);
}

void AudioManager::_PlayLoop(int asIndex, const std::string& path) {
  if (!instance) return;
  std::shared_ptr<AudioClip> clip = _GetAC(path);
  if (!clip) return;
  AudioSource* source = LoopSource(asIndex);
  if (!source) return;
  source->Stop();
  source->clip = clip;
  source->loop = true;
  source->playOnAwake = false;
  source->volume = 1.0f;
  if (MusicOn()) source->Play();
}

std::shared_ptr<AudioClip> AudioManager::_GetAC(const std::string& name) {
  if (auto found = _clipDic.find(name); found != _clipDic.end()) return found->second;
  std::shared_ptr<AudioClip> clip = ResourceManager::GetAudioClip("Audio/" + name);
  if (!clip) {
    GGLog::LogError("no this audio: " + name);
    return nullptr;
  }
  _clipDic.emplace(name, clip);
  return clip;
}

AudioSource* AudioManager::LoopSource(int asIndex) {
  const std::vector<Ref<AudioSource>>& sources = instance->loopAS;
  AudioSource* source = asIndex >= 0 && asIndex < int(sources.size()) ? sources[asIndex].get() : nullptr;
  // The scene sets the channels up; a missing one is a fault there, not in the caller's sound.
  if (!source)
    Log::Error(Log::Format("AudioManager on {0}: no music source {1} in loopAS", instance->objectName(), asIndex));
  return source;
}

static const auto registered =
    ComponentRegistry::Define<AudioManager>("AudioManager").field("loopAS", &AudioManager::loopAS);
