// The Fields a template loader hands to Component::Bind: reads one component's JSON object, checks
// types, and defers references and calls until the whole tree exists. Internal to engine/data.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/fields.h"
#include "engine/data/resources.h"

namespace engine::detail {

// A load problem: where in the JSON it is ("children[2].components[0].title") and what it is.
struct LoadError {
    std::string where;
    std::string message;
};

// Finds an object by path inside the template being loaded; nullptr when there is none.
using PathFinder = std::function<GameObject*(std::string_view path)>;

// A reference or call read while binding; resolved once the tree is built. Returns "" or a message.
struct PendingLink {
    std::string where;
    std::function<std::string(const PathFinder&)> resolve;
};

// "a" + "b" -> "a.b"; "" + "b" -> "b".
std::string JoinPath(std::string_view where, std::string_view key);
std::string IndexPath(std::string_view where, std::string_view key, size_t index);

// The first component whose registered type name is `typeName`.
Component* FindComponentByType(const GameObject* object, std::string_view typeName);

// Typed reads of JSON values; false when the value has another shape.
namespace json {
bool Read(const Json& v, int& out);
bool Read(const Json& v, float& out);
bool Read(const Json& v, bool& out);
bool Read(const Json& v, std::string& out);
bool Read(const Json& v, Vector2& out);
bool Read(const Json& v, Vector3& out);  // [x, y] or [x, y, z]
bool Read(const Json& v, Color& out);    // "#RRGGBB", "#RRGGBBAA", [r, g, b] or [r, g, b, a]
}  // namespace json

class JsonFields final : public Fields {
public:
    // `ignored` keys belong to the loader ("type", "enabled") and need no Bind call.
    JsonFields(const Json& object, std::string where, std::vector<PendingLink>& links,
               std::initializer_list<std::string_view> ignored);

    using Fields::Field;
    void Field(std::string_view name, int& value) override;
    void Field(std::string_view name, float& value) override;
    void Field(std::string_view name, bool& value) override;
    void Field(std::string_view name, std::string& value) override;
    void Field(std::string_view name, Vector2& value) override;
    void Field(std::string_view name, Vector3& value) override;
    void Field(std::string_view name, Color& value) override;
    void Field(std::string_view name, std::vector<int>& value) override;
    void Field(std::string_view name, std::vector<float>& value) override;
    void Field(std::string_view name, std::vector<std::string>& value) override;
    void Field(std::string_view name, std::vector<Color>& value) override;
    void Field(std::string_view name, std::vector<Vector2>& value) override;

    // Call after Bind: the first problem met, or a key that no Bind call named.
    std::optional<LoadError> Finish() const;

protected:
    void RefField(std::string_view name, RefSetter set, std::string_view typeLabel) override;
    void RefListField(std::string_view name, std::function<void()> clear, RefSetter add,
                      std::string_view typeLabel) override;
    void EventField(std::string_view name,
                    std::function<void(std::function<void(const std::string*)>)> attach) override;

private:
    // The JSON value named `name`, marked as used; nullptr when absent or after an error.
    const Json* Take(std::string_view name);
    void Fail(std::string_view name, std::string message);
    template <class T>
    void Scalar(std::string_view name, T& value, const char* expected);
    template <class T>
    void List(std::string_view name, std::vector<T>& value, const char* expected);

    const Json& object_;
    std::string where_;
    std::vector<PendingLink>& links_;
    std::set<std::string, std::less<>> used_;
    std::optional<LoadError> error_;
};

}  // namespace engine::detail
