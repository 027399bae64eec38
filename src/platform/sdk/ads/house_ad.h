#pragma once

#include "platform/base/vec.h"

class AdPanel;
class SceneObject;

// The advertisement the local ad network shows: one for Comet Orchard, a game of our own studio,
// built in code from plain widgets so that it needs no asset and shows the same everywhere.
class HouseAd {
 public:
  // The full-screen panel, as the last child of `canvas`: an opaque backdrop that takes every
  // tap meant for what lies beneath, the advertisement (a tap on it is a click), the countdown
  // text and the close button, wired to the AdPanel it returns.
  static AdPanel* BuildPanel(SceneObject& canvas);
  // The banner bar along the bottom of `canvas`, with a one-line advertisement.
  static SceneObject* BuildBanner(SceneObject& canvas);
  // Gives the banner its background, with the text in whichever of dark or white reads on it.
  static void PaintBanner(SceneObject& banner, Color background);
};
