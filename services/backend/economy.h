// The server functions of the token economy. Each runs inside one store transaction on the player's
// current stored values, and takes its amounts from the server's own tables and title data, never
// from the request: a credit pays the stored level's amount against the stored budget, a refill takes
// the title value of the stored level. A malformed stored value or parameter changes nothing.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "engine/core/time.h"
#include "services/backend/standin_store.h"

namespace backend {

struct FunctionOutcome {
    nlohmann::json result;  // FunctionResult
    std::string errorName;  // set when the function refused its input or found bad stored data
    std::string errorMessage;
};

// Who asks: a player's session, or the operators' trusted server (which alone may run the
// withdrawal functions).
enum class Caller { Player, Operators };

// What the server found out before the transaction, from other services.
struct ServerFacts {
    // The level the player's linked wallet earns, checked with the Web3 backend; none when unchecked.
    std::optional<int> walletLevel;
    std::string walletProblem;  // why there is none
};

// Runs the named function for `playerId` at the service time `now`; call inside store.Run.
// SetVIP sets a level of 1 to 5 only as `facts.walletLevel` has it: the level asked for is a request.
FunctionOutcome RunServerFunction(StandInStore& store, const std::string& playerId, const std::string& name,
                                  const nlohmann::json& parameters, const engine::DateTime& now,
                                  Caller caller = Caller::Player, const ServerFacts& facts = {});

// Whether the named call needs the wallet check first (a level set of 1 to 5).
bool NeedsWalletLevel(const std::string& name, const nlohmann::json& parameters);

}  // namespace backend
