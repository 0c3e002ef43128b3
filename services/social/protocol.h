// What the social sign-in client and its stand-in agree on: the app's id, the read permissions a
// consent may grant, graph ids and the Graph error envelope.
//
//   GET  /{appId}?fields=id,name                  -> {"id","name"}                      (public)
//   GET  /dialog/oauth?client_id&scope&state&response_type=token
//                                                 -> {"consent","app","user","scopes","state"}
//   POST /dialog/oauth/confirm {"consent","state"} -> {"access_token","token_type","expires_in","user_id","granted_scopes"}
//   GET  /me?fields=...&access_token=...          -> the fields asked for ("id", "name", "first_name",
//                                                    "picture.width(W).height(H)")
//   GET  /{id}/picture?type&width&height&access_token  -> the picture itself (image/png)
//   GET  /debug_token?input_token&access_token={appId}|{appSecret} -> {"data":{...}}   (server to server)
//   Errors: HTTP 400, {"error":{"message","type":"OAuthException","code"}}.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace social {

// The app the client signs in to unless the settings name another ("social.appId").
inline constexpr const char* kDefaultAppId = "7710000000001";

// The permissions a consent may grant.
const std::vector<std::string>& KnownPermissions();

// Graph ids (users, apps) are decimal digits, at most 32 of them.
bool IsGraphId(std::string_view id);

// Graph error codes.
inline constexpr int kInvalidParameter = 100;
inline constexpr int kUnknownApp = 101;
inline constexpr int kInvalidToken = 190;

std::string GraphError(std::string_view message, int code);

}  // namespace social
