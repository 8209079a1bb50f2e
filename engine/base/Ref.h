#pragma once

// Ref<T>: the one owning holder for reference-counted objects of both families (engine objects
// and the player's objects): anything with retain() and release().
//
//  - Ref<T>::adopt(p) takes over a reference the caller already holds (+1 from `new`, from a
//    `new…`/`read…File` function); Ref<T>(p) and retain(p) add one (for an autoreleased or a
//    borrowed pointer).
//  - Copying retains, moving hands the reference over, destruction and reset() release.
//  - reset(p) retains the new value before it releases the old one, so assigning the held value
//    to itself is safe.
//  - get() borrows; detach() hands the held reference to the caller (who must release it).
//
// Raw pointers remain only in signatures that hand out or take a borrowed object.

#include <cstddef>
#include <functional>
#include <utility>

namespace vorlen::engine {

template <typename T>
class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    // Retains p: the holder gets a reference of its own.
    explicit Ref(T* p) noexcept : m_ptr(p) {
        if (m_ptr)
            m_ptr->retain();
    }
    Ref(const Ref& other) noexcept : Ref(other.m_ptr) {}
    Ref(Ref&& other) noexcept : m_ptr(std::exchange(other.m_ptr, nullptr)) {}
    template <typename U>
    Ref(const Ref<U>& other) noexcept : Ref(static_cast<T*>(other.get())) {}
    template <typename U>
    Ref(Ref<U>&& other) noexcept : m_ptr(other.detach()) {}
    ~Ref() {
        if (m_ptr)
            m_ptr->release();
    }

    // Takes over a reference the caller holds (+1).
    [[nodiscard]] static Ref adopt(T* p) noexcept {
        Ref r;
        r.m_ptr = p;
        return r;
    }

    // Safe on itself: reset() retains the new value before it releases the old one.
    Ref& operator=(const Ref& other) noexcept { // NOLINT(bugprone-unhandled-self-assignment)
        reset(other.m_ptr);
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            T* old = std::exchange(m_ptr, std::exchange(other.m_ptr, nullptr));
            if (old)
                old->release();
        }
        return *this;
    }
    Ref& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }

    // Holds p (retained) and releases the previous value, in that order.
    void reset(T* p = nullptr) noexcept {
        if (p)
            p->retain();
        T* old = std::exchange(m_ptr, p);
        if (old)
            old->release();
    }
    // Holds p, taking over the caller's reference, and releases the previous value.
    void adoptReset(T* p) noexcept {
        T* old = std::exchange(m_ptr, p);
        if (old)
            old->release();
    }
    // Gives up the held reference without releasing it: the caller now owns it.
    [[nodiscard]] T* detach() noexcept { return std::exchange(m_ptr, nullptr); }

    T* get() const noexcept { return m_ptr; }
    T* operator->() const noexcept { return m_ptr; }
    T& operator*() const noexcept { return *m_ptr; }
    operator T*() const noexcept { return m_ptr; }

    void swap(Ref& other) noexcept { std::swap(m_ptr, other.m_ptr); }

private:
    T* m_ptr = nullptr;
};

// Holds a pointer the caller already owns (+1).
template <typename T>
[[nodiscard]] Ref<T> adoptRef(T* p) noexcept {
    return Ref<T>::adopt(p);
}

// Holds a borrowed or autoreleased pointer, with a reference of its own.
template <typename T>
[[nodiscard]] Ref<T> retainRef(T* p) noexcept {
    return Ref<T>(p);
}

} // namespace vorlen::engine

template <typename T>
struct std::hash<vorlen::engine::Ref<T>> {
    std::size_t operator()(const vorlen::engine::Ref<T>& r) const noexcept {
        return std::hash<T*>()(r.get());
    }
};
