#pragma once
// A small map that keeps its entries in the order they were first added.
// Saved documents use it so that their members come back out in the order
// the game created them (levels in the order they were opened).
#include <algorithm>
#include <utility>
#include <vector>

namespace escape::json {

template <class K, class V>
class OrderedMap {
public:
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

    iterator find(const K& key) {
        return std::find_if(entries_.begin(), entries_.end(), [&](const value_type& e) { return e.first == key; });
    }
    const_iterator find(const K& key) const {
        return std::find_if(entries_.begin(), entries_.end(), [&](const value_type& e) { return e.first == key; });
    }
    bool contains(const K& key) const { return find(key) != end(); }

    // Adds the entry at the end unless the key is present; like std::map::emplace.
    std::pair<iterator, bool> emplace(K key, V value) {
        auto it = find(key);
        if (it != end()) return {it, false};
        entries_.emplace_back(std::move(key), std::move(value));
        return {std::prev(entries_.end()), true};
    }
    // The value of the key, added (default) at the end when missing.
    V& operator[](const K& key) { return emplace(key, V{}).first->second; }
    V* get(const K& key) {
        auto it = find(key);
        return it == end() ? nullptr : &it->second;
    }
    const V* get(const K& key) const {
        auto it = find(key);
        return it == end() ? nullptr : &it->second;
    }
    bool erase(const K& key) {
        auto it = find(key);
        if (it == end()) return false;
        entries_.erase(it);
        return true;
    }

    friend bool operator==(const OrderedMap&, const OrderedMap&) = default;

private:
    std::vector<value_type> entries_;
};

}  // namespace escape::json
