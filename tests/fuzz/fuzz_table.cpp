// The table reader on any text, as every record type of the game's tables.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/config/Configs.h"

namespace {

template <class T>
void Read(const std::string& text) {
    std::vector<T> rows;
    std::string error;
    Configs::GetJsonArray(text, rows, error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Read<TPlayer>(text);
    Read<TLife>(text);
    Read<TAchive>(text);
    Read<TTask>(text);
    Read<TActivity>(text);
    Read<TSound>(text);
    Read<TLanguage>(text);
    Read<G3CateroryModel>(text);
    Read<LevelModel>(text);
    return 0;
}
