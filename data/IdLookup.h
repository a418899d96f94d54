// IdLookup: a lookup from 32-bit ids (object ids or stored ids; 0 names nothing) to values,
// made for passes over the tables that look up an id for every entry. An open hash table at
// least twice the size of its content, so that a lookup takes a probe or two; the tables' own
// CePtrMap indexes keep seventeen buckets whatever they hold, which a pass over 60,000
// transactions cannot afford.
#pragma once

#include <platform/types.h>

#include <vector>

template <class Value>
class IdLookup {
public:
    // An empty lookup with room for `count` ids.
    explicit IdLookup(size_t count = 0) { Reset(count); }

    // Empties the lookup and makes room for `count` ids.
    void Reset(size_t count) {
        size_t size = 16;
        while (size < count * 2) size *= 2;
        slots_.assign(size, Slot{0, Value()});
        mask_ = size - 1;
        count_ = 0;
    }
    // Adds an id; the value first added for an id is the one found. Id 0 is not added.
    void Add(DWORD id, Value value) {
        if (id == 0) return;
        if ((count_ + 1) * 2 > slots_.size()) Grow();
        for (size_t i = Hash(id);; i = (i + 1) & mask_) {
            if (slots_[i].id == id) return;
            if (slots_[i].id == 0) {
                slots_[i] = Slot{id, value};
                ++count_;
                return;
            }
        }
    }
    // The value of the id, or `none` when it was not added.
    Value Find(DWORD id, Value none) const {
        if (id == 0) return none;
        for (size_t i = Hash(id);; i = (i + 1) & mask_) {
            if (slots_[i].id == id) return slots_[i].value;
            if (slots_[i].id == 0) return none;
        }
    }

private:
    struct Slot {
        DWORD id;
        Value value;
    };
    size_t Hash(DWORD id) const { return (static_cast<size_t>(id) * 2654435761u) & mask_; }
    void Grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        Reset(old.size());
        for (const Slot& slot : old)
            if (slot.id) Add(slot.id, slot.value);
    }

    std::vector<Slot> slots_;
    size_t mask_ = 0;
    size_t count_ = 0;
};
