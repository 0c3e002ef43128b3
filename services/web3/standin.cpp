/*
 * Serves a local HTTP version of the Web3 backend: wallet sign-in, sessions, and balance and NFT
 * queries answered from a store that can be seeded from a JSON file. Start opens the store, loads
 * the seed, wires up the test chain, optional picture host and sign-in page, and listens last.
 * Requests that go through Routes::Handle have their application id checked and their body parsed;
 * helpers throw Failure, which Handle turns into the error answer. Signing in takes a nonce from
 * getServerTime, a wallet signature over a message with that nonce, and then a session token for
 * later requests.
 */
#include "services/web3/standin.h"

#include <openssl/rand.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

#include "services/common/ethereum.h"
#include "services/common/secrets.h"
#include "services/web3/protocol.h"

namespace web3 {

namespace {

using nlohmann::json;

// A refused request: {"code": n, "error": text} with an HTTP status.
struct Failure {
    int status;
    int code;
    std::string error;
};

constexpr size_t kMaxText = 4096;

json ParseBody(const httplib::Request& req) {
    if (req.body.empty()) return json::object();
    // Broken JSON comes back as a discarded value, which is not an object either, so one check
    // covers both cases.
    json body = json::parse(req.body, nullptr, false);
    if (!body.is_object()) throw Failure{400, code::InvalidJson, "the body must be a JSON object"};
    return body;
}

std::string Text(const json& body, const char* name) {
    auto it = body.find(name);
    // A missing, non-text or overlong value gets the same answer. The limit counts bytes.
    if (it == body.end() || !it->is_string() || it->get<std::string>().size() > kMaxText)
        throw Failure{400, code::ScriptFailed, std::string(name) + " must be a text"};
    return it->get<std::string>();
}

// An address parameter, lower-cased; anything else is refused.
std::string AddressParam(const json& body, const char* name) {
    std::string address = Text(body, name);
    if (!services::eth::IsAddress(address)) throw Failure{400, code::ScriptFailed, std::string(name) + " is not an address"};
    return services::eth::Lower(address);
}

int ChainParam(const json& body) {
    auto it = body.find("chain");
    int chain = -1;
    // The chain may come as a text such as "0x38" or as the integer 56. A missing or unknown one
    // stays at -1 and is refused below.
    if (it != body.end() && it->is_string()) chain = ParseChain(it->get<std::string>());
    if (it != body.end() && it->is_number_integer()) chain = it->get<int>();
    if (chain <= 0) throw Failure{400, code::ScriptFailed, "chain is not a known chain"};
    return chain;
}

std::string NewNonce() {
    uint64_t value = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) != 1) throw std::runtime_error("no secure random source");
    // A 64-bit decimal the client reads as a signed integer.
    return std::to_string(value >> 1);
}

std::optional<json> ReadJsonFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    json parsed = json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded()) {
        error = path + " is not JSON";
        return std::nullopt;
    }
    return parsed;
}

}  // namespace

// The registered handlers keep a pointer to this object, so it must live as long as the server can
// answer; Web3StandIn holds it in routes_.
struct Web3StandIn::Routes {
    Web3StandIn& self;

    void Handle(const httplib::Request& req, httplib::Response& res, const std::function<json(const json&)>& body) const {
        try {
            const std::string& appId = self.config_.appId;
            // An empty configured id turns the check off. It runs before the body is parsed, so a
            // wrong id gives 403 even with a broken body.
            if (!appId.empty() && !services::SameSecret(req.get_header_value(kAppIdHeader), appId))
                throw Failure{403, code::Unauthorized, "unauthorized"};
            res.set_content(body(ParseBody(req)).dump(), "application/json");
            res.status = 200;
        } catch (const Failure& f) {
            res.status = f.status;
            res.set_content(json{{"code", f.code}, {"error", f.error}}.dump(), "application/json");
        } catch (const json::exception&) {
            res.status = 400;
            res.set_content(json{{"code", code::InvalidJson}, {"error", "a value of the wrong type"}}.dump(), "application/json");
        }
    }

    void Post(const std::string& path, std::function<json(const httplib::Request&, const json&)> handler) const {
        // The handler is copied into the route because it is called long after Post returns.
        self.server().Post(path, [this, handler](const httplib::Request& req, httplib::Response& res) {
            Handle(req, res, [&](const json& body) { return handler(req, body); });
        });
    }
    // Cloud functions wrap their answer in "result"; routes added through Post directly answer
    // with the bare object.
    void Function(const char* name, std::function<json(const json&)> handler) const {
        Post(std::string("/functions/") + name, [handler](const httplib::Request&, const json& body) {
            return json{{"result", handler(body)}};
        });
    }

    json UserJson(const StoredUser& user) const {
        return {{"objectId", user.objectId},
                {"username", user.username},
                {"ethAddress", user.address},
                {"accounts", json::array({user.address})},
                {"authData", {{"moralisEth", {{"id", user.address}}}}},
                {"createdAt", user.createdMs}};
    }

    StoredUser SessionUser(const httplib::Request& req) const {
        std::string token = req.get_header_value(kSessionHeader);
        if (token.empty()) throw Failure{400, code::InvalidSessionToken, "Invalid session token"};
        int64_t now = self.NowMs();
        // The store knows a token only by its SHA-256, so the lookup hashes it first. Session and
        // user are read in one Run, and an unknown or expired session and a session without a user
        // look the same to the client.
        std::optional<StoredUser> user = self.store_->Run([&]() -> std::optional<StoredUser> {
            std::optional<std::string> id = self.store_->SessionUser(services::Sha256Hex(token), now);
            return id ? self.store_->UserById(*id) : std::nullopt;
        });
        if (!user) throw Failure{400, code::InvalidSessionToken, "Invalid session token"};
        return *user;
    }

    // The nonce of a sign-in message of this app, or "" when the text is not one.
    std::string NonceOf(const std::string& message) const {
        // Must match the opening that SignInMessage writes, or no sign-in is accepted.
        const std::string head = "Moralis Authentication\n\nId: ";
        size_t colon = message.rfind(':');
        // The head has a colon of its own, in "Id: ". Without another one after it, rfind lands
        // inside the head, which the last test catches.
        if (message.compare(0, head.size(), head) != 0 || colon == std::string::npos || colon < head.size()) return {};
        // Splitting at the last colon lets an application id contain colons. "trio-web3:42" after
        // the head gives "trio-web3" and "42".
        std::string appId = message.substr(head.size(), colon - head.size()), nonce = message.substr(colon + 1);
        if (!self.config_.appId.empty() && appId != self.config_.appId) return {};
        if (nonce.empty() || nonce.size() > 20 || nonce.find_first_not_of("0123456789") != std::string::npos) return {};
        return nonce;
    }

    // Checks the shape, the address, the message and the signature before it touches the store, so
    // a bad signature does not use up the nonce.
    json LogIn(const json& body) const {
        auto authData = body.find("authData");
        if (authData == body.end() || !authData->is_object() || !authData->contains("moralisEth"))
            throw Failure{400, code::InvalidAuthData, "authData.moralisEth is required"};
        const json& eth = (*authData)["moralisEth"];
        if (!eth.is_object()) throw Failure{400, code::InvalidAuthData, "authData.moralisEth is required"};
        std::string id = Text(eth, "id"), signature = Text(eth, "signature"), message = Text(eth, "data");
        // The id is the lower-case address, as the wallet's own account list gives it.
        if (!services::eth::IsAddress(id) || id != services::eth::Lower(id))
            throw Failure{400, code::InvalidAuthData, "Moralis auth failed, invalid data"};
        std::string nonce = NonceOf(message);
        if (nonce.empty()) throw Failure{400, code::InvalidAuthData, "Moralis auth failed, invalid data"};
        std::optional<std::string> signer = services::eth::RecoverPersonalSigner(message, signature);
        // The signer is compared as text, which is why the id had to be lower-case above.
        if (!signer || *signer != id) throw Failure{400, code::InvalidAuthData, "Moralis auth failed, invalid signature"};
        int64_t now = self.NowMs();
        return self.store_->Run([&] {
            self.store_->DropExpired(now);
            // Using the nonce and creating the session share one Run, so a signed message cannot
            // open two sessions. Expired entries are dropped first.
            if (!self.store_->UseNonce(nonce, now))
                throw Failure{400, code::InvalidAuthData, "Moralis auth failed, the sign-in message has expired or was used"};
            return NewSession(id, now);
        });
    }

    // The user of `address` (made on its first sign-in) with a new session; inside a store transaction.
    json NewSession(const std::string& address, int64_t now) const {
        // The client gets the token itself in the answer, while the store gets only its hash, so a
        // lost token cannot be read back from the database.
        std::string token = "r:" + services::RandomHex(16);
        std::optional<StoredUser> found = self.store_->UserByAddress(address);
        if (!found) {
            found = StoredUser{services::RandomHex(5), services::RandomHex(12), address, now};
            self.store_->AddUser(*found);
        }
        // The seconds are widened before multiplying: 30 days is 2592000 seconds, and times 1000
        // that no longer fits a 32-bit int.
        self.store_->AddSession(services::Sha256Hex(token), found->objectId, now + int64_t(self.config_.sessionSeconds) * 1000);
        json answer = UserJson(*found);
        answer["sessionToken"] = token;
        return answer;
    }

    // Checks no signature or nonce: the address must already be proven by the sign-in page that
    // calls this. It opens the Run that NewSession expects to be inside.
    json BrowserSignIn(const std::string& address) const {
        int64_t now = self.NowMs();
        return self.store_->Run([&] { return NewSession(address, now); });
    }

    std::string PictureUrl(const std::string& thumbnail) const {
        // Full URLs and empty texts stay as they are, as does everything when no picture host
        // runs. Otherwise "thumbnails/a.png" becomes the host's URL followed by
        // "/thumbnails/a.png".
        if (thumbnail.empty() || thumbnail.find("://") != std::string::npos || !self.pictures_) return thumbnail;
        return self.pictures_->Url() + "/" + thumbnail;
    }

    void Add() const {
        // Despite the field name, "dateTime" carries a random nonce, not a time. It is stored with
        // its expiry before the client sees it, and LogIn later uses it up.
        Function(fn::GetServerTime, [this](const json&) {
            std::string nonce = NewNonce();
            int64_t now = self.NowMs();
            self.store_->Run([&] {
                self.store_->DropExpired(now);
                self.store_->AddNonce(nonce, now + int64_t(self.config_.nonceSeconds) * 1000);
            });
            return json{{"dateTime", nonce}};
        });
        self.server().Get("/health", [this](const httplib::Request& req, httplib::Response& res) {
            // Goes through Handle too, so even the health check needs the application id when one
            // is configured.
            Handle(req, res, [](const json&) { return json{{"status", "ok"}}; });
        });
        Post("/users", [this](const httplib::Request&, const json& body) { return LogIn(body); });
        self.server().Get("/users/me", [this](const httplib::Request& req, httplib::Response& res) {
            Handle(req, res, [&](const json&) { return UserJson(SessionUser(req)); });
        });
        Post("/logout", [this](const httplib::Request& req, const json&) {
            std::string token = req.get_header_value(kSessionHeader);
            // Called only for its exception: a missing or expired session is refused instead of
            // being logged out silently.
            SessionUser(req);
            self.store_->Run([&] { self.store_->DropSession(services::Sha256Hex(token)); });
            return json::object();
        });
        Post("/auth/browser", [this](const httplib::Request&, const json&) {
            std::string token = self.browserSignIn_->Begin();
            return json{{"token", token}, {"url", self.Url() + "/auth/page?token=" + token}};
        });
        Post("/auth/browser/status", [this](const httplib::Request&, const json& body) {
            std::string token = Text(body, "token");
            // The form of the token is checked before the page is asked about it, so a malformed
            // token gives a 400 rather than a status.
            if (!BrowserSignInPage::IsToken(token)) throw Failure{400, code::ScriptFailed, "token is not a sign-in token"};
            return self.browserSignIn_->Status(token);
        });
        Function(fn::GetTokenBalances, [this](const json& body) {
            std::string address = AddressParam(body, "address");
            int chain = ChainParam(body);
            json out = json::array();
            for (const TokenBalance& t : self.store_->Run([&] { return self.store_->Tokens(address, chain); }))
                out.push_back({{"token_address", t.token_address}, {"name", t.name}, {"symbol", t.symbol},
                               {"logo", t.logo.empty() ? json() : json(PictureUrl(t.logo))},
                               {"thumbnail", t.thumbnail.empty() ? json() : json(PictureUrl(t.thumbnail))},
                               {"decimals", t.decimals}, {"balance", t.balance}});
            return out;
        });
        Function(fn::GetNativeBalance, [this](const json& body) {
            std::string address = AddressParam(body, "address");
            int chain = ChainParam(body);
            std::optional<std::string> balance = self.store_->Run([&] { return self.store_->Native(address, chain); });
            // An address the store has no balance for reads as "0", not as an error.
            return json{{"balance", balance.value_or("0")}};
        });
        Function(fn::GetNFTsForContract, [this](const json& body) {
            std::string address = AddressParam(body, "address"), contract = AddressParam(body, "token_address");
            int chain = ChainParam(body);
            json result = json::array();
            for (const NftEntry& n : self.store_->Run([&] { return self.store_->Nfts(address, chain, contract); }))
                result.push_back({{"token_address", n.token_address}, {"token_id", n.token_id}, {"owner_of", address},
                                  {"amount", n.amount}});
            // The complete list goes out as page 0, so "total" is simply its length; the page size
            // is a constant and cuts nothing off.
            return json{{"total", result.size()}, {"page", 0}, {"page_size", 500}, {"result", result}};
        });
        self.server().set_error_handler([](const httplib::Request&, httplib::Response& res) {
            // The HTTP library also calls this for error statuses that a handler set itself. Those
            // already have a body, which must stay; only unanswered paths get "not found".
            if (!res.body.empty()) return;
            res.set_content(json{{"code", code::ObjectNotFound}, {"error", "not found"}}.dump(), "application/json");
        });
    }
};

namespace {

// Replaces the chain with the seed's accounts; false with the reason for a malformed seed.
bool SeedChain(StandInStore& store, const json& seed, const std::string& path, std::string& error) {
    auto fail = [&](const std::string& what) {
        error = "the chain seed " + path + ": " + what;
        return false;
    };
    if (!seed.is_object() || !seed.contains("accounts") || !seed["accounts"].is_array()) return fail("no list of accounts");
    auto text = [](const json& j, const char* name) {
        auto it = j.find(name);
        return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    // Each account is checked before the store is touched, so a seed refused here leaves the
    // stored chain as it was.
    for (const json& account : seed["accounts"]) {
        if (!account.is_object() || !services::eth::IsAddress(text(account, "address"))) return fail("an account has no address");
        if (!account.contains("chain") || !account["chain"].is_number_integer()) return fail("an account has no chain id");
    }
    // Clearing and refilling happen in one Run. Addresses are lower-cased because AddressParam
    // lower-cases the ones it looks up.
    store.Run([&] {
        store.ClearChain();
        for (const json& account : seed["accounts"]) {
            std::string address = services::eth::Lower(text(account, "address"));
            int chain = account["chain"].get<int>();
            if (account.contains("native")) store.PutNative(address, chain, text(account, "native"));
            for (const json& t : account.value("tokens", json::array()))
                store.PutToken(address, chain,
                               {services::eth::Lower(text(t, "token_address")), text(t, "name"), text(t, "symbol"),
                                text(t, "logo"), text(t, "thumbnail"), text(t, "decimals"), text(t, "balance")});
            for (const json& n : account.value("nfts", json::array()))
                store.PutNft(address, chain, {services::eth::Lower(text(n, "token_address")), text(n, "token_id"), text(n, "amount")});
        }
    });
    return true;
}

void AddPictureRoutes(httplib::Server& server, const std::string& dir) {
    // The pattern allows no dot or slash in the name, so a request cannot leave dir. The directory
    // is copied, as the route outlives this call.
    server.Get(R"(/thumbnails/([a-z0-9_-]{1,64})\.png)", [dir](const httplib::Request& req, httplib::Response& res) {
        std::ifstream in(dir + "/" + req.matches[1].str() + ".png", std::ios::binary);
        if (!in) {
            res.status = 404;
            res.set_content("no such picture", "text/plain");
            return;
        }
        std::stringstream bytes;
        bytes << in.rdbuf();
        res.set_content(bytes.str(), "image/png");
    });
}

}  // namespace

Web3StandIn::Web3StandIn(StandInConfig config, std::unique_ptr<StandInStore> store)
    : config_(std::move(config)), store_(std::move(store)) {}

// Stops the servers before the members that their handlers use are destroyed.
Web3StandIn::~Web3StandIn() { Stop(); }

void Web3StandIn::Stop() {
    HttpStandIn::Stop();
    if (pictures_) pictures_->Stop();
}

std::string Web3StandIn::PicturesUrl() const { return pictures_ ? pictures_->Url() : std::string(); }
std::string Web3StandIn::PicturesCertificate() const { return pictures_ ? pictures_->certificatePem() : std::string(); }

// Replaces the system clock for nonces and sessions; an empty function brings the system clock
// back.
void Web3StandIn::SetClock(std::function<int64_t()> nowMs) {
    std::lock_guard lock(clockMutex_);
    clock_ = std::move(nowMs);
}

int64_t Web3StandIn::NowMs() const {
    {
        std::lock_guard lock(clockMutex_);
        // The clock runs with clockMutex_ held, so it must not call NowMs or SetClock itself.
        if (clock_) return clock_();
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::unique_ptr<Web3StandIn> Web3StandIn::Start(const StandInConfig& config, std::string& error) {
    std::unique_ptr<StandInStore> store = StandInStore::Open(config.databasePath, error);
    if (!store) return nullptr;
    std::vector<DeployedContract> contracts;
    // Without a seed path the store keeps the chain data it already holds, and the test chain gets
    // no contracts.
    if (!config.chainPath.empty()) {
        std::optional<json> seed = ReadJsonFile(config.chainPath, error);
        if (!seed || !SeedChain(*store, *seed, config.chainPath, error)) return nullptr;
        if (!ReadContracts(*seed, config.chainPath, contracts, error)) return nullptr;
    }
    std::unique_ptr<Web3StandIn> standIn(new Web3StandIn(config, std::move(store)));
    // The callbacks below keep this raw pointer. It stays valid when the unique_ptr is returned,
    // since only the pointer moves, not the object.
    Web3StandIn* self = standIn.get();
    self->chain_ = std::make_unique<TestChain>(*self->store_, std::move(contracts), [self] { return self->NowMs(); });
    self->chain_->AddRoutes(self->server());
    if (!config.picturesDir.empty()) {
        standIn->pictures_ = services::TlsHost::Start(
            config.host, config.picturesPort, [&](httplib::Server& s) { AddPictureRoutes(s, config.picturesDir); }, error);
        if (!standIn->pictures_) return nullptr;
    }
    standIn->routes_ = std::make_unique<Routes>(Routes{*standIn});
    // The sign-in callback reads routes_ only when it is called, and the handlers from Add read
    // browserSignIn_ the same way. Both must be set before the server listens.
    self->browserSignIn_ = std::make_unique<BrowserSignInPage>(
        config.browserWalletKey, [self](const std::string& address) { return self->routes_->BrowserSignIn(address); },
        [self] { return self->NowMs(); });
    self->browserSignIn_->AddPageRoutes(self->server());
    standIn->routes_->Add();
    // Listening comes last, so no request meets a half-built object. On failure, returning
    // destroys the object, and its destructor stops a picture host that is already running.
    if (!standIn->Listen(config.host, config.port, error)) return nullptr;
    return standIn;
}

}  // namespace web3
