#pragma once

// Everything needed to animate: the world's tween manager (World::tweens()), the handles it
// returns and the easing curves.
#include "platform/core/Easing.h"
#include "platform/time/TweenHandle.h"
#include "platform/time/TweenManager.h"
#include "platform/time/TweenSequence.h"
