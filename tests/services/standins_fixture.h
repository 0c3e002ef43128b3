// Every stand-in started the way the app starts them (services/common/standin_host.h), in a fresh data
// folder, with clients of the backend and the social service on one HTTP client of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/testing/harness.h"
#include "engine/testing/pump.h"
#include "services/backend/client.h"
#include "services/backend/standin.h"
#include "services/common/standin_host.h"
#include "services/mail/standin.h"
#include "services/social/client.h"
#include "services/social/standin.h"
#include "tests/services/backend/backend_fixture.h"

namespace services::test {

class AllStandIns {
public:
    explicit AllStandIns(nlohmann::json settings = nlohmann::json::object()) : dir_(backend::test::FreshDir("all")) {
        std::string error;
        // The result is kept as well as checked: an EXPECT in a constructor does not stop the
        // test, so started() lets the test stop itself.
        started_ = host_.Start(Settings(std::move(settings)), StandInHost::Mode::Embedded, dir_, TRIO_ASSETS_DIR, error);
        EXPECT_TRUE(started_) << error;
    }
    ~AllStandIns() {
        // The order matters: the HTTP client goes first, while the services it talks to still run,
        // and the folder goes last, once the host no longer works in it.
        http_.reset();
        host_.Stop();
        std::filesystem::remove_all(dir_);
    }

    bool started() const { return started_; }
    const std::filesystem::path& dir() const { return dir_; }
    std::string Url(const char* service) const { return host_.Url(service); }
    engine::net::HttpClient& http() { return *http_; }
    backend::BackendStandIn& backend() { return *dynamic_cast<backend::BackendStandIn*>(host_.Find("backend")); }
    social::SocialStandIn& social() { return *dynamic_cast<social::SocialStandIn*>(host_.Find("social")); }
    mail::MailStandIn& mail() { return *dynamic_cast<mail::MailStandIn*>(host_.Find("mail")); }

    std::shared_ptr<backend::Client> NewBackendClient() {
        backend::Endpoints e;
        e.url = Url("backend");
        e.operatorsUrl = Url("operators");
        e.timeout = std::chrono::milliseconds(10000);
        // The client gets a bare pointer to the HTTP client; ownership stays with http_.
        return std::make_shared<backend::Client>(e, http_.get());
    }
    std::shared_ptr<social::Client> NewSocialClient() {
        social::Endpoints e;
        e.url = Url("social");
        return std::make_shared<social::Client>(e, http_.get());
    }

    // The messages the mail stand-in accepted, oldest first, each as written.
    std::vector<std::string> Mails() const {
        std::vector<std::filesystem::path> files;
        std::error_code ec;
        // With an error code, a folder that does not exist yet gives an empty walk instead of an
        // exception, so no mail means an empty list.
        for (const auto& entry : std::filesystem::directory_iterator(dir_ / "standin-mail", ec))
            if (entry.path().extension() == ".eml") files.push_back(entry.path());
        // Named "<time>-<count>": the count orders them.
        auto count = [](const std::filesystem::path& p) {
            std::string stem = p.stem().string();
            // Compared as numbers, since as text "5-10" would come before "5-9". Only the part
            // after the first dash is read, and it must begin with a number or stoll throws.
            return std::stoll(stem.substr(stem.find('-') + 1));
        };
        std::sort(files.begin(), files.end(), [&](const auto& a, const auto& b) { return count(a) < count(b); });
        std::vector<std::string> out;
        for (const auto& file : files) {
            // Binary mode keeps the CRLF line ends that MailBody and MailHeader look for.
            std::ifstream in(file, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            out.push_back(text.str());
        }
        return out;
    }

    // Steps frames until no call of the test's HTTP client has been out for a few frames.
    bool Settle(engine::testing::Harness& h, double seconds = 10) {
        int idle = 0;
        // One busy check sets the count back to 0, so ten quiet checks in a row are needed. A call
        // that starts from the answer to another is thus waited for too.
        return engine::testing::PumpUntil(
            h, [&] { return (idle = http_->InFlight() == 0 ? idle + 1 : 0) >= 10; }, seconds);
    }

    std::optional<std::string> Stored(const std::string& player, const std::string& key) {
        // Reads the store directly, not over HTTP. A missing value gives nullopt, while a stored
        // empty string gives an empty string.
        auto v = backend().store().Run([&] { return backend().store().UserValue(player, key); });
        return v ? std::optional<std::string>(v->value) : std::nullopt;
    }
    void Seed(const std::string& player, const std::string& key, const std::string& value) {
        backend().store().Run([&] { backend().store().PutUserValue(player, key, value, "Public", 0); });
    }
    void SeedTitle(const std::string& key, const std::string& value) {
        backend().store().Run([&] { backend().store().PutTitleValue(key, value); });
    }

private:
    std::filesystem::path dir_;
    StandInHost host_;
    bool started_ = false;
    std::unique_ptr<engine::net::HttpClient> http_ = std::make_unique<engine::net::HttpClient>();
};

// The body of an e-mail after its headers.
inline std::string MailBody(const std::string& message) {
    // In "A: b\r\n\r\nhi" the separator is at 4, so the body starts at 8. A message without the
    // separator has an empty body.
    size_t split = message.find("\r\n\r\n");
    return split == std::string::npos ? std::string() : message.substr(split + 4);
}
inline std::string MailHeader(const std::string& message, const std::string& name) {
    std::string head = message.substr(0, message.find("\r\n\r\n"));
    size_t at = head.find(name + ": ");
    // The name has to begin a line, so that Subject is not taken from X-Subject. The case of the
    // letters must match too.
    if (at == std::string::npos || (at > 0 && head[at - 1] != '\n')) return {};
    size_t end = head.find("\r\n", at);
    // For "To: x\r\n" the value starts at 0 + 2 + 2 = 4 and is 5 - 0 - 2 - 2 = 1 long. The last
    // header has no line end left in head, so it runs to the end.
    return head.substr(at + name.size() + 2, end == std::string::npos ? std::string::npos : end - at - name.size() - 2);
}

}  // namespace services::test
