// UTF-8 decoding and the few character classes text layout needs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::utf8 {

// Decodes the code point at `pos` and advances `pos`; malformed bytes decode as U+FFFD one byte at a time.
char32_t Next(std::string_view text, size_t& pos);
void Append(std::string& out, char32_t cp);

bool IsSpace(char32_t cp);
// Ideographs and kana: a line may break before and after each of them.
bool IsBreakAnywhere(char32_t cp);
// Marks, joiners, spaces and punctuation: they stay in the run of the character before them.
bool IsNeutral(char32_t cp);

// The OpenType script tag HarfBuzz needs to shape a run of this character ("Deva", "Cyrl", ...).
const char* ScriptTag(char32_t cp);

}  // namespace engine::utf8
