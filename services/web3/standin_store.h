// The Web3 stand-in's records, in one SQLite file: users (one a wallet address), their session
// tokens (kept as digests), the sign-in nonces it issued, and the chain's balances, which are seeded
// anew from a JSON file at every start (services/web3/standin.h); the test chain's transactions and
// the tokens they minted, which are kept (services/web3/test_chain.h).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/common/sqlite_db.h"
#include "services/web3/protocol.h"

namespace web3 {

struct StoredUser {
    std::string objectId;
    std::string username;
    std::string address;  // lower case
    int64_t createdMs = 0;
};

class StandInStore {
public:
    static std::unique_ptr<StandInStore> Open(const std::string& path, std::string& error);
    ~StandInStore();

    template <class Body>
    auto Run(Body&& body) {
        return db_->Run(std::forward<Body>(body));
    }

    // For use inside Run.
    std::optional<StoredUser> UserByAddress(const std::string& address);
    std::optional<StoredUser> UserById(const std::string& objectId);
    void AddUser(const StoredUser& user);

    void AddSession(const std::string& tokenDigest, const std::string& userId, int64_t expiresMs);
    std::optional<std::string> SessionUser(const std::string& tokenDigest, int64_t nowMs);
    void DropSession(const std::string& tokenDigest);
    void DropExpired(int64_t nowMs);

    void AddNonce(const std::string& nonce, int64_t expiresMs);
    // Marks an issued, unused and unexpired nonce used; false (and nothing changed) otherwise.
    bool UseNonce(const std::string& nonce, int64_t nowMs);

    // The chain: every balance of every address, replaced as a whole by a seed.
    void ClearChain();
    void PutToken(const std::string& address, int chain, const TokenBalance& token);
    std::vector<TokenBalance> Tokens(const std::string& address, int chain);
    void PutNative(const std::string& address, int chain, const std::string& balance);
    std::optional<std::string> Native(const std::string& address, int chain);
    void PutNft(const std::string& address, int chain, const NftEntry& nft);
    // The seeded tokens, then the minted ones.
    std::vector<NftEntry> Nfts(const std::string& address, int chain, const std::string& tokenAddress);
    // False (and nothing added) for a transaction taken before, or a token the address was minted before.
    bool AddTransaction(const std::string& hash, int chain, const std::string& sender, int64_t createdMs);
    bool AddMint(const std::string& address, int chain, const NftEntry& nft, const std::string& transaction);

private:
    explicit StandInStore(std::unique_ptr<services::SqliteDb> db) : db_(std::move(db)) {}
    std::unique_ptr<services::SqliteDb> db_;
};

}  // namespace web3
