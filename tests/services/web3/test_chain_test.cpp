// The Web3 stand-in's test chain: a claim signed by a wallet mints its token once, is listed by the
// NFT query from then on, across restarts, and what does not hold is refused and changes nothing.
#include "tests/services/web3/seeded_standin.h"

#include <fstream>
#include <sstream>

#include "services/common/eth_transaction.h"
#include "services/web3/contract_call.h"

namespace web3::test {
namespace {

using services::eth::Transaction;
using services::eth::Uint256;

class TestChainTest : public SeededWeb3Test {
protected:
    // Encodes the call through the shipped contract interface. The token id is read as
    // hexadecimal, so "0ff" is listed later as 255. If encoding fails, the expectation records the
    // reason and the data stays empty.
    Transaction Claim(const std::string& tokenIdHex, uint64_t nonce = 0, uint64_t chain = 80001) {
        std::ifstream in(std::string(TRIO_ASSETS_DIR) + "/Contracts/Rewards.json");
        std::stringstream abi;
        abi << in.rdbuf();
        std::string error;
        std::optional<std::string> data = EncodeCall(nlohmann::json::parse(abi.str()), "claimReward", {tokenIdHex}, error);
        EXPECT_TRUE(data) << error;
        return {.nonce = nonce, .gas = 80000, .to = kDefaultRewardsContract, .data = data.value_or(""), .chainId = chain};
    }
    // The node's answer to a signed transaction sent from `from`.
    std::pair<int, nlohmann::json> Send(const Transaction& t, const services::eth::Bytes32& key, const std::string& from) {
        // The sender is stated apart from the signing key, so a test can send a transaction whose
        // signature belongs to another wallet.
        httplib::Result r = Post("/chain/transactions",
                                 nlohmann::json{{"from", from}, {"raw", services::eth::SignTransaction(key, t)}}.dump());
        EXPECT_TRUE(r);
        // Without an answer the status is 0 and the body null. A body that is not JSON gives a
        // discarded value instead of an exception.
        return {r ? r->status : 0, r ? nlohmann::json::parse(r->body, nullptr, false) : nlohmann::json()};
    }
    std::vector<std::string> OwnedIds(const std::string& address) {
        std::shared_ptr<Client> client = NewClient();
        Outcome<NftPage> page;
        client->GetNFTsForContract(address, kDefaultRewardsContract, 80001, {}, page.Done(), page.Fail());
        EXPECT_TRUE(page.Await(h));
        std::vector<std::string> ids;
        if (page.value)
            for (const NftEntry& n : page.value->result) ids.push_back(n.token_id);
        return ids;
    }

    services::eth::Bytes32 key = services::eth::NewPrivateKey();
    // Derived from key, which must stay declared above it because members are initialised in
    // declaration order.
    std::string address = *services::eth::AddressOfKey(key);
};

TEST_F(TestChainTest, AClaimMintsItsTokenOnceAndIsListedAcrossRestarts) {
    auto [status, answer] = Send(Claim("0ff"), key, address);
    ASSERT_EQ(status, 200) << answer.dump();
    std::string hash = answer.value("result", "");
    // "0x" and the 64 hex digits of a 32-byte hash.
    EXPECT_EQ(hash.size(), 66u);
    EXPECT_EQ(OwnedIds(address), std::vector<std::string>{"255"});
    EXPECT_TRUE(OwnedIds(*services::eth::AddressOfKey(services::eth::NewPrivateKey())).empty());

    EXPECT_EQ(Send(Claim("0ff"), key, address).first, 409) << "the same transaction again";
    // The new nonce makes this a different transaction from the first, so the refusal rests on the
    // token, as the error text confirms.
    auto [again, why] = Send(Claim("0ff", 1), key, address);
    EXPECT_EQ(again, 409) << "a second claim of the same token";
    EXPECT_EQ(why.value("error", ""), "the reward was already claimed");
    EXPECT_EQ(Send(Claim("1", 2), key, address).first, 200) << "another token";

    Restart();
    // The ids come in the order of the claims, 255 before 1, not in numeric order.
    EXPECT_EQ(OwnedIds(address), (std::vector<std::string>{"255", "1"}));
}

TEST_F(TestChainTest, WhatIsNotAClaimOfThisChainsContractByItsSignerIsRefused) {
    services::eth::Bytes32 other = services::eth::NewPrivateKey();
    // A call that fits the interface but is the owner's: transferOwnership(0).
    Transaction takeOver = Claim("1");
    services::eth::Bytes32 selector = services::eth::Keccak256("transferOwnership(address)");
    // Call data is the first four bytes of the hashed signature, then one 32-byte word for the
    // address argument. Both lengths are given explicitly because the data may hold zero bytes,
    // which would end a plain C string.
    takeOver.data = std::string(reinterpret_cast<const char*>(selector.data()), 4) + std::string(32, '\0');
    Transaction elsewhere = Claim("1");
    elsewhere.to = "0x" + std::string(40, '1');
    struct Case {
        const char* name;
        Transaction transaction;
        services::eth::Bytes32 signer;
    };
    // Each case departs from a good claim of token 1 in one respect: the signer, the chain, the
    // receiver or the call data. A refusal can therefore be put down to that one check.
    const Case cases[] = {
        {"signed by another key than the sender's", Claim("1"), other},
        {"signed for the BNB chain", Claim("1", 0, 56), key},
        {"to no contract", elsewhere, key},
        {"another function of the contract", takeOver, key},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Send(c.transaction, c.signer, address).first, 400);
    }
    for (const char* body : {"{}", R"({"from": "0x12", "raw": "0x00"})", "not json"})
        EXPECT_EQ(Post("/chain/transactions", body)->status, 400) << body;
    // No refused request may have minted token 1 on its way to the error.
    EXPECT_TRUE(OwnedIds(address).empty());
}

}  // namespace
}  // namespace web3::test
