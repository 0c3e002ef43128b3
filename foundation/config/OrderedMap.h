// A map from text keys that keeps the order in which keys were first added. Replacing a value keeps
// the key's place, which the progress records rely on when they pick the first row of a type.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

template <class V>
class OrderedMap {
public:
    using Entry = std::pair<std::string, V>;

    // Adds at the end, or replaces the value in place when the key is held.
    void Set(const std::string& key, V value) {
        auto it = index_.find(key);
        if (it != index_.end()) {
            entries_[it->second].second = std::move(value);
            return;
        }
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, std::move(value));
    }
    const V* Find(const std::string& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    bool ContainsKey(const std::string& key) const { return index_.count(key) != 0; }
    void Clear() {
        entries_.clear();
        index_.clear();
    }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> index_;
};
