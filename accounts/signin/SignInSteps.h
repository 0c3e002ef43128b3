// The steps the guest and the social sign-in share: one sign-in at a time, the failure the login
// scene shows, entering the account (a new one's starting values first, then the post-login chain),
// and signing in again by the last kind.
#pragma once

#include <functional>

#include "engine/core/component.h"

class StatsDataController;

namespace signin {

// The player-data service, or nullptr (logged).
StatsDataController* Stats();
// Starts a sign-in; false when there is no player-data service or one is out already.
bool Begin();
// A sign-in that stopped before the post-login chain: the next one may start, and the login scene
// offers `retry`.
void Stopped(std::function<void()> retry);
// Writes a new account's four starting values on the server, then runs `then`, whatever the outcome.
void InitNewAccountData(engine::Component* owner, std::function<void()> then);
// After the backend's sign-in: a new account gets its starting values (`setInitNewAccountData`) and
// then the post-login chain; an existing one the chain at once.
void EnterAccount(bool newlyCreated, const std::function<void(std::function<void()>)>& setInitNewAccountData);
// Signs in again by the kind of the last sign-in ("LoggedType"); false when none is stored.
bool SignInAgain();

}  // namespace signin
