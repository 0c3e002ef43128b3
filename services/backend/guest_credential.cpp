/*
 * Keeps one random id in a file: a well-formed stored one is returned as it is, otherwise a new
 * one is made and handed out only after it was written.
 */
#include "services/backend/guest_credential.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "services/common/secrets.h"

namespace backend {

namespace {

constexpr size_t kHexLength = 32;

// Lowercase hex only, so a truncated or edited file is replaced.
bool WellFormed(const std::string& text) {
    if (text.size() != kHexLength) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Written to a temporary file made user-only from the start, then renamed over the old one.
bool Write(const std::filesystem::path& file, const std::string& secret) {
    std::filesystem::path temporary = file;
    temporary += ".new";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return false;
    // The mode given to open applies only to a file it creates, so fchmod also covers a leftover
    // temporary. Syncing before the rename keeps a crash from putting an empty file in place.
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 &&
              ::write(fd, secret.data(), secret.size()) == static_cast<ssize_t>(secret.size()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(temporary, file, ec);
    if (!ok || ec) std::filesystem::remove(temporary, ec);
    return ok && !ec;
}

}  // namespace

std::optional<std::string> GuestCredential(const std::filesystem::path& dir, std::string& error) {
    std::filesystem::path file = dir / "guest_credential";
    std::string stored;
    // A missing file leaves `stored` empty, which fails WellFormed.
    if (std::ifstream in(file); in) std::getline(in, stored);
    if (WellFormed(stored)) return stored;
    std::string secret = services::RandomHex(kHexLength / 2);
    if (!Write(file, secret)) {
        error = "cannot keep the guest credential in " + dir.string();
        return std::nullopt;
    }
    return secret;
}

}  // namespace backend
