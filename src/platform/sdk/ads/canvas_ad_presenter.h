#pragma once
#include <functional>

#include "platform/scene/ref.h"
#include "platform/sdk/ads/ad_presenter.h"

class AdPanel;
class Engine;
class SceneObject;

// Shows the local network's advertisements on the game's canvas: the full-screen panel as the
// topmost canvas's last child, and the banner bar along its bottom. The widgets exist and take taps
// without a window too, so tests and the automatic player press them through the input system
// ("AdPanel/Close", "AdPanel/Advertisement"). It must not outlive `engine`.
class CanvasAdPresenter : public AdPresenter {
 public:
  explicit CanvasAdPresenter(Engine& engine) : engine_(engine) {}
  ~CanvasAdPresenter() override;

  // False when the scene has no active canvas to show on, or an advertisement is up already.
  bool Open(const Showing& showing, std::function<void(bool watchedToEnd)> onClosed,
            std::function<void()> onClicked) override;
  void Close() override;
  bool isOpen() const override { return static_cast<bool>(panel_); }

  void ShowBanner(Color background) override;
  void HideBanner() override;

  AdPanel* panel() const { return panel_.get(); }
  SceneObject* banner() const { return banner_.get(); }

 private:
  // The last active top-level object with a canvas: it draws above the others (a scene may put
  // a backdrop canvas first).
  SceneObject* FindCanvas() const;

  Engine& engine_;
  Ref<AdPanel> panel_;
  Ref<SceneObject> banner_;
};
