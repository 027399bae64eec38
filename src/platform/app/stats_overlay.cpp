/*
 * Builds a small tree of scene objects on the first Toggle and afterwards only flips its root
 * between active and inactive. Refresh copies the report into the label, at most once per
 * kRefreshSeconds. Toggle zeroes the shared nextRefresh_, so figures left from before hiding are
 * replaced at the next Refresh.
 */
#include "platform/app/stats_overlay.h"

#include "platform/app/frame_stats.h"
#include "platform/scene/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace {

// Canvas units of the 720 x 1280 reference: room for the seven lines of the report, the longest
// with both figures in the hundreds of milliseconds.
constexpr float kBoxWidth = 600, kBoxHeight = 200, kMargin = 8;

}  // namespace

void StatsOverlay::Make() {
  SceneObject* root = engine_.CreateObject("StatsOverlay");
  engine_.KeepAcrossScenes(root);
  root->AddComponent<Canvas>();
  root->AddComponent<CanvasScaler>();
  SceneObject* box = engine_.CreateObject("Box", root);
  box->transform.anchorMin = box->transform.anchorMax = {0, 1};
  box->transform.pivot = {0, 1};
  box->transform.sizeDelta = {kBoxWidth, kBoxHeight};
  box->transform.anchoredPosition = {kMargin, -kMargin};
  auto* shade = box->AddComponent<Image>();
  shade->color = {0, 0, 0, 0.7f};
  shade->raycastTarget = false;
  SceneObject* label = engine_.CreateObject("Figures", box);
  label->transform.anchorMin = {0, 0};
  label->transform.anchorMax = {1, 1};
  // With the anchors stretched over the box, this is relative to its size: 600 x 200 less 16 each
  // way leaves 584 x 184.
  label->transform.sizeDelta = {-2 * kMargin, -2 * kMargin};
  auto* text = label->AddComponent<Text>();
  text->fontSize = 20;
  text->horizontalOverflow = Text::HorizontalOverflow::Overflow;
  text->raycastTarget = false;
  root_ = root;
  text_ = text;
}

void StatsOverlay::Toggle() {
  // The first call returns early, since flipping the new overlay would hide it at once.
  if (!root_) {
    Make();
    nextRefresh_ = 0;
    return;
  }
  root_->SetActive(!root_->activeSelf());
  nextRefresh_ = 0;
}

bool StatsOverlay::shown() const { return root_ && root_->activeSelf(); }

void StatsOverlay::Refresh(const FrameStats& stats, double nowSeconds) {
  // The shown() test also guards text_, which is unset until Make has run. After a write at 10.2
  // s, calls before 10.7 s return here.
  if (!shown() || nowSeconds < nextRefresh_) return;
  nextRefresh_ = nowSeconds + kRefreshSeconds;
  text_->text = stats.Report();
}
