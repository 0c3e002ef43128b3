/*
 * Turns a relative resource path into a file under one process-wide root folder and returns its
 * contents as text or parsed JSON. Locate checks the path and picks the first extension that gives
 * a regular file; LoadText and LoadJson read what it found, and LoadJson hands the text to
 * ParseJson. The root is static state without a lock, so it has to be set before other threads
 * load.
 */
#include "engine/data/resources.h"

#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace engine {

namespace {

std::filesystem::path& RootPath() {
    static std::filesystem::path root = "assets";
    return root;
}

// Resource paths are relative and stay inside the asset folder.
bool IsSafeRelative(std::string_view path) {
    // A NUL would end the name early in the operating system call, so the file opened would differ
    // from the path checked.
    if (path.empty() || path.find('\0') != std::string_view::npos) return false;
    std::filesystem::path p(path);
    // Joining a rooted path with operator/ would discard the asset root. On Windows "C:x" is not
    // absolute but still has a root name.
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    // Whole components are compared: "a..b" passes, while "a/../b" is refused although it would
    // stay inside.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // An empty file sets failbit on text, not on in, so it comes back as an empty string instead
    // of nullopt.
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(text).str();
}

}  // namespace

void Resources::SetRoot(std::filesystem::path root) { RootPath() = std::move(root); }

const std::filesystem::path& Resources::Root() { return RootPath(); }

std::optional<std::filesystem::path> Resources::Locate(std::string_view path,
                                                       std::initializer_list<std::string_view> extensions) {
    if (!IsSafeRelative(path)) return std::nullopt;
    for (std::string_view ext : extensions) {
        // The extension is appended, not replaced: "a.b" with ".json" gives "a.b.json".
        std::filesystem::path candidate = RootPath() / (std::string(path) + std::string(ext));
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto file = Locate(path, {".json", ".txt", ""});
    if (!file) return std::nullopt;
    return ReadFile(*file);
}

std::optional<Json> Resources::LoadJson(std::string_view path) {
    auto file = Locate(path, {".json", ""});
    std::optional<std::string> text;
    if (file) text = ReadFile(*file);
    if (!text) {
        Debug::LogError("Resources: no JSON resource '" + std::string(path) + "'");
        return std::nullopt;
    }
    std::string error;
    auto json = ParseJson(*text, file->string(), error);
    if (!json) Debug::LogError(error);
    return json;
}

std::optional<Json> Resources::ParseJson(std::string_view text, std::string_view source, std::string& error) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        // what() starts with the library's own tag, "[json.exception.parse_error.101] parse error at ...".
        std::string what = e.what();
        auto at = what.find("parse error");
        error = std::string(source) + ": " + (at == std::string::npos ? what : what.substr(at));
        return std::nullopt;
    }
}

}  // namespace engine
