#pragma once
// Weak references to engine objects: a reference held past the object's destruction reads as
// empty instead of dangling.
#include <memory>

namespace rv {

/// Base of everything that can be referred to weakly (scene objects, components, assets).
class Lifetime {
  public:
    Lifetime() : token_(std::make_shared<bool>(true)) {}
    // A copy is a new object with a life of its own.
    Lifetime(const Lifetime&) : token_(std::make_shared<bool>(true)) {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    ~Lifetime() { *token_ = false; }

    /// False once the engine has destroyed the object (it may still be in memory until the end
    /// of the frame).
    bool alive() const { return *token_; }
    const std::shared_ptr<bool>& lifeToken() const { return token_; }

  protected:
    void markDead() { *token_ = false; }

  private:
    std::shared_ptr<bool> token_;
};

/// A weak reference to T (anything with a lifeToken(): a Lifetime, or a transform, which lives
/// and dies with its scene object). Empty once T is destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { reset(p); }
    template <class U>
    Ref(const Ref<U>& other) : ptr_(other.raw()), token_(other.token()) {}

    void reset(T* p = nullptr) {
        ptr_ = p;
        token_ = p ? p->lifeToken() : nullptr;
    }
    T* get() const { return (token_ && *token_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    /// True when it was set and the object is gone.
    bool expired() const { return token_ && !*token_; }

    T* raw() const { return ptr_; }
    const std::shared_ptr<bool>& token() const { return token_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  private:
    T* ptr_ = nullptr;
    std::shared_ptr<bool> token_;
};

}  // namespace rv
