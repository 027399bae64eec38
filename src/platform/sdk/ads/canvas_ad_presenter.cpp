/*
 * Puts the ad panel and the banner on the scene's topmost active canvas. Both are held through
 * Refs that empty when the objects are destroyed, by this class or along with their canvas, so an
 * empty Ref means there is nothing on screen and the next call builds afresh.
 */
#include "platform/sdk/ads/canvas_ad_presenter.h"

#include <utility>

#include "platform/scene/engine.h"
#include "platform/sdk/ads/ad_panel.h"
#include "platform/sdk/ads/house_ad.h"
#include "platform/system/log.h"
#include "platform/ui/canvas.h"

CanvasAdPresenter::~CanvasAdPresenter() {
  Close();
  if (banner_) banner_->Destroy();
}

SceneObject* CanvasAdPresenter::FindCanvas() const {
  SceneObject* topmost = nullptr;
  // Later roots overwrite earlier ones: with a backdrop canvas first and the game's canvas second,
  // the game's is returned.
  for (SceneObject* root : engine_.rootObjects())
    if (root->activeInHierarchy() && root->GetComponent<Canvas>()) topmost = root;
  return topmost;
}

bool CanvasAdPresenter::Open(const Showing& showing, std::function<void(bool watchedToEnd)> onClosed,
                             std::function<void()> onClicked) {
  // AdPanel destroys itself before it reports a close, so a close handler already finds this empty
  // and may open the next advertisement.
  if (panel_) return false;
  SceneObject* canvas = FindCanvas();
  if (!canvas) {
    Log::Warning("ads: no active canvas to show the advertisement on");
    return false;
  }
  panel_ = HouseAd::BuildPanel(*canvas);
  panel_->Begin(showing, std::move(onClosed), std::move(onClicked));
  return true;
}

void CanvasAdPresenter::Close() {
  if (panel_) panel_->Dismiss();
}

void CanvasAdPresenter::ShowBanner(Color background) {
  if (!banner_) {
    SceneObject* canvas = FindCanvas();
    if (!canvas) {
      Log::Warning("ads: no active canvas to show the banner on");
      return;
    }
    banner_ = HouseAd::BuildBanner(*canvas);
  }
  HouseAd::PaintBanner(*banner_, background);
  banner_->SetActive(true);
  // Over the game's panels, but under a full-screen advertisement that is up.
  banner_->SetAsLastSibling();
  // Has to follow the banner's own move, or the banner would end up in front.
  if (panel_) panel_->sceneObject().SetAsLastSibling();
}

void CanvasAdPresenter::HideBanner() {
  if (banner_) banner_->SetActive(false);
}
