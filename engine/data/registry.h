// Component types and callable methods by name, for templates and scenes.
//
//   REGISTER_COMPONENT(Pause);                 // in pause.cpp; Pause must override TypeName via
//                                              // COMPONENT_TYPE(Pause) in its class body
//   REGISTER_METHOD(Pause, OnClickHome);       // void Pause::OnClickHome()
//   REGISTER_METHOD_ARG(GameList, OnClickStartGame, int);  // void GameList::OnClickStartGame(int)
//
// A template call names "Pause.OnClickHome"; its "arg" (or the event's own argument) is converted to
// the method's argument type (int, float, bool, std::string or Vector2 written "x,y").
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static bool Add(std::string_view typeName, Factory factory);
    static std::unique_ptr<Component> Create(std::string_view typeName);  // nullptr when unknown
    static bool Has(std::string_view typeName);
};

class MethodRegistry {
public:
    // Calls the method on the component; the text is the call's argument (nullptr for none).
    // Returns false when the argument does not convert.
    using Invoker = std::function<bool(Component*, const std::string* arg)>;
    struct Entry {
        std::string componentType;
        Invoker invoke;
    };
    static bool Add(std::string_view qualifiedName, std::string componentType, Invoker invoker);
    static const Entry* Find(std::string_view qualifiedName);
};

namespace detail {
bool ParseArg(const std::string* text, int& out);
bool ParseArg(const std::string* text, float& out);
bool ParseArg(const std::string* text, bool& out);
bool ParseArg(const std::string* text, std::string& out);
bool ParseArg(const std::string* text, Vector2& out);  // "x,y"
}  // namespace detail

}  // namespace engine

#define COMPONENT_TYPE(T) \
    const char* TypeName() const override { return #T; }

#define TRIO_CONCAT_INNER(a, b) a##b
#define TRIO_CONCAT(a, b) TRIO_CONCAT_INNER(a, b)

#define REGISTER_COMPONENT(T)                                                           \
    [[maybe_unused]] static const bool TRIO_CONCAT(trio_component_registered_, __LINE__) = \
        ::engine::ComponentRegistry::Add(#T, [] { return std::make_unique<T>(); })

#define REGISTER_METHOD(T, M)                                                                     \
    [[maybe_unused]] static const bool TRIO_CONCAT(trio_method_registered_, __LINE__) =           \
        ::engine::MethodRegistry::Add(#T "." #M, #T, [](::engine::Component* c, const std::string*) { \
            static_cast<T*>(c)->M();                                                              \
            return true;                                                                          \
        })

#define REGISTER_METHOD_ARG(T, M, ArgType)                                                              \
    [[maybe_unused]] static const bool TRIO_CONCAT(trio_method_registered_, __LINE__) =                 \
        ::engine::MethodRegistry::Add(#T "." #M, #T, [](::engine::Component* c, const std::string* a) { \
            ArgType value{};                                                                            \
            if (!::engine::detail::ParseArg(a, value)) return false;                                    \
            static_cast<T*>(c)->M(value);                                                               \
            return true;                                                                                \
        })
