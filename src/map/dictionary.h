#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/nrbf/dictionary.h"

namespace Zembla {

// A hash map that keeps what a .NET Dictionary<TKey,TValue> shows of itself in a save file: the
// entries in insertion order, the change counter (Version) and the bucket count (HashSize), which
// grows the way .NET grows it. Entries are never removed, so the insertion order is the order
// the saved pair array lists them in.
//
// The lookup index is a flat open-addressing table of entry numbers, so a map of ten thousand
// points costs a handful of allocations instead of one per point.
template <class K, class V, class Hash = std::hash<K>>
class Dictionary {
public:
    using Entry = std::pair<K, V>;
    using const_iterator = typename std::vector<Entry>::const_iterator;
    using iterator = typename std::vector<Entry>::iterator;

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    // Values may be changed through these; keys must not be.
    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }

    bool ContainsKey(const K& key) const { return Lookup(key) != kNone; }
    const V* Find(const K& key) const {
        const uint32_t i = Lookup(key);
        return i == kNone ? nullptr : &entries_[i].second;
    }
    V* Find(const K& key) {
        const uint32_t i = Lookup(key);
        return i == kNone ? nullptr : &entries_[i].second;
    }

    // Adds the key or replaces its value; either way counts as one change.
    V& Set(const K& key, V value) {
        if (const uint32_t i = Lookup(key); i != kNone) {
            V& slot = entries_[i].second;
            slot = std::move(value);
            Touch();
            return slot;
        }
        return Append(key, std::move(value));
    }
    // Adds a key that is not present yet; false (and nothing changes) when it is.
    bool Add(const K& key, V value) {
        if (ContainsKey(key)) return false;
        Append(key, std::move(value));
        return true;
    }

    int32_t version() const { return version_; }
    int32_t hash_size() const { return hash_size_; }

    // Starts a dictionary the way .NET rebuilds a saved one: an empty table of the saved bucket
    // count, then the saved pairs with Add, then SetVersion with the saved counter.
    void BeginRestore(int32_t hash_size, size_t expected_entries) {
        entries_.clear();
        entries_.reserve(expected_entries);
        slots_.assign(TableSizeFor(expected_entries), 0);
        hash_size_ = hash_size > 0 ? hash_size : 0;
        version_ = 0;
    }
    void SetVersion(int32_t version) { version_ = version; }

private:
    static constexpr int64_t kMaxPrimeArrayLength = 0x7FEFFFFD;
    static constexpr uint32_t kNone = 0xFFFFFFFFu;

    // A power of two at least twice the entry count, so probe runs stay short.
    static size_t TableSizeFor(size_t entries) {
        size_t size = 16;
        while (size < entries * 2) size *= 2;
        return size;
    }
    // Spreads the hash over the table (std::hash of an integer is the integer itself).
    static size_t SlotOf(const K& key, size_t mask) {
        const uint64_t h = static_cast<uint64_t>(Hash{}(key)) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(h >> 32) & mask;
    }
    uint32_t Lookup(const K& key) const {
        if (slots_.empty()) return kNone;
        const size_t mask = slots_.size() - 1;
        for (size_t s = SlotOf(key, mask);; s = (s + 1) & mask) {
            const uint32_t slot = slots_[s];
            if (slot == 0) return kNone;
            if (entries_[slot - 1].first == key) return slot - 1;
        }
    }
    // Slots hold the entry number + 1; 0 is empty.
    void Index(uint32_t entry) {
        const size_t mask = slots_.size() - 1;
        size_t s = SlotOf(entries_[entry].first, mask);
        while (slots_[s] != 0) s = (s + 1) & mask;
        slots_[s] = entry + 1;
    }
    void GrowIndex() {
        slots_.assign(TableSizeFor(entries_.size() + 1), 0);
        for (uint32_t i = 0; i < entries_.size(); ++i) Index(i);
    }

    void Touch() { version_ = static_cast<int32_t>(static_cast<uint32_t>(version_) + 1u); }
    V& Append(const K& key, V value) {
        if (hash_size_ == 0) {
            hash_size_ = nrbf::HashPrime(0);
        } else if (entries_.size() >= static_cast<size_t>(hash_size_)) {
            const int64_t doubled = 2 * static_cast<int64_t>(entries_.size());
            hash_size_ = doubled > kMaxPrimeArrayLength
                             ? static_cast<int32_t>(kMaxPrimeArrayLength)
                             : nrbf::HashPrime(static_cast<int32_t>(doubled));
        }
        if ((entries_.size() + 1) * 2 > slots_.size()) GrowIndex();
        entries_.emplace_back(key, std::move(value));
        Index(static_cast<uint32_t>(entries_.size() - 1));
        Touch();
        return entries_.back().second;
    }

    std::vector<Entry> entries_;
    std::vector<uint32_t> slots_;
    int32_t version_ = 0;
    int32_t hash_size_ = 0;
};

}  // namespace Zembla
