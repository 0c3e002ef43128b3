// The re-login of the login scene: before its first frame it signs the player in again by the kind
// of the last sign-in ("LoggedType"): "Guest" at once, "Facebook" once the sign-in layer has finished
// starting; with nothing stored the scene waits for the player's choice.
#pragma once

#include "engine/core/component.h"
#include "engine/data/registry.h"

class calllogin : public engine::Component {
public:
    COMPONENT_TYPE(calllogin)
    void Start() override;

private:
    engine::Routine FacebookWhenReady();
};
