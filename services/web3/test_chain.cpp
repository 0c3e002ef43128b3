#include "services/web3/test_chain.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "services/common/eth_transaction.h"
#include "services/web3/contract_call.h"

namespace web3 {

using nlohmann::json;

namespace {

// Counts characters of the hex text, not decoded bytes: at two digits a byte, 65536 characters
// carry about 32 KiB.
constexpr size_t kMaxRawTransaction = 64 * 1024;

}  // namespace

// A seed without "contracts" is valid and gives an empty list. After a failure `out` may still
// hold the entries read before the bad one, so use it only when the result is true.
bool ReadContracts(const json& seed, const std::string& seedPath, std::vector<DeployedContract>& out, std::string& error) {
    out.clear();
    if (!seed.is_object() || !seed.contains("contracts")) return true;
    auto fail = [&](const std::string& what) {
        error = "the chain seed " + seedPath + ": " + what;
        return false;
    };
    if (!seed["contracts"].is_array()) return fail("contracts is not a list");
    std::filesystem::path folder = std::filesystem::path(seedPath).parent_path();
    for (const json& c : seed["contracts"]) {
        if (!c.is_object() || !c.contains("chain") || !c["chain"].is_number_integer()) return fail("a contract has no chain id");
        std::string address = c.value("address", "");
        if (!services::eth::IsAddress(address)) return fail("a contract has no address");
        std::ifstream in(folder / c.value("abi", ""), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // With exceptions turned off, bad JSON becomes a discarded value, which is not an array
        // and so fails the same check as a file that did not open.
        json abi = json::parse(text.str(), nullptr, false);
        if (!in || !abi.is_array()) return fail("the interface of " + address + " cannot be read");
        // Stored in lower case because ContractAt compares addresses exactly.
        out.push_back({c["chain"].get<int>(), services::eth::Lower(address), std::move(abi)});
    }
    return true;
}

// `address` must be in lower case. The pointer leads into contracts_, which no method changes, so
// it stays valid as long as the TestChain does.
const DeployedContract* TestChain::ContractAt(int chain, const std::string& address) const {
    for (const DeployedContract& c : contracts_)
        if (c.chain == chain && c.address == address) return &c;
    return nullptr;
}

std::string TestChain::Submit(const std::string& from, const std::string& raw) const {
    if (!services::eth::IsAddress(from)) throw Refusal{400, "from is not an address"};
    if (raw.size() > kMaxRawTransaction) throw Refusal{400, "the transaction is too large"};
    std::string error;
    std::optional<services::eth::SignedTransaction> signed_ = services::eth::ParseSignedTransaction(raw, error);
    if (!signed_) throw Refusal{400, error};
    if (signed_->sender != services::eth::Lower(from)) throw Refusal{400, "the signature is not the sender's"};
    const services::eth::Transaction& t = signed_->transaction;
    // The range check comes before the cast: chain id 4295047297 is 2^32 + 80001 and could be cut
    // down to 80001, matching a contract the transaction was not signed for.
    const DeployedContract* contract = t.chainId <= uint64_t(std::numeric_limits<int>::max())
                                           ? ContractAt(static_cast<int>(t.chainId), services::eth::Lower(t.to))
                                           : nullptr;
    if (!contract) throw Refusal{400, "no contract at that address on that chain"};
    std::optional<DecodedCall> call = DecodeCall(contract->abi, t.data, error);
    if (!call) throw Refusal{400, error};
    if (call->function != kClaimFunction) throw Refusal{400, "only " + std::string(kClaimFunction) + " is open to players"};
    std::string tokenId = call->words.at(0).str();
    int64_t now = now_();
    // Both writes share one Run. The same transaction sent again stops at its hash, before
    // anything is inserted, so returning false is enough there.
    bool taken = store_.Run([&] {
        if (!store_.AddTransaction(signed_->hash, contract->chain, signed_->sender, now)) return false;
        // By now the transaction's row is written, so a token claimed before leaves by an
        // exception: returning false would keep that row and report the wrong reason. That a
        // refusal changes nothing rests on Run undoing its body when it throws.
        if (!store_.AddMint(signed_->sender, contract->chain, {contract->address, tokenId, "1"}, signed_->hash))
            throw Refusal{409, "the reward was already claimed"};
        return true;
    });
    if (!taken) throw Refusal{409, "the transaction was already sent"};
    return signed_->hash;
}

// The handler captures `this`, so the TestChain and its store must outlive the server's handling
// of requests.
void TestChain::AddRoutes(httplib::Server& server) const {
    server.Post("/chain/transactions", [this](const httplib::Request& req, httplib::Response& res) {
        json body = json::parse(req.body, nullptr, false);
        try {
            // The object check has to come first, since indexing an array or a discarded value by
            // key throws a JSON error and not a Refusal.
            if (!body.is_object() || !body.contains("from") || !body["from"].is_string() || !body.contains("raw") ||
                !body["raw"].is_string())
                throw Refusal{400, "a transaction is {\"from\", \"raw\"}"};
            std::string hash = Submit(body["from"].get<std::string>(), body["raw"].get<std::string>());
            res.status = 200;
            res.set_content(json{{"result", hash}}.dump(), "application/json");
        } catch (const Refusal& r) {
            res.status = r.status;
            res.set_content(json{{"code", r.status}, {"error", r.error}}.dump(), "application/json");
        }
    });
}

}  // namespace web3
