/*
 * Registers the marker types so that objects can carry them.
 */
#include "home/MarkerComponents.h"

REGISTER_COMPONENT(Activity);
REGISTER_COMPONENT(AdsControl);
REGISTER_COMPONENT(LevelUp);
REGISTER_COMPONENT(rewardedVideo);
