#include "services/common/standin_host.h"

#include "services/common/secrets.h"

namespace services {

StandInHost::~StandInHost() { Stop(); }

bool StandInHost::Start(const Settings& settings, Mode mode, const std::filesystem::path& dataDir,
                        const std::filesystem::path& assetsDir, std::string& error) {
    Stop();
    // A copy, so Url can still consult the endpoints after Start returns.
    settings_ = settings;
    StandInContext context{settings, dataDir, assetsDir};
    context.host = "127.0.0.1";
    settings.Read("standins", "host", context.host);
    // Without a configured secret the stand-ins of this run share a fresh one; it is never shown.
    context.titleSecret = RandomHex(32);
    settings.Read("standins", "titleSecret", context.titleSecret);
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);

    for (const StandInEntry& entry : StandInList()) {
        // Only embedded mode leaves out a service with a configured endpoint, recording that URL
        // for later entries; server mode starts the whole list.
        if (mode == Mode::Embedded && !settings.Endpoint(entry.name).empty()) {
            context.urls[entry.name] = settings.Endpoint(entry.name);
            continue;
        }
        // Set anew on each pass, as the context would otherwise carry the previous entry's port
        // along.
        context.port = mode == Mode::Server ? entry.serverPort : 0;
        settings.Read(std::string("standins.") + entry.name, "port", context.port, 0, 65535);
        std::string reason;
        std::unique_ptr<StandIn> standIn = entry.make(context, reason);
        if (!standIn) {
            error = std::string("the ") + entry.name + " stand-in did not start: " + reason;
            Stop();
            return false;
        }
        context.urls[entry.name] = standIn->Url();
        standIn->Share(context.values);
        running_.emplace_back(entry.name, std::move(standIn));
    }
    return true;
}

void StandInHost::Stop() {
    while (!running_.empty()) {
        running_.back().second->Stop();
        running_.pop_back();
    }
}

std::string StandInHost::Url(std::string_view service) const {
    std::string endpoint = settings_.Endpoint(service);
    if (!endpoint.empty()) return endpoint;
    for (const auto& [name, standIn] : running_)
        if (name == service) return standIn->Url();
    return {};
}

// The pointer stays owned by the host and is good only until Stop or the next Start.
StandIn* StandInHost::Find(std::string_view service) const {
    for (const auto& [name, standIn] : running_)
        if (name == service) return standIn.get();
    return nullptr;
}

std::vector<std::pair<std::string, std::string>> StandInHost::Running() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [name, standIn] : running_) out.emplace_back(name, standIn->Url());
    return out;
}

}  // namespace services
