// The fonts named in assets/fonts.json and the faces opened from them. Each name maps to font files in
// fallback order:
//   { "font/font_common": ["/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
//                          {"file": "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", "index": 2}] }
// Relative files are under the asset folder. A file that does not open is skipped (logged), so a label
// keeps rendering as long as any font works.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The faces (indices into the opened files) serving a font name, in fallback order. An unknown name,
    // or one none of whose files open, gets the faces of the first usable name. Empty when no font works.
    const std::vector<int>& FacesOf(const std::string& fontName);
    // The face set to a pixel size and TTF style; nullptr when it cannot be used. Each font file is
    // opened once and resized as asked, so the pointer holds this size and style only until the next
    // Open of the same face.
    TTF_Font* Open(int face, int pixelSize, int style);
    // The first of `faces` that has a glyph for `cp`, or -1.
    int FaceWithGlyph(const std::vector<int>& faces, char32_t cp);
    bool HasGlyph(int face, char32_t cp);
    // Tells the shaper the script of `text` (its first letter decides), so Devanagari conjuncts and
    // vowel signs are formed. Call before measuring or rendering with `font`.
    static void PrepareShaping(TTF_Font* font, std::string_view text);
    // Rereads fonts.json (after the asset root changed) and closes every face.
    void Reload();

private:
    struct FontFile {
        std::string path;
        long index = 0;
        TTF_Font* font = nullptr;  // the one face of this file; nullptr when it does not open
        int pixelSize = 0, style = 0;
    };
    void LoadTable();
    int AddFile(const std::string& path, long index);
    void CloseAll();

    bool loaded_ = false;
    std::vector<FontFile> files_;
    std::map<std::string, std::vector<int>> names_;
    std::vector<int> fallback_;
};

}  // namespace engine
