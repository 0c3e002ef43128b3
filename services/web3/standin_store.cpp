#include "services/web3/standin_store.h"

namespace web3 {

namespace {

// IF NOT EXISTS lets the same text serve a new file and one with records in it, but it also means
// that a column changed here does not reach a table that already exists. Balances and amounts are
// TEXT because SQLite's integers end near 9.2e18: ten tokens of 18 decimals are 10^19 smallest
// units and would not fit. The primary keys of transactions and mints are what makes a repeated
// insert detectable.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS users(id TEXT PRIMARY KEY, username TEXT NOT NULL, address TEXT NOT NULL UNIQUE,
                                 created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS sessions(token TEXT PRIMARY KEY, user TEXT NOT NULL, expires INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS nonces(value TEXT PRIMARY KEY, expires INTEGER NOT NULL, used INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS tokens(address TEXT NOT NULL, chain INTEGER NOT NULL, position INTEGER NOT NULL,
                                  token_address TEXT NOT NULL, name TEXT NOT NULL, symbol TEXT NOT NULL,
                                  logo TEXT NOT NULL, thumbnail TEXT NOT NULL, decimals TEXT NOT NULL,
                                  balance TEXT NOT NULL, PRIMARY KEY(address, chain, position));
CREATE TABLE IF NOT EXISTS native(address TEXT NOT NULL, chain INTEGER NOT NULL, balance TEXT NOT NULL,
                                  PRIMARY KEY(address, chain));
CREATE TABLE IF NOT EXISTS nfts(address TEXT NOT NULL, chain INTEGER NOT NULL, position INTEGER NOT NULL,
                                token_address TEXT NOT NULL, token_id TEXT NOT NULL, amount TEXT NOT NULL,
                                PRIMARY KEY(address, chain, position));
CREATE TABLE IF NOT EXISTS mints(address TEXT NOT NULL, chain INTEGER NOT NULL, token_address TEXT NOT NULL,
                                 token_id TEXT NOT NULL, amount TEXT NOT NULL, tx TEXT NOT NULL,
                                 PRIMARY KEY(address, chain, token_address, token_id));
CREATE TABLE IF NOT EXISTS transactions(hash TEXT PRIMARY KEY, chain INTEGER NOT NULL, sender TEXT NOT NULL,
                                        created INTEGER NOT NULL);
)";

}  // namespace

// Returns null when the database cannot be opened, with the reason left in `error` by
// SqliteDb::Open.
std::unique_ptr<StandInStore> StandInStore::Open(const std::string& path, std::string& error) {
    std::unique_ptr<services::SqliteDb> db = services::SqliteDb::Open(path, kSchema, error);
    if (!db) return nullptr;
    // The constructor is private, so std::make_unique cannot reach it.
    return std::unique_ptr<StandInStore>(new StandInStore(std::move(db)));
}

StandInStore::~StandInStore() = default;

namespace {
// Reads columns by position: a query that ends here must select id, username, address, created in
// this order.
StoredUser UserOf(const services::SqliteDb::Statement& s) { return {s.Text(0), s.Text(1), s.Text(2), s.Integer(3)}; }
}  // namespace

// The comparison is case-sensitive, so the address must come in lower case, as StoredUser keeps
// it; a mixed-case one finds nobody.
std::optional<StoredUser> StandInStore::UserByAddress(const std::string& address) {
    auto s = db_->Prepare("SELECT id, username, address, created FROM users WHERE address = ?");
    s.Bind(address);
    if (!s.Step()) return std::nullopt;
    return UserOf(s);
}

std::optional<StoredUser> StandInStore::UserById(const std::string& objectId) {
    auto s = db_->Prepare("SELECT id, username, address, created FROM users WHERE id = ?");
    s.Bind(objectId);
    if (!s.Step()) return std::nullopt;
    return UserOf(s);
}

// A plain INSERT: an id or an address that is already present violates a constraint and does not
// replace the old row. This keeps one user to a wallet address.
void StandInStore::AddUser(const StoredUser& user) {
    auto s = db_->Prepare("INSERT INTO users(id, username, address, created) VALUES(?, ?, ?, ?)");
    s.Bind(user.objectId).Bind(user.username).Bind(user.address).Bind(user.createdMs).Step();
}

void StandInStore::AddSession(const std::string& tokenDigest, const std::string& userId, int64_t expiresMs) {
    auto s = db_->Prepare("INSERT INTO sessions(token, user, expires) VALUES(?, ?, ?)");
    s.Bind(tokenDigest).Bind(userId).Bind(expiresMs).Step();
}

// Expiry is exclusive: a session with expires = 5000 is found at 4999 and no longer at 5000.
// DropExpired deletes with the opposite test (<=), so it removes no session that this query would
// still accept.
std::optional<std::string> StandInStore::SessionUser(const std::string& tokenDigest, int64_t nowMs) {
    auto s = db_->Prepare("SELECT user FROM sessions WHERE token = ? AND expires > ?");
    s.Bind(tokenDigest).Bind(nowMs);
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
}

void StandInStore::DropSession(const std::string& tokenDigest) {
    auto s = db_->Prepare("DELETE FROM sessions WHERE token = ?");
    s.Bind(tokenDigest).Step();
}

void StandInStore::DropExpired(int64_t nowMs) {
    db_->Prepare("DELETE FROM sessions WHERE expires <= ?").Bind(nowMs).Step();
    // A used nonce is kept until its time is over, so that it is refused (not unknown) until then.
    db_->Prepare("DELETE FROM nonces WHERE expires <= ?").Bind(nowMs).Step();
}

// `used` is left to its default of 0, which UseNonce needs to accept the nonce once.
void StandInStore::AddNonce(const std::string& nonce, int64_t expiresMs) {
    auto s = db_->Prepare("INSERT INTO nonces(value, expires) VALUES(?, ?)");
    s.Bind(nonce).Bind(expiresMs).Step();
}

// The test and the marking are one UPDATE, so two sign-ins cannot both find the same nonce unused.
// `value` is the primary key, so the count is 1 when this call spent the nonce and 0 when it was
// unknown, expired or spent before.
bool StandInStore::UseNonce(const std::string& nonce, int64_t nowMs) {
    auto s = db_->Prepare("UPDATE nonces SET used = 1 WHERE value = ? AND used = 0 AND expires > ?");
    s.Bind(nonce).Bind(nowMs).Step();
    return db_->Changes() == 1;
}

// Mints and transactions are left out on purpose of the list: a claimed token stays listed after a
// new seed, and a transaction taken earlier is still recognised as a repeat.
void StandInStore::ClearChain() {
    for (const char* sql : {"DELETE FROM tokens", "DELETE FROM native", "DELETE FROM nfts"}) db_->Prepare(sql).Step();
}

// The position is the number of rows the address already has on that chain: 0 for the first token,
// then 1, 2 and so on, which keeps the order of insertion. This holds as long as rows are removed
// for the whole address and chain; deleting position 0 of three would make the next count 2, which
// is taken.
void StandInStore::PutToken(const std::string& address, int chain, const TokenBalance& t) {
    auto s = db_->Prepare(
        "INSERT INTO tokens(address, chain, position, token_address, name, symbol, logo, thumbnail, decimals, balance) "
        "VALUES(?, ?, (SELECT COUNT(*) FROM tokens WHERE address = ?1 AND chain = ?2), ?, ?, ?, ?, ?, ?, ?)");
    // SQLite numbers a bare ? one above the highest number so far. ?1 and ?2 in the subquery reuse
    // the address and chain, so the third value bound is token_address.
    s.Bind(address).Bind(chain).Bind(t.token_address).Bind(t.name).Bind(t.symbol).Bind(t.logo).Bind(t.thumbnail)
        .Bind(t.decimals).Bind(t.balance).Step();
}

std::vector<TokenBalance> StandInStore::Tokens(const std::string& address, int chain) {
    auto s = db_->Prepare(
        "SELECT token_address, name, symbol, logo, thumbnail, decimals, balance FROM tokens "
        "WHERE address = ? AND chain = ? ORDER BY position");
    s.Bind(address).Bind(chain);
    // The seven columns fill TokenBalance by position, so the SELECT list and the struct's field
    // order have to change together.
    std::vector<TokenBalance> out;
    while (s.Step()) out.push_back({s.Text(0), s.Text(1), s.Text(2), s.Text(3), s.Text(4), s.Text(5), s.Text(6)});
    return out;
}

// A second balance for the same address and chain overwrites the first, so setting one needs no
// delete beforehand.
void StandInStore::PutNative(const std::string& address, int chain, const std::string& balance) {
    auto s = db_->Prepare(
        "INSERT INTO native(address, chain, balance) VALUES(?, ?, ?) "
        "ON CONFLICT(address, chain) DO UPDATE SET balance = excluded.balance");
    s.Bind(address).Bind(chain).Bind(balance).Step();
}

// An address without a row gives nullopt, which a caller can tell from a stored balance of "0".
std::optional<std::string> StandInStore::Native(const std::string& address, int chain) {
    auto s = db_->Prepare("SELECT balance FROM native WHERE address = ? AND chain = ?");
    s.Bind(address).Bind(chain);
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
}

void StandInStore::PutNft(const std::string& address, int chain, const NftEntry& nft) {
    auto s = db_->Prepare(
        "INSERT INTO nfts(address, chain, position, token_address, token_id, amount) "
        "VALUES(?, ?, (SELECT COUNT(*) FROM nfts WHERE address = ?1 AND chain = ?2), ?, ?, ?)");
    s.Bind(address).Bind(chain).Bind(nft.token_address).Bind(nft.token_id).Bind(nft.amount).Step();
}

// `minted` sorts before `n` because the two numberings overlap: seeded positions 0 and 1 and a
// mint with rowid 1 would otherwise mix. Rowids grow as mints are inserted, so those come in the
// order they were claimed. The numbered parameters serve both halves of the union, hence three
// binds.
std::vector<NftEntry> StandInStore::Nfts(const std::string& address, int chain, const std::string& tokenAddress) {
    auto s = db_->Prepare(
        "SELECT token_address, token_id, amount, 0 AS minted, position AS n FROM nfts "
        "WHERE address = ?1 AND chain = ?2 AND token_address = ?3 "
        "UNION ALL SELECT token_address, token_id, amount, 1, rowid FROM mints "
        "WHERE address = ?1 AND chain = ?2 AND token_address = ?3 ORDER BY minted, n");
    s.Bind(address).Bind(chain).Bind(tokenAddress);
    std::vector<NftEntry> out;
    while (s.Step()) out.push_back({s.Text(0), s.Text(1), s.Text(2)});
    return out;
}

// OR IGNORE turns a hash that is already stored into a change count of 0 instead of a constraint
// error, so the caller gets a plain false.
bool StandInStore::AddTransaction(const std::string& hash, int chain, const std::string& sender, int64_t createdMs) {
    auto s = db_->Prepare("INSERT OR IGNORE INTO transactions(hash, chain, sender, created) VALUES(?, ?, ?, ?)");
    s.Bind(hash).Bind(chain).Bind(sender).Bind(createdMs).Step();
    return db_->Changes() == 1;
}

// The key leaves out the transaction, so a different transaction that claims the same token id for
// the same address is ignored too and returns false.
bool StandInStore::AddMint(const std::string& address, int chain, const NftEntry& nft, const std::string& transaction) {
    auto s = db_->Prepare(
        "INSERT OR IGNORE INTO mints(address, chain, token_address, token_id, amount, tx) VALUES(?, ?, ?, ?, ?, ?)");
    s.Bind(address).Bind(chain).Bind(nft.token_address).Bind(nft.token_id).Bind(nft.amount).Bind(transaction).Step();
    return db_->Changes() == 1;
}

}  // namespace web3
