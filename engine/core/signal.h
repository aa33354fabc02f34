#pragma once
// A small multicast callback list. Connections are removed by the id that
// Connect returns; removal during a call takes effect after the call.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace escape {

template <class... Args>
class Signal {
public:
    using Slot = std::function<void(Args...)>;

    uint64_t Connect(Slot slot) {
        uint64_t id = ++nextId_;
        // Slots connected during a call wait until it ends, so the list being
        // walked never moves.
        (depth_ > 0 ? pending_ : slots_).push_back({id, std::move(slot)});
        return id;
    }
    void Disconnect(uint64_t id) {
        for (auto& s : slots_) {
            if (s.id == id) s.id = 0;
        }
        std::erase_if(pending_, [id](const Entry& e) { return e.id == id; });
        if (depth_ == 0) Compact();
    }
    void DisconnectAll() {
        pending_.clear();
        for (auto& s : slots_) s.id = 0;
        if (depth_ == 0) Compact();
    }
    bool Empty() const {
        for (auto& s : slots_) {
            if (s.id) return false;
        }
        return pending_.empty();
    }
    // Calls every slot in the order of connection.
    void operator()(Args... args) {
        ++depth_;
        size_t n = slots_.size();
        for (size_t i = 0; i < n; ++i) {
            if (slots_[i].id) slots_[i].fn(args...);
        }
        if (--depth_ == 0) Compact();
    }

private:
    struct Entry {
        uint64_t id;
        Slot fn;
    };
    void Compact() {
        std::erase_if(slots_, [](const Entry& e) { return e.id == 0; });
        for (auto& e : pending_) slots_.push_back(std::move(e));
        pending_.clear();
    }
    std::vector<Entry> slots_;
    std::vector<Entry> pending_;
    uint64_t nextId_ = 0;
    int depth_ = 0;
};

}  // namespace escape
