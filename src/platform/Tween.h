#pragma once

// Everything needed to animate: the world's tween manager (World::tweens()), the handles it
// returns and the easing curves.
#include "platform/Easing.h"
#include "platform/TweenHandle.h"
#include "platform/TweenManager.h"
#include "platform/TweenSequence.h"
