#pragma once

#include <memory>
#include <type_traits>

namespace engine {

class Object;

// Shared between an engine object and every handle to it; the engine clears `target` when the
// object is destroyed, so handles read as empty from then on.
struct ObjectLife {
    Object* target = nullptr;
};

// Base of everything the scene owns (scene objects and components).
class Object {
public:
    Object() : life_(std::make_shared<ObjectLife>(ObjectLife{this})) {}
    virtual ~Object() { life_->target = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<ObjectLife>& Life() const { return life_; }
    bool IsDestroyed() const { return destroyPending_; }

protected:
    friend class Engine;
    bool destroyPending_ = false;

private:
    std::shared_ptr<ObjectLife> life_;
};

// A weak handle to a scene object or component. It reads as empty once the object it pointed at
// has been destroyed, so a destroyed target behaves exactly like no target.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object), life_(object ? object->Life() : nullptr) {}
    Ref(T& object) : Ref(&object) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other)
        : ptr_(other.get()), life_(other.get() ? other.get()->Life() : nullptr) {}

    T* get() const { return life_ && life_->target ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* o) const { return get() == o; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<ObjectLife> life_;
};

}  // namespace engine
