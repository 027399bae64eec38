/*
 * Publishes the live scene through a static pointer, then starts the music and opens the start
 * panel.
 */
#include "ui/login_scene.h"

#include "audio/audio_manager.h"
#include "core/ggui.h"
#include "platform/scene/component_fields.h"

void LoginScene::Awake() {
  endLoadDataFlag = false;
  instance = this;
}

void LoginScene::Start() {
  AudioManager::PlayHomeBg();
  GGUI::AddPanel(UIName::LoginPanel);
}

void LoginScene::OnDestroy() {
  // A scene that awoke later may hold the pointer by now; it keeps it.
  if (instance == this) instance = nullptr;
}

static const auto registered =
    ComponentRegistry::Define<LoginScene>("LoginScene").field("nextScene", &LoginScene::nextScene);
