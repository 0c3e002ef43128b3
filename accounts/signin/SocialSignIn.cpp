/*
 * Keeps the one installed layer, null until SetCurrent; Current's plain pointer lasts only while
 * that layer stays installed.
 */
#include "accounts/signin/SocialSignIn.h"

namespace {
std::shared_ptr<SocialSignIn>& Installed() {
    static std::shared_ptr<SocialSignIn> layer;
    return layer;
}
}  // namespace

SocialSignIn* SocialSignIn::Current() { return Installed().get(); }

void SocialSignIn::SetCurrent(std::shared_ptr<SocialSignIn> layer) { Installed() = std::move(layer); }
