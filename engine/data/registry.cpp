/*
 * Holds the two name tables behind component creation and template calls, and converts argument
 * text for registered methods. Registration macros fill the tables during static initialisation;
 * loaders then look names up, and invokers pass their text through ParseArg before calling the
 * method.
 */
#include "engine/data/registry.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>

#include "engine/core/log.h"

namespace engine {

namespace {

// Function-local statics: registrations run from static initialisers in any library.
std::map<std::string, ComponentRegistry::Factory, std::less<>>& Components() {
    static std::map<std::string, ComponentRegistry::Factory, std::less<>> map;
    return map;
}

std::map<std::string, MethodRegistry::Entry, std::less<>>& Methods() {
    // std::less<> allows lookup by string_view without building a string.
    static std::map<std::string, MethodRegistry::Entry, std::less<>> map;
    return map;
}

template <class Number>
bool ParseNumber(const std::string* text, Number& out) {
    if (!text || text->empty()) return false;
    const char* first = text->data();
    const char* last = first + text->size();
    // from_chars accepts no leading '+', so one is skipped. "+-5" keeps its plus and is refused.
    if (*first == '+' && last - first > 1 && first[1] != '-') ++first;
    Number value{};
    auto [end, ec] = std::from_chars(first, last, value);
    // The whole text must be consumed: "12abc", "5 " and, for an int, "2.0" all fail.
    if (ec != std::errc() || end != last) return false;
    if constexpr (std::is_floating_point_v<Number>)
        if (!std::isfinite(value)) return false;
    out = value;
    return true;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        // tolower is undefined for negative values other than EOF, hence the casts.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

bool ComponentRegistry::Add(std::string_view typeName, Factory factory) {
    // try_emplace leaves an existing entry as it is, so a duplicate name returns false.
    auto [it, added] = Components().try_emplace(std::string(typeName), std::move(factory));
    if (!added) Debug::LogError("ComponentRegistry: '" + std::string(typeName) + "' registered twice; keeping the first");
    return added;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) {
    auto it = Components().find(typeName);
    if (it == Components().end()) return nullptr;
    return it->second();
}

bool ComponentRegistry::Has(std::string_view typeName) { return Components().contains(typeName); }

bool MethodRegistry::Add(std::string_view qualifiedName, std::string componentType, Invoker invoker) {
    auto [it, added] =
        Methods().try_emplace(std::string(qualifiedName), Entry{std::move(componentType), std::move(invoker)});
    if (!added) Debug::LogError("MethodRegistry: '" + std::string(qualifiedName) + "' registered twice; keeping the first");
    return added;
}

const MethodRegistry::Entry* MethodRegistry::Find(std::string_view qualifiedName) {
    auto it = Methods().find(qualifiedName);
    // The pointer stays valid as the map grows, so parsed calls can hold on to it.
    return it == Methods().end() ? nullptr : &it->second;
}

namespace detail {

bool ParseArg(const std::string* text, int& out) { return ParseNumber(text, out); }

bool ParseArg(const std::string* text, float& out) { return ParseNumber(text, out); }

bool ParseArg(const std::string* text, bool& out) {
    if (!text) return false;
    // Only these two words count, in any letter case; "1" is refused.
    if (EqualsIgnoreCase(*text, "true")) out = true;
    else if (EqualsIgnoreCase(*text, "false")) out = false;
    else return false;
    return true;
}

bool ParseArg(const std::string* text, std::string& out) {
    if (!text) return false;
    out = *text;
    return true;
}

bool ParseArg(const std::string* text, Vector2& out) {
    if (!text) return false;
    size_t comma = text->find(',');
    if (comma == std::string::npos) return false;
    // "3,4" splits into "3" and "4". In "1,2,3" the second part is "2,3", which fails to parse, as
    // does a space after the comma.
    std::string x = text->substr(0, comma), y = text->substr(comma + 1);
    // Filled aside so that a bad y leaves `out` unchanged.
    Vector2 value;
    if (!ParseNumber(&x, value.x) || !ParseNumber(&y, value.y)) return false;
    out = value;
    return true;
}

}  // namespace detail

}  // namespace engine
