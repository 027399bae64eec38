#pragma once
#include "platform/scene/component.h"

// The home scene's component. No flow of the game enters the home scene; it does nothing.
class HomeScene : public Component {};
