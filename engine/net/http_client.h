// HTTP(S) calls on libcurl, for the service clients.
//
//   engine::net::HttpRequest request{.url = base + "/Client/GetTime", .body = "{}"};
//   engine::net::HttpClient::Shared().Send(std::move(request), this, [](const HttpResult& r) { ... });
//
// One worker thread runs every transfer, side by side. Each call ends in at most one answer, posted to
// the main-thread queue (so it runs on a later frame, never inside Send): the server's response (any
// status) or an error. A call whose owner is gone by then, or that is still out when the client shuts
// down, gets no answer. Certificates and host names are always checked; nothing is retried or
// redirected; a call that is not done within its timeout fails with a timeout error.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace engine::net {

struct HttpRequest {
    std::string method = "POST";  // GET, POST, or any other verb
    std::string url;              // http:// or https:// only
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;             // sent for every verb but GET
    std::chrono::milliseconds timeout{10000};         // the whole call
    std::chrono::milliseconds connectTimeout{5000};
    // PEM certificates to trust in place of the system's (a loopback stand-in's own); empty: the system's.
    std::string trustedCertificates;
};

enum class HttpError {
    None,       // the server answered; see status
    Connect,    // no connection (refused, unknown host)
    Timeout,    // not done within the request's timeout
    Tls,        // the certificate or the TLS handshake failed
    Transport,  // the connection broke, or the answer was malformed or too large
};

struct HttpResult {
    HttpError error = HttpError::None;
    std::string errorText;  // why it failed, without the URL (it may carry secrets in its query)
    long status = 0;
    std::string contentType;  // the Content-Type header, as sent
    std::string body;
    bool answered() const { return error == HttpError::None; }
};

const char* HttpErrorName(HttpError error);

// Whether an answer may be decoded as a picture: a 200 with a PNG or JPEG type and 1 to `maxBytes`
// bytes. An error page, or anything else, never is.
bool IsPictureAnswer(long status, std::string_view contentType, size_t bytes, size_t maxBytes);

// Whether the caller still wants its answer: a game object or component (until it is destroyed), any
// object kept by a shared pointer (until it is freed), or nobody in particular (always).
class CallOwner {
public:
    CallOwner() = default;
    CallOwner(const Object* object);
    CallOwner(std::weak_ptr<const void> lifetime) : lifetime_(std::move(lifetime)), tracked_(true) {}
    bool alive() const;

private:
    std::shared_ptr<Object*> cell_;
    std::weak_ptr<const void> lifetime_;
    bool tracked_ = false;
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResult&)>;

    HttpClient();
    // Stops the worker; calls still out get no answer.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The client the app's services share; made on first use.
    static HttpClient& Shared();

    // Safe from the main thread; `done` runs there on a later frame.
    void Send(HttpRequest request, CallOwner owner, Callback done);
    // Calls sent and not yet answered (or dropped).
    size_t InFlight() const;
    // On: answers reach the main thread in the order their calls were sent, each held until those
    // sent before it have theirs, so a run that waits for every answer after each frame sees them in
    // the same order every time. Off (the default): each as soon as it arrives.
    void SetAnswersInSendOrder(bool inSendOrder);

    // Open connections to one host at most; further calls wait their turn.
    static constexpr int kMaxConnectionsPerHost = 8;
    // Largest answer body accepted; a longer one fails as Transport.
    static constexpr size_t kMaxBody = 16 * 1024 * 1024;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::net
