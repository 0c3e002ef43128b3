#include "engine/render/font_library.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/data/resources.h"
#include "engine/render/utf8.h"

namespace engine {

namespace {
constexpr int kProbeSize = 16;
constexpr size_t kMaxOpenFaces = 48;
}

FontLibrary::FontLibrary() {
    if (TTF_Init() != 0) Debug::LogError(std::string("fonts: TTF_Init failed: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    CloseAll();
    TTF_Quit();
}

void FontLibrary::CloseAll() {
    for (auto& [key, entry] : opened_) TTF_CloseFont(entry.font);
    opened_.clear();
    for (auto& file : files_)
        if (file.probe) TTF_CloseFont(file.probe);
    files_.clear();
    names_.clear();
    fallback_.clear();
}

void FontLibrary::Reload() {
    CloseAll();
    loaded_ = false;
}

int FontLibrary::AddFile(const std::string& path, long index) {
    for (size_t i = 0; i < files_.size(); ++i)
        if (files_[i].path == path && files_[i].index == index) return files_[i].probe ? static_cast<int>(i) : -1;
    std::filesystem::path full(path);
    if (full.is_relative()) full = Resources::Root() / full;
    TTF_Font* probe = TTF_OpenFontIndex(full.string().c_str(), kProbeSize, index);
    if (!probe) Debug::LogWarning("fonts: cannot open " + full.string() + ": " + TTF_GetError());
    files_.push_back({full.string(), index, probe});
    return probe ? static_cast<int>(files_.size() - 1) : -1;
}

void FontLibrary::LoadTable() {
    loaded_ = true;
    auto table = Resources::LoadJson("fonts");
    if (!table || !table->is_object()) {
        Debug::LogError("fonts: fonts.json is missing or not an object; text will not render");
        return;
    }
    for (auto& [name, list] : table->items()) {
        std::vector<int> faces;
        if (!list.is_array()) {
            Debug::LogWarning("fonts: '" + name + "' is not a list of files");
            continue;
        }
        for (auto& entry : list) {
            int face = -1;
            if (entry.is_string()) {
                face = AddFile(entry.get<std::string>(), 0);
            } else if (entry.is_object() && entry.contains("file") && entry["file"].is_string()) {
                long index = entry.contains("index") && entry["index"].is_number_integer() ? entry["index"].get<long>() : 0;
                face = AddFile(entry["file"].get<std::string>(), index);
            } else {
                Debug::LogWarning("fonts: '" + name + "' has an entry that is neither a file nor {file, index}");
            }
            if (face >= 0) faces.push_back(face);
        }
        if (faces.empty()) {
            Debug::LogWarning("fonts: no file of '" + name + "' opens");
            continue;
        }
        if (fallback_.empty()) fallback_ = faces;
        names_[name] = std::move(faces);
    }
}

const std::vector<int>& FontLibrary::FacesOf(const std::string& fontName) {
    if (!loaded_) LoadTable();
    auto it = names_.find(fontName);
    return it != names_.end() ? it->second : fallback_;
}

TTF_Font* FontLibrary::Open(int face, int pixelSize, int style) {
    if (face < 0 || face >= static_cast<int>(files_.size()) || !files_[face].probe || pixelSize <= 0) return nullptr;
    auto key = std::make_tuple(face, pixelSize, style);
    if (auto it = opened_.find(key); it != opened_.end()) {
        it->second.lastUse = ++uses_;
        return it->second.font;
    }
    if (opened_.size() >= kMaxOpenFaces) {
        auto oldest = std::min_element(opened_.begin(), opened_.end(),
                                       [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
        TTF_CloseFont(oldest->second.font);
        opened_.erase(oldest);
    }
    TTF_Font* font = TTF_OpenFontIndex(files_[face].path.c_str(), pixelSize, files_[face].index);
    if (!font) {
        Debug::LogWarning("fonts: cannot open " + files_[face].path + " at " + std::to_string(pixelSize) + ": " +
                          TTF_GetError());
        return nullptr;
    }
    TTF_SetFontStyle(font, style);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    opened_[key] = {font, ++uses_};
    return font;
}

bool FontLibrary::HasGlyph(int face, char32_t cp) {
    if (face < 0 || face >= static_cast<int>(files_.size()) || !files_[face].probe) return false;
    return TTF_GlyphIsProvided32(files_[face].probe, cp) != 0;
}

int FontLibrary::FaceWithGlyph(const std::vector<int>& faces, char32_t cp) {
    for (int face : faces)
        if (HasGlyph(face, cp)) return face;
    return -1;
}

void FontLibrary::PrepareShaping(TTF_Font* font, std::string_view text) {
    const char* script = "Latn";
    for (size_t pos = 0; pos < text.size();) {
        char32_t cp = utf8::Next(text, pos);
        if (!utf8::IsNeutral(cp)) {
            script = utf8::ScriptTag(cp);
            break;
        }
    }
    TTF_SetFontScriptName(font, script);
}

}  // namespace engine
