// The test chain behind the Web3 stand-in: contracts deployed at addresses with their JSON
// interface, and the signed transactions a wallet sends to them, as a node of the chain would take
// them:
//
//   POST /chain/transactions {"from": "0x..", "raw": "0x<signed transaction>"}  ->  {"result": "0x<hash>"}
//
// A transaction is taken when its signature (EIP-155) recovers to `from`, it was signed for the
// chain of the contract it calls, its call data fits that contract's interface, and the same
// transaction was not taken before. A call of "claimReward(uint256)" mints that token id to the
// sender, once per sender and id; the mint is listed by the NFT query from then on, across restarts.
// Anything else is refused with {"code", "error"} and changes nothing. The contracts come from the
// chain seed: {"contracts": [{"chain": 80001, "address": "0x..", "abi": "Rewards.json"}]}, the
// interface's path taken relative to the seed's folder.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "services/common/http_standin.h"
#include "services/web3/standin_store.h"

namespace web3 {

struct DeployedContract {
    int chain = 0;
    std::string address;  // lower case
    nlohmann::json abi;
};

// The seed's contracts; false with the reason for a malformed entry or an unreadable interface.
bool ReadContracts(const nlohmann::json& seed, const std::string& seedPath, std::vector<DeployedContract>& out,
                   std::string& error);

class TestChain {
public:
    TestChain(StandInStore& store, std::vector<DeployedContract> contracts, std::function<int64_t()> nowMs)
        : store_(store), contracts_(std::move(contracts)), now_(std::move(nowMs)) {}

    void AddRoutes(httplib::Server& server) const;

    struct Refusal {
        int status;
        std::string error;
    };
    // The transaction's hash once taken; throws Refusal.
    std::string Submit(const std::string& from, const std::string& raw) const;

    static constexpr const char* kClaimFunction = "claimReward";

private:
    const DeployedContract* ContractAt(int chain, const std::string& address) const;

    StandInStore& store_;
    std::vector<DeployedContract> contracts_;
    std::function<int64_t()> now_;
};

}  // namespace web3
