// The id a tween is filed under, separate from the object it animates: a number (or enum), a text or
// an address. An empty id matches nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace engine {

class TweenId {
  public:
    TweenId() = default;
    template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) || std::is_enum_v<I> TweenId(I value)
        : value_(static_cast<int64_t>(value)) {}
    TweenId(std::string text) {
        if (!text.empty()) value_ = std::move(text);
    }
    TweenId(std::string_view text) : TweenId(std::string(text)) {}
    TweenId(const char* text) : TweenId(std::string(text ? text : "")) {}
    TweenId(const void* address) {
        if (address) value_ = address;
    }

    bool empty() const { return std::holds_alternative<std::monostate>(value_); }
    bool operator==(const TweenId&) const = default;

  private:
    std::variant<std::monostate, int64_t, std::string, const void*> value_;
};

}  // namespace engine
