// Resources packed with the app, addressed by a path under assets/ without extension
// ("Config/Player", "Prefabs/pause"). Text and JSON are read from disk on each call; caches live in
// the facilities that own decoded resources (sprites, fonts, clips).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::json;

class Resources {
public:
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    // The file for a resource path, trying the given extensions in order; nullopt when none exists or
    // the path tries to leave the asset folder.
    static std::optional<std::filesystem::path> Locate(std::string_view path,
                                                       std::initializer_list<std::string_view> extensions);
    static std::optional<std::string> LoadText(std::string_view path);  // .json, .txt
    // Parsed JSON; nullopt (with the parse error logged, naming the file) when missing or malformed.
    static std::optional<Json> LoadJson(std::string_view path);
    // Parses JSON text without logging; on failure `error` reads "<source>: parse error at line L, column C: ...".
    static std::optional<Json> ParseJson(std::string_view text, std::string_view source, std::string& error);
};

}  // namespace engine
