// How a component declares the fields a template may set:
//
//   void Pause::Bind(Fields& f) {
//       f.Field("title", title);          // Ref<Text>: a path inside the template, "panel/title"
//       f.Field("score", scoreFormat);    // std::string
//       f.Field("onHome", onHome);        // Event<>: [{"target": "path", "method": "Pause.OnClickHome"}]
//   }
//
// The template loader calls Bind with a Fields that reads the component's JSON; keys no Bind call
// names are load errors. Colours are "#RRGGBB" / "#RRGGBBAA" or [r,g,b,a] (0..1); vectors are arrays.
#pragma once

#include <charconv>
#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Component;

class Fields {
public:
    virtual ~Fields() = default;

    virtual void Field(std::string_view name, int& value) = 0;
    virtual void Field(std::string_view name, float& value) = 0;
    virtual void Field(std::string_view name, bool& value) = 0;
    virtual void Field(std::string_view name, std::string& value) = 0;
    virtual void Field(std::string_view name, Vector2& value) = 0;
    virtual void Field(std::string_view name, Vector3& value) = 0;
    virtual void Field(std::string_view name, Color& value) = 0;
    virtual void Field(std::string_view name, std::vector<int>& value) = 0;
    virtual void Field(std::string_view name, std::vector<float>& value) = 0;
    virtual void Field(std::string_view name, std::vector<std::string>& value) = 0;
    virtual void Field(std::string_view name, std::vector<Color>& value) = 0;
    virtual void Field(std::string_view name, std::vector<Vector2>& value) = 0;

    template <class E>
        requires std::is_enum_v<E>
    void Field(std::string_view name, E& value) {
        int v = static_cast<int>(value);
        Field(name, v);
        value = static_cast<E>(v);
    }

    // References to objects or components inside the same template, by path from its root.
    template <class T>
    void Field(std::string_view name, Ref<T>& ref) {
        RefField(name, [&ref](GameObject* target) -> bool { return Assign(ref, target); }, TypeLabel<T>());
    }
    template <class T>
    void Field(std::string_view name, std::vector<Ref<T>>& refs) {
        RefListField(
            name, [&refs]() { refs.clear(); },
            [&refs](GameObject* target) -> bool {
                Ref<T> r;
                if (!Assign(r, target)) return false;
                refs.push_back(r);
                return true;
            },
            TypeLabel<T>());
    }

    // Persistent calls: registered methods on components found by path. The event's argument (if
    // any) is passed on when the call names no "arg" of its own.
    void Field(std::string_view name, Event<>& event) { EventField(name, [&event](auto fn) { event.AddListener([fn] { fn(NoArg()); }); }); }
    template <class A>
    void Field(std::string_view name, Event<A>& event) {
        EventField(name, [&event](auto fn) { event.AddListener([fn](A a) { fn(ToArg(a)); }); });
    }

    // A call target bound from the template: invoked with the event's argument in text form.
    using BoundCall = std::function<void(const std::string* dynamicArg)>;

protected:
    using RefSetter = std::function<bool(GameObject*)>;
    virtual void RefField(std::string_view name, RefSetter set, std::string_view typeLabel) = 0;
    virtual void RefListField(std::string_view name, std::function<void()> clear, RefSetter add,
                              std::string_view typeLabel) = 0;
    // `attach` receives a function taking the dynamic argument (nullptr when the event has none).
    virtual void EventField(std::string_view name,
                            std::function<void(std::function<void(const std::string*)>)> attach) = 0;

private:
    static const std::string* NoArg() { return nullptr; }
    template <class A>
    static const std::string* ToArg(const A& a) {
        thread_local std::string text;
        if constexpr (std::is_same_v<A, std::string>) text = a;
        else if constexpr (std::is_same_v<A, bool>) text = a ? "true" : "false";
        else if constexpr (std::is_same_v<A, Vector2>) text = ShortestText(a.x) + "," + ShortestText(a.y);
        else text = std::to_string(a);
        return &text;
    }
    // The shortest text that reads back as the same float.
    static std::string ShortestText(float v) {
        char buffer[32];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
        return std::string(buffer, ec == std::errc() ? end : buffer);
    }
    template <class T>
    static std::string_view TypeLabel() {
        if constexpr (std::is_same_v<T, GameObject>) return "GameObject";
        else return "Component";
    }
    template <class T>
    static bool Assign(Ref<T>& ref, GameObject* target) {
        if (!target) { ref = nullptr; return true; }
        if constexpr (std::is_same_v<T, GameObject>) {
            ref = target;
            return true;
        } else {
            T* c = target->GetComponent<T>();
            ref = c;
            return c != nullptr;
        }
    }
};

}  // namespace engine
