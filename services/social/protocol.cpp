/*
 * Holds the protocol's permission list, id check and error envelope.
 */
#include "services/social/protocol.h"

namespace social {

const std::vector<std::string>& KnownPermissions() {
    static const std::vector<std::string> kPermissions = {"public_profile", "email", "user_friends"};
    return kPermissions;
}

bool IsGraphId(std::string_view id) {
    if (id.empty() || id.size() > 32) return false;
    for (char c : id)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string GraphError(std::string_view message, int code) {
    // GraphError("x", 190) gives {"error":{"code":190,"message":"x","type":"OAuthException"}}:
    // nlohmann reads a list of text-keyed pairs as an object.
    return nlohmann::json{{"error", {{"message", message}, {"type", "OAuthException"}, {"code", code}}}}.dump();
}

}  // namespace social
