#pragma once

#include <algorithm>
#include <vector>

namespace engine {

// The live components of one kind, in the order they became live. Engine components add
// themselves from OnBecameLive and leave from OnBecameDormant, so the renderer never sees a
// disabled, inactive or destroyed one.
template <class T>
class LiveList {
public:
    void Add(T* item) {
        if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(item);
        ++version_;
    }
    void Remove(T* item) {
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it != items_.end()) items_.erase(it);
        ++version_;
    }
    const std::vector<T*>& items() const { return items_; }
    // Grows whenever the set changes.
    unsigned long long version() const { return version_; }

private:
    std::vector<T*> items_;
    unsigned long long version_ = 0;
};

}  // namespace engine
