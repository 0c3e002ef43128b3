/*
 * Opens the font files named in the fonts table and hands out faces by font name, size and style.
 * A face is an index into files_, and names_ and fallback_ hold lists of such indices. The table
 * is read on the first FacesOf call, and again on the first one after Reload. Callers get a list
 * from FacesOf, pick a face with FaceWithGlyph, and pass it to Open for a font set to the wanted
 * size and style.
 */
#include "engine/render/font_library.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/data/resources.h"
#include "engine/render/utf8.h"

namespace engine {

namespace {
constexpr int kFirstSize = 16;
}

FontLibrary::FontLibrary() {
    if (TTF_Init() != 0) Debug::LogError(std::string("fonts: TTF_Init failed: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    // Fonts have to be closed while SDL_ttf is still running.
    CloseAll();
    TTF_Quit();
}

void FontLibrary::CloseAll() {
    for (auto& file : files_)
        if (file.font) TTF_CloseFont(file.font);
    // All three containers are emptied together, since the indices in the other two mean nothing
    // once files_ is gone. Faces and fonts handed out earlier must not be used after this.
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
        if (files_[i].path == path && files_[i].index == index) return files_[i].font ? static_cast<int>(i) : -1;
    std::filesystem::path full(path);
    if (full.is_relative()) full = Resources::Root() / full;
    TTF_Font* font = TTF_OpenFontIndex(full.string().c_str(), kFirstSize, index);
    if (!font) {
        Debug::LogWarning("fonts: cannot open " + full.string() + ": " + TTF_GetError());
    } else {
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    // A file that failed to open is kept too, with a null font. Entries are only appended, so
    // existing faces keep their index.
    files_.push_back({full.string(), index, font, kFirstSize, TTF_STYLE_NORMAL});
    return font ? static_cast<int>(files_.size() - 1) : -1;
}

void FontLibrary::LoadTable() {
    // Set before reading, so a missing table is logged once and not at each lookup.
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
        // The first name with a usable file also serves names the table lacks. The copy must come
        // before the move below, which empties the list.
        if (fallback_.empty()) fallback_ = faces;
        names_[name] = std::move(faces);
    }
}

const std::vector<int>& FontLibrary::FacesOf(const std::string& fontName) {
    if (!loaded_) LoadTable();
    auto it = names_.find(fontName);
    return it != names_.end() ? it->second : fallback_;
}

// Each face has one shared font object that is resized in place. A returned font keeps its size
// and style only until the next Open of the same face.
TTF_Font* FontLibrary::Open(int face, int pixelSize, int style) {
    if (face < 0 || face >= static_cast<int>(files_.size()) || !files_[face].font || pixelSize <= 0) return nullptr;
    FontFile& file = files_[face];
    if (file.pixelSize != pixelSize) {
        if (TTF_SetFontSize(file.font, pixelSize) != 0) {
            Debug::LogWarning("fonts: cannot size " + file.path + " at " + std::to_string(pixelSize) + ": " +
                              TTF_GetError());
            // Zero never equals a valid request, so the next call sets the size again instead of
            // relying on an unknown state.
            file.pixelSize = 0;
            return nullptr;
        }
        file.pixelSize = pixelSize;
    }
    if (file.style != style) {
        TTF_SetFontStyle(file.font, style);
        file.style = style;
    }
    return file.font;
}

bool FontLibrary::HasGlyph(int face, char32_t cp) {
    if (face < 0 || face >= static_cast<int>(files_.size()) || !files_[face].font) return false;
    return TTF_GlyphIsProvided32(files_[face].font, cp) != 0;
}

int FontLibrary::FaceWithGlyph(const std::vector<int>& faces, char32_t cp) {
    // List order is priority: the first face that has the character wins.
    for (int face : faces)
        if (HasGlyph(face, cp)) return face;
    return -1;
}

void FontLibrary::PrepareShaping(TTF_Font* font, std::string_view text) {
    // The first character that is not neutral decides the script for the whole text; empty or
    // fully neutral text stays Latin. The setting remains on the font, so it has to be made anew
    // for each text.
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
