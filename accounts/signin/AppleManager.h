// Sign in with Apple where the platform offers it, which keeps the Apple user id on the device under
// `AppleUserIdKey`. This desktop build has no Apple sign-in: the adapter says so when it begins and
// its login does nothing.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/data/registry.h"

class AppleManager : public engine::Component {
public:
    COMPONENT_TYPE(AppleManager)
    void Bind(engine::Fields& f) override;
    void Start() override;

    std::string AppleUserIdKey = "AppleUserId";

    void Login();
    static bool PlatformSupportsSignInWithApple() { return false; }
};
