// Connects the games' token moments to the token wallet: each finds the one `VIP` in the running
// scenes at that moment and calls its SetTokenDef. The games guard the call, so with no wallet (or a
// failing one) they go on and nothing is credited.
#pragma once

namespace accounts {

void ConnectTokenMoments();

}  // namespace accounts
