/*
 * Relays messages between websocket connections by topic. A "sub" adds the connection to a topic
 * and delivers what was kept for it; other messages go to the topic's other subscribers, or are
 * kept while there are none. openMutex_ covers only open_, which DropConnections also reads;
 * subscribers_ and kept_ are used without a lock, so the socket's message and close callbacks must
 * not overlap.
 */
#include "services/walletconnect/bridge_standin.h"

#include <mutex>

namespace walletconnect {

// The socket callbacks hold a raw pointer to this object, so they must end before its members go.
BridgeStandIn::~BridgeStandIn() { Stop(); }

std::unique_ptr<BridgeStandIn> BridgeStandIn::Start(const std::string& host, int port, std::string& error) {
    // Checked before the cast below, which would turn 65536 into port 0.
    if (port < 0 || port > 65535) {
        error = "bridge: no such port " + std::to_string(port);
        return nullptr;
    }
    std::unique_ptr<BridgeStandIn> bridge(new BridgeStandIn());
    bridge->host_ = host;
    BridgeStandIn* self = bridge.get();
    if (!bridge->socket_.Start(host, static_cast<uint16_t>(port),
                               {.onOpen =
                                    [self](ConnectionId who) {
                                        std::lock_guard lock(self->openMutex_);
                                        self->open_.insert(who);
                                    },
                                .onMessage = [self](ConnectionId who, const std::string& text) { self->OnMessage(who, text); },
                                .onClose = [self](ConnectionId who) { self->OnClose(who); }},
                               error))
        return nullptr;
    return bridge;
}

void BridgeStandIn::Stop() { socket_.Stop(); }

std::string BridgeStandIn::Url() const {
    std::string host = host_.find(':') != std::string::npos ? "[" + host_ + "]" : host_;
    return "ws://" + host + ":" + std::to_string(socket_.port());
}

void BridgeStandIn::DropConnections() {
    std::set<ConnectionId> all;
    {
        std::lock_guard lock(openMutex_);
        all = open_;
    }
    // Closed from a copy, outside the lock, because OnClose takes openMutex_ itself.
    for (ConnectionId who : all) socket_.Close(who);
}

void BridgeStandIn::OnMessage(ConnectionId from, const std::string& text) {
    std::optional<BridgeMessage> message = BridgeMessage::Parse(text);
    if (!message) return;
    auto now = std::chrono::steady_clock::now();
    if (message->type == "sub") {
        subscribers_[message->topic].insert(from);
        auto kept = kept_.find(message->topic);
        if (kept == kept_.end()) return;
        for (const Kept& k : kept->second)
            if (now - k.at < kKeepFor) socket_.Send(from, k.text);
        // Kept messages go to the first subscriber only; those past kKeepFor are dropped unsent.
        kept_.erase(kept);
        return;
    }
    // Relayed as a "pub" in the bridge's own words, whatever else the sender put in.
    std::string relayed = BridgeMessage{message->topic, "pub", message->payload, message->silent}.ToText();
    auto subscribed = subscribers_.find(message->topic);
    if (subscribed != subscribers_.end() && !subscribed->second.empty()) {
        for (ConnectionId to : subscribed->second)
            if (to != from) socket_.Send(to, relayed);
        return;
    }
    std::deque<Kept>& queue = kept_[message->topic];
    // operator[] has already added a new topic, so the size counts it. At the limit a new topic is
    // removed again, while known topics still queue. `queue` dangles after the erase, hence the
    // return.
    if (kept_.size() > kKeptTopics) {
        kept_.erase(message->topic);
        return;
    }
    // Added first and then trimmed from the front, so the newest kKeptPerTopic messages remain.
    queue.push_back({relayed, now});
    while (queue.size() > kKeptPerTopic) queue.pop_front();
}

void BridgeStandIn::OnClose(ConnectionId who) {
    {
        std::lock_guard lock(openMutex_);
        open_.erase(who);
    }
    for (auto it = subscribers_.begin(); it != subscribers_.end();) {
        it->second.erase(who);
        // Topics without subscribers are removed; erase() returns the next iterator, which keeps
        // the loop valid.
        it = it->second.empty() ? subscribers_.erase(it) : std::next(it);
    }
}

std::unique_ptr<services::StandIn> MakeBridgeStandIn(const services::StandInContext& context, std::string& error) {
    return BridgeStandIn::Start(context.host, context.port, error);
}

}  // namespace walletconnect
