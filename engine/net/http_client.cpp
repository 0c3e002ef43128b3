/*
 * Runs HTTP calls on one worker thread with a curl multi handle and posts their answers through
 * MainThread. Send numbers a call, puts it in incoming under the mutex and wakes the worker; Run
 * starts it, collects its result and hands it to Finish, which holds it until Release lets it go.
 * By default answers leave as they finish, but with inSendOrder set each waits for those sent
 * before it. A Transfer has one owner at a time as it moves through these stages.
 */
#include "engine/net/http_client.h"

#include <curl/curl.h>

#include <atomic>
#include <deque>
#include <map>
#include <set>
#include <mutex>
#include <thread>

#include "engine/core/main_thread.h"

namespace engine::net {

const char* HttpErrorName(HttpError error) {
    switch (error) {
        case HttpError::None: return "none";
        case HttpError::Connect: return "connect";
        case HttpError::Timeout: return "timeout";
        case HttpError::Tls: return "tls";
        case HttpError::Transport: return "transport";
    }
    // Reached only for a value outside the enum.
    return "transport";
}

// The type is matched by its start, so parameters after it, as in "image/png; name=a", are
// accepted. An empty body fails, and one of exactly maxBytes passes.
bool IsPictureAnswer(long status, std::string_view contentType, size_t bytes, size_t maxBytes) {
    bool image = contentType.starts_with("image/png") || contentType.starts_with("image/jpeg");
    return status == 200 && image && bytes > 0 && bytes <= maxBytes;
}

// A null object means the call has no owner to watch, so its callback is not tied to any lifetime.
CallOwner::CallOwner(const Object* object) : cell_(object ? object->AliveCell() : nullptr), tracked_(object != nullptr) {}

// Untracked owners count as alive. With a cell, the object is gone once the cell holds null;
// otherwise the answer comes from lifetime_.
bool CallOwner::alive() const {
    if (!tracked_) return true;
    if (cell_) return *cell_ != nullptr;
    return !lifetime_.expired();
}

namespace {

HttpError Classify(CURLcode code) {
    switch (code) {
        case CURLE_OK: return HttpError::None;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return HttpError::Connect;
        case CURLE_OPERATION_TIMEDOUT: return HttpError::Timeout;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS: return HttpError::Tls;
        default: return HttpError::Transport;
    }
}

// One call in flight: the easy handle and everything it points into.
struct Transfer {
    // curl keeps raw pointers to the request body, the header list, the error buffer and the
    // Transfer itself, so it lives on the heap and must not change address once prepared.
    HttpRequest request;
    CallOwner owner;
    HttpClient::Callback done;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    bool tooLarge = false;
    uint64_t sequence = 0;  // the call's place in the order of sending
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The handle goes first, because it still refers to the header list freed next. It must
        // already be out of the multi handle.
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

// curl calls this on the worker for each piece of the body. Taking fewer bytes than offered makes
// curl fail with a generic write error, so tooLarge records the real cause for ResultOf. The size
// is checked before appending, so body never exceeds kMaxBody.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    if (transfer->body.size() + bytes > HttpClient::kMaxBody) {
        transfer->tooLarge = true;
        return 0;  // aborts the transfer
    }
    transfer->body.append(data, bytes);
    return bytes;
}

// Sets up the easy handle; false when curl refuses an option (the call then fails as Transport).
bool Prepare(Transfer& t) {
    t.easy = curl_easy_init();
    if (!t.easy) return false;
    const HttpRequest& r = t.request;
    for (const auto& [name, value] : r.headers) t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
    // curl would otherwise add "Expect: 100-continue" to larger bodies and wait for the server.
    t.headers = curl_slist_append(t.headers, "Expect:");
    bool ok = true;
    // After the first refusal the remaining options are skipped. curl_easy_setopt is variadic, so
    // values must have the exact type curl reads, hence 1L and the casts.
    auto set = [&](CURLoption option, auto value) { ok = ok && curl_easy_setopt(t.easy, option, value) == CURLE_OK; };
    set(CURLOPT_URL, r.url.c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    // curl copies the bytes, so this local may go out of scope. With no certificates given, curl's
    // default trust stays in force.
    curl_blob trusted{const_cast<char*>(r.trustedCertificates.data()), r.trustedCertificates.size(), CURL_BLOB_COPY};
    if (!r.trustedCertificates.empty()) set(CURLOPT_CAINFO_BLOB, &trusted);
    set(CURLOPT_FOLLOWLOCATION, 0L);
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeout.count()));
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.connectTimeout.count()));
    set(CURLOPT_HTTPHEADER, t.headers);
    set(CURLOPT_WRITEFUNCTION, &WriteBody);
    set(CURLOPT_WRITEDATA, &t);
    set(CURLOPT_ERRORBUFFER, t.errorBuffer);
    set(CURLOPT_PRIVATE, &t);
    // A GET ignores the request's body. For other methods the size is set explicitly, so a body
    // may contain zero bytes, and curl reads it in place from the request.
    if (r.method == "GET") {
        set(CURLOPT_HTTPGET, 1L);
    } else {
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        set(CURLOPT_POSTFIELDS, r.body.c_str());
        // Setting the post fields already makes this a POST; another name, such as PUT, replaces
        // just the method word.
        if (r.method != "POST") set(CURLOPT_CUSTOMREQUEST, r.method.c_str());
    }
    return ok;
}

HttpResult ResultOf(Transfer& t, CURLcode code) {
    HttpResult result;
    result.error = Classify(code);
    // Checked first, since the curl code alone would give only a generic write error.
    if (t.tooLarge) {
        result.error = HttpError::Transport;
        result.errorText = "the answer is too large";
        return result;
    }
    if (result.error != HttpError::None) {
        result.errorText = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
        return result;
    }
    // An HTTP error status is still a completed call: a 404 arrives with error None and status
    // 404. Redirects are not followed, so a 302 is reported the same way.
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &result.status);
    const char* contentType = nullptr;
    // The string belongs to the easy handle, so it is copied before the handle is cleaned up.
    if (curl_easy_getinfo(t.easy, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK && contentType)
        result.contentType = contentType;
    result.body = std::move(t.body);
    return result;
}

// Frees the handle and buffers here on the worker, so only the owner, callback and result travel
// on. The owner is checked when the posted task runs, because it may die while the task waits.
void Deliver(std::unique_ptr<Transfer> t, HttpResult result) {
    CallOwner owner = std::move(t->owner);
    HttpClient::Callback done = std::move(t->done);
    t.reset();
    MainThread::Post([owner = std::move(owner), done = std::move(done), result = std::move(result)] {
        if (owner.alive() && done) done(result);
    });
}

}  // namespace

struct HttpClient::Impl {
    // Guards incoming, stopping and nextSequence, which Send and the destructor share with the
    // worker.
    std::mutex mutex;
    std::deque<std::unique_ptr<Transfer>> incoming;
    bool stopping = false;
    std::atomic<size_t> inFlight{0};
    std::atomic<bool> inSendOrder{false};
    uint64_t nextSequence = 0;  // under `mutex`
    CURLM* multi = nullptr;
    std::thread worker;
    // The worker's: calls not yet answered, and answers held for one sent before them.
    std::set<uint64_t> outstanding;
    // Sorted by sequence, so begin() is the earliest answer waiting.
    std::map<uint64_t, std::pair<std::unique_ptr<Transfer>, HttpResult>> held;

    void Run() {
        std::map<CURL*, std::unique_ptr<Transfer>> running;
        for (;;) {
            std::deque<std::unique_ptr<Transfer>> fresh;
            {
                std::lock_guard lock(mutex);
                // On shutdown, calls still waiting or running are dropped without a callback.
                if (stopping) break;
                // The lock covers just this swap, so Send does not wait behind network work.
                fresh.swap(incoming);
            }
            for (auto& t : fresh) {
                // Recorded before Start, which may finish the call at once if setup fails.
                // incoming is in sequence order, so every earlier unanswered call is already in
                // the set.
                outstanding.insert(t->sequence);
                Start(std::move(t), running);
            }
            int stillRunning = 0;
            curl_multi_perform(multi, &stillRunning);
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
                if (message->msg != CURLMSG_DONE) continue;
                auto it = running.find(message->easy_handle);
                if (it == running.end()) continue;
                std::unique_ptr<Transfer> t = std::move(it->second);
                running.erase(it);
                curl_multi_remove_handle(multi, t->easy);
                HttpResult result = ResultOf(*t, message->data.result);
                Finish(std::move(t), std::move(result));
            }
            Release();  // held answers, once the order is off
            // curl says when it next needs a turn (timeouts, calls waiting for a free connection).
            long wait = -1;
            curl_multi_timeout(multi, &wait);
            // Caps the sleep at one second, also when curl has no timer (-1): 40 stays 40, while
            // 5000 becomes 1000. Socket activity or a wakeup ends it sooner.
            if (wait < 0 || wait > 1000) wait = 1000;
            curl_multi_poll(multi, nullptr, 0, static_cast<int>(wait), nullptr);
        }
        // Handles must leave the multi handle before running is destroyed, as each Transfer then
        // cleans up its own.
        for (auto& [easy, t] : running) curl_multi_remove_handle(multi, easy);
    }

    void Start(std::unique_ptr<Transfer> t, std::map<CURL*, std::unique_ptr<Transfer>>& running) {
        // A call that cannot start still goes through Finish, so it gets an answer, keeps its
        // place in the order and is taken off inFlight.
        if (!Prepare(*t) || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
            HttpResult result;
            result.error = HttpError::Transport;
            result.errorText = "the request could not be set up";
            Finish(std::move(t), std::move(result));
            return;
        }
        CURL* easy = t->easy;
        running.emplace(easy, std::move(t));
    }

    void Finish(std::unique_ptr<Transfer> t, HttpResult result) {
        const uint64_t sequence = t->sequence;
        held.emplace(sequence, std::make_pair(std::move(t), std::move(result)));
        Release();
    }

    // Say 0, 1 and 2 are sent and 1 finishes first: in send order it stays, because outstanding
    // begins with 0. When 0 finishes, 0 and 1 both go out and 2 is left. With the order off,
    // everything held goes out at once. A held call stays in outstanding until here, so that set
    // is not empty inside the loop.
    void Release() {
        while (!held.empty()) {
            auto first = held.begin();
            if (inSendOrder && first->first != *outstanding.begin()) break;
            outstanding.erase(first->first);
            Deliver(std::move(first->second.first), std::move(first->second.second));
            held.erase(first);
            --inFlight;
        }
    }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
    // curl's global setup is per process, so it runs once however many clients are made.
    static std::once_flag global;
    std::call_once(global, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    impl_->multi = curl_multi_init();
    // Calls beyond this wait for a free connection to the same host instead of opening more: servers
    // hold a thread per open connection.
    curl_multi_setopt(impl_->multi, CURLMOPT_MAX_HOST_CONNECTIONS, static_cast<long>(kMaxConnectionsPerHost));
    // Started last, since Run uses the multi handle straight away. The raw pointer holds because
    // the destructor joins the thread before impl_ is freed.
    impl_->worker = std::thread([impl = impl_.get()] { impl->Run(); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    // Without the wakeup, the join could wait out the worker's current poll. The multi handle is
    // cleaned up only after the join, when the worker no longer uses it.
    curl_multi_wakeup(impl_->multi);
    impl_->worker.join();
    curl_multi_cleanup(impl_->multi);
}

HttpClient& HttpClient::Shared() {
    static HttpClient client;
    return client;
}

void HttpClient::Send(HttpRequest request, CallOwner owner, Callback done) {
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->owner = std::move(owner);
    t->done = std::move(done);
    // Counted before the worker can see the call; otherwise a quick finish could decrement first
    // and wrap the unsigned count.
    ++impl_->inFlight;
    {
        std::lock_guard lock(impl_->mutex);
        // Numbered under the same lock as the push, so sequence and queue order agree when several
        // threads send.
        t->sequence = impl_->nextSequence++;
        impl_->incoming.push_back(std::move(t));
    }
    curl_multi_wakeup(impl_->multi);
}

// Includes calls queued, running or held for order. A call leaves the count once its answer is
// posted, which may be before its callback runs.
size_t HttpClient::InFlight() const { return impl_->inFlight.load(); }

void HttpClient::SetAnswersInSendOrder(bool inSendOrder) {
    impl_->inSendOrder = inSendOrder;
    // Wakes the worker so that turning the order off releases held answers now, not at its next
    // turn.
    curl_multi_wakeup(impl_->multi);
}

}  // namespace engine::net
