// The guest sign-in's custom id: a random 128-bit secret made once per install and kept in the data
// folder, readable by the user only. Unlike a device id it cannot be guessed from the machine.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace backend {

// Reads `dir`/guest_credential, or makes it when missing or malformed. nullopt (with the reason) only
// when it can be neither read nor written.
std::optional<std::string> GuestCredential(const std::filesystem::path& dir, std::string& error);

}  // namespace backend
