/*
 * Turns one component's JSON object into field values in two stages. While Bind runs, the Field
 * overloads look their keys up through one shared step, convert plain values at once, and check
 * references and event calls for shape before queueing them as links. The links later receive a
 * path finder, find their targets and set references or attach listeners. The first problem met is
 * kept and stops later reads, so Finish has to be called after Bind to learn of it.
 */
#include "engine/data/json_fields.h"

#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/data/registry.h"

namespace engine::detail {

std::string JoinPath(std::string_view where, std::string_view key) {
    if (where.empty()) return std::string(key);
    std::string out(where);
    out += '.';
    out += key;
    return out;
}

// The index follows the joined path: "a", "children" and 2 give "a.children[2]", and an empty
// `where` gives "children[2]".
std::string IndexPath(std::string_view where, std::string_view key, size_t index) {
    return JoinPath(where, key) + "[" + std::to_string(index) + "]";
}

// The comparison is exact, so asking for a base type's name does not find a component that reports
// a derived one. Event calls rely on this match, because a registered invoker casts the component
// to its type without checking.
Component* FindComponentByType(const GameObject* object, std::string_view typeName) {
    for (const auto& c : object->components())
        if (typeName == c->TypeName()) return c.get();
    return nullptr;
}

namespace json {

bool Read(const Json& v, int& out) {
    // A number written with a fraction is refused even when it is whole, so 3.0 is not an integer
    // here.
    if (!v.is_number_integer()) return false;
    // Unsigned values are compared before any signed conversion, since one above the int64_t range
    // could turn negative and pass the check. 3000000000 exceeds 2147483647 and is refused.
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(u);
        return true;
    }
    auto i = v.get<int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(i);
    return true;
}

bool Read(const Json& v, float& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    // Written as a negated <= so that NaN, which fails every comparison, is refused too. 1e39 is a
    // valid double but lies beyond the float range of about 3.4e38, so it is also refused.
    if (!(std::abs(d) <= std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}

bool Read(const Json& v, bool& out) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}

bool Read(const Json& v, std::string& out) {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}

namespace {

// Reads 'count' numbers from an array of between minCount and maxCount numbers.
bool ReadNumbers(const Json& v, size_t minCount, size_t maxCount, float* out) {
    // `out` needs room for maxCount numbers. Slots past the array's own length are left alone,
    // which is how callers supply defaults, and a failure midway may already have written earlier
    // slots, so callers pass a scratch array.
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) return false;
    for (size_t i = 0; i < v.size(); ++i)
        if (!Read(v[i], out[i])) return false;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ReadHexColor(const std::string& s, Color& out) {
    // Both accepted lengths are odd, one '#' plus whole pairs, so s[i + 1] below stays inside the
    // string.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Alpha starts at 255 and is replaced only by a fourth pair. "#FF8000" gives 15*16+15 = 255,
    // 8*16+0 = 128 and 0, with alpha still 255.
    uint8_t bytes[4] = {255, 255, 255, 255};
    for (size_t i = 1, b = 0; i < s.size(); i += 2, ++b) {
        int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes[b] = static_cast<uint8_t>(hi * 16 + lo);
    }
    out = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

}  // namespace

bool Read(const Json& v, Vector2& out) {
    float n[2];
    if (!ReadNumbers(v, 2, 2, n)) return false;
    out = {n[0], n[1]};
    return true;
}

bool Read(const Json& v, Vector3& out) {
    // With two numbers z stays 0.
    float n[3] = {0, 0, 0};
    if (!ReadNumbers(v, 2, 3, n)) return false;
    out = {n[0], n[1], n[2]};
    return true;
}

bool Read(const Json& v, Color& out) {
    if (v.is_string()) return ReadHexColor(v.get_ref<const std::string&>(), out);
    // With three numbers alpha stays 1.
    float n[4] = {1, 1, 1, 1};
    if (!ReadNumbers(v, 3, 4, n)) return false;
    out = {n[0], n[1], n[2], n[3]};
    return true;
}

}  // namespace json

JsonFields::JsonFields(const Json& object, std::string where, std::vector<PendingLink>& links,
                       std::initializer_list<std::string_view> ignored)
    : object_(object), where_(std::move(where)), links_(links) {
    // Keys seeded here count as used from the start, so Finish does not report them as unknown.
    for (std::string_view key : ignored) used_.emplace(key);
}

// The name is marked even when the key is absent, which is normal and leaves the field at its
// current value. After an error nothing more is read or marked.
const Json* JsonFields::Take(std::string_view name) {
    if (error_) return nullptr;
    used_.emplace(name);
    auto it = object_.find(name);
    return it == object_.end() ? nullptr : &*it;
}

void JsonFields::Fail(std::string_view name, std::string message) {
    // Later failures are dropped, so the report names the earliest problem in Bind order.
    if (!error_) error_ = LoadError{JoinPath(where_, name), std::move(message)};
}

template <class T>
void JsonFields::Scalar(std::string_view name, T& value, const char* expected) {
    const Json* v = Take(name);
    // The readers write `value` only on success, so a mismatch keeps the field's previous value.
    // JSON null is a mismatch here, unlike for references and events.
    if (v && !json::Read(*v, value)) Fail(name, std::string("expected ") + expected);
}

template <class T>
void JsonFields::List(std::string_view name, std::vector<T>& value, const char* expected) {
    const Json* v = Take(name);
    if (!v) return;
    // Items are gathered aside and moved in at the end, so a bad element leaves the field's list
    // untouched. A good list replaces the old contents rather than adding to them, and [] empties
    // it.
    std::vector<T> items;
    bool ok = v->is_array();
    for (size_t i = 0; ok && i < v->size(); ++i) ok = json::Read((*v)[i], items.emplace_back());
    if (!ok) return Fail(name, std::string("expected a list of ") + expected);
    value = std::move(items);
}

void JsonFields::Field(std::string_view name, int& value) { Scalar(name, value, "an integer"); }
void JsonFields::Field(std::string_view name, float& value) { Scalar(name, value, "a number"); }
void JsonFields::Field(std::string_view name, bool& value) { Scalar(name, value, "true or false"); }
void JsonFields::Field(std::string_view name, std::string& value) { Scalar(name, value, "a string"); }
void JsonFields::Field(std::string_view name, Vector2& value) { Scalar(name, value, "[x, y]"); }
void JsonFields::Field(std::string_view name, Vector3& value) { Scalar(name, value, "[x, y, z]"); }
void JsonFields::Field(std::string_view name, Color& value) { Scalar(name, value, "a colour"); }
void JsonFields::Field(std::string_view name, std::vector<int>& value) { List(name, value, "integers"); }
void JsonFields::Field(std::string_view name, std::vector<float>& value) { List(name, value, "numbers"); }
void JsonFields::Field(std::string_view name, std::vector<std::string>& value) { List(name, value, "strings"); }
void JsonFields::Field(std::string_view name, std::vector<Color>& value) { List(name, value, "colours"); }
void JsonFields::Field(std::string_view name, std::vector<Vector2>& value) { List(name, value, "[x, y]"); }

namespace {

// Sets one reference from its path; "" or a message.
std::string SetRef(const PathFinder& find, const std::optional<std::string>& path,
                   const std::function<bool(GameObject*)>& set) {
    // Null clears a single reference, or adds an empty entry when `set` appends to a list. An
    // empty string is still a path and goes to `find`.
    if (!path) {
        set(nullptr);
        return "";
    }
    GameObject* target = find(*path);
    if (!target) return "no object '" + *path + "'";
    if (!set(target)) return "no component of the field's type at '" + *path + "'";
    return "";
}

// A path, or nullopt for null (an empty reference); false for any other value.
bool ReadRefPath(const Json& v, std::optional<std::string>& out) {
    if (v.is_null()) {
        out.reset();
        return true;
    }
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}

}  // namespace

void JsonFields::RefField(std::string_view name, RefSetter set, std::string_view /*typeLabel*/) {
    const Json* v = Take(name);
    if (!v) return;
    std::optional<std::string> path;
    if (!ReadRefPath(*v, path)) return Fail(name, "expected a path (string) or null");
    // The path is copied into the link, but `set` refers to the component's own Ref, so the
    // component must still exist at the same address when the link is resolved.
    links_.push_back({JoinPath(where_, name), [path, set = std::move(set)](const PathFinder& find) {
                          return SetRef(find, path, set);
                      }});
}

void JsonFields::RefListField(std::string_view name, std::function<void()> clear, RefSetter add,
                              std::string_view /*typeLabel*/) {
    const Json* v = Take(name);
    if (!v) return;
    std::vector<std::optional<std::string>> paths;
    bool ok = v->is_array();
    for (size_t i = 0; ok && i < v->size(); ++i) ok = ReadRefPath((*v)[i], paths.emplace_back());
    if (!ok) return Fail(name, "expected a list of paths");
    // The whole list becomes one link, which keeps its entries in order. ["a", null, "b"] yields
    // three references with the middle one empty.
    links_.push_back({JoinPath(where_, name),
                      [paths = std::move(paths), clear = std::move(clear), add = std::move(add)](const PathFinder& find) {
                          // Clearing waits until resolution, so defaults survive when the key is
                          // absent or malformed. The first path that fails ends the loop and its
                          // message is returned.
                          clear();
                          for (const auto& path : paths)
                              if (std::string error = SetRef(find, path, add); !error.empty()) return error;
                          return std::string();
                      }});
}

namespace {

// One persistent call as written in a template.
struct CallSpec {
    std::string target;
    std::string method;
    // Points into the method registry, whose map nodes keep their address as more methods are
    // added.
    const MethodRegistry::Entry* entry = nullptr;
    std::optional<std::string> arg;  // static argument; the event's own when absent
};

// "" when `v` reads as a call, else the message; `key` names the offending key.
std::string ReadCall(const Json& v, CallSpec& out, std::string& key) {
    if (!v.is_object()) return "expected {\"target\": path, \"method\": \"Type.Method\"}";
    for (const auto& [k, value] : v.items()) {
        // Set before the value is checked, so each early return below leaves the offending key for
        // the caller's error path.
        key = k;
        if (k == "target") {
            if (!value.is_string()) return "expected a path (string)";
            out.target = value.get<std::string>();
        } else if (k == "method") {
            if (!value.is_string()) return "expected \"Type.Method\"";
            out.method = value.get<std::string>();
            out.entry = MethodRegistry::Find(out.method);
            if (!out.entry) return "unknown method '" + out.method + "'";
        } else if (k == "arg") {
            // Every argument is kept as text, the form the invokers parse: true becomes "true" and
            // 5 becomes "5". Null leaves `arg` unset, the same as omitting it.
            if (value.is_string()) out.arg = value.get<std::string>();
            else if (value.is_boolean()) out.arg = value.get<bool>() ? "true" : "false";
            else if (value.is_number()) out.arg = value.dump();
            else if (!value.is_null()) return "expected a string, number or boolean";
        } else {
            return "unknown key '" + k + "'";
        }
    }
    // A missing key has no position of its own, so the error is placed on the call entry itself.
    key.clear();
    if (!v.contains("target")) return "missing \"target\"";
    if (!v.contains("method")) return "missing \"method\"";
    return "";
}

// The listener body: calls the method on the target while it lives; a refused argument is
// reported once so a per-frame event cannot flood the log.
Fields::BoundCall MakeCall(Component* target, const CallSpec& spec) {
    // The `reported` flag is shared because std::function copies its callable; all copies of this
    // listener then log at most once between them.
    return [target = Ref<Component>(target), invoke = spec.entry->invoke, arg = spec.arg, method = spec.method,
            reported = std::make_shared<bool>(false)](const std::string* dynamicArg) {
        Component* c = target.get();
        if (!c) return;
        // The template's own argument wins over the event's. The result is null when neither
        // exists, which methods without a parameter ignore.
        const std::string* a = arg ? &*arg : dynamicArg;
        if (invoke(c, a) || *reported) return;
        *reported = true;
        Debug::LogError(method + ": argument " + (a ? "'" + *a + "'" : std::string("(none)")) +
                        " does not convert to the method's parameter");
    };
}

}  // namespace

void JsonFields::EventField(std::string_view name,
                            std::function<void(std::function<void(const std::string*)>)> attach) {
    const Json* v = Take(name);
    if (!v || v->is_null()) return;
    if (!v->is_array()) return Fail(name, "expected a list of calls");
    // All calls are checked before any link is queued, so one bad entry means none of them is
    // attached.
    std::vector<CallSpec> calls(v->size());
    for (size_t i = 0; i < v->size(); ++i) {
        std::string key;
        std::string error = ReadCall((*v)[i], calls[i], key);
        if (error.empty()) continue;
        std::string at = std::string(name) + "[" + std::to_string(i) + "]";
        // An unknown method in the second call of onHome is reported at "onHome[1].method".
        return Fail(key.empty() ? at : at + "." + key, std::move(error));
    }
    for (size_t i = 0; i < calls.size(); ++i) {
        std::string where = JoinPath(where_, std::string(name) + "[" + std::to_string(i) + "].target");
        // Each call gets its own link, so a failure names its index. `attach` is copied into each
        // one because several links add listeners to the same event.
        links_.push_back({std::move(where), [spec = calls[i], attach](const PathFinder& find) -> std::string {
                              GameObject* target = find(spec.target);
                              if (!target) return "no object '" + spec.target + "'";
                              Component* c = FindComponentByType(target, spec.entry->componentType);
                              if (!c)
                                  return "'" + spec.target + "' has no " + spec.entry->componentType + " for '" +
                                         spec.method + "'";
                              attach(MakeCall(c, spec));
                              return "";
                          }});
    }
}

std::optional<LoadError> JsonFields::Finish() const {
    // This has to come first: after an error Take stops marking keys, so the loop below would
    // report valid fields as unknown.
    if (error_) return error_;
    for (const auto& [key, value] : object_.items())
        if (!used_.contains(key)) return LoadError{where_, "unknown field '" + key + "'"};
    return std::nullopt;
}

}  // namespace engine::detail
