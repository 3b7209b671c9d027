// A callable wrapper with inline storage: never allocates.
//
// Tweens, pools and routines keep callbacks in their reused slots; a std::function could allocate
// whenever a lambda captures more than a pointer or two. An InplaceFunction stores the callable in
// its own buffer and refuses (at compile time) anything that does not fit.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

// Declared without a body, so a type that is not of the form R(Args...) does not compile. Capacity
// counts bytes: 48 holds six 8-byte pointers.
template <class Signature, std::size_t Capacity = 48>
class InplaceFunction;

template <class R, class... Args, std::size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
public:
    InplaceFunction() noexcept = default;
    InplaceFunction(std::nullptr_t) noexcept {}  // NOLINT: implicit like std::function

    // Leaves out InplaceFunction itself; otherwise this template would take a non-const wrapper
    // and try to store it inside another.
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, InplaceFunction> &&
                                       std::is_invocable_r_v<R, D&, Args...>>>
    InplaceFunction(F&& f) {  // NOLINT: implicit like std::function
        static_assert(sizeof(D) <= Capacity,
                      "callable too large for InplaceFunction: capture less (a pointer or a "
                      "handle) or raise the capacity");
        static_assert(alignof(D) <= alignof(std::max_align_t), "over-aligned callable");
        // Moving a wrapper moves the callable inside noexcept functions, where an exception would
        // end the program.
        static_assert(std::is_nothrow_move_constructible_v<D>,
                      "callable must move without throwing");
        ::new (static_cast<void*>(storage_)) D(std::forward<F>(f));
        ops_ = &kOps<D>;
    }

    InplaceFunction(InplaceFunction&& other) noexcept { MoveFrom(other); }
    InplaceFunction& operator=(InplaceFunction&& other) noexcept {
        // Without this test a self-move would destroy the callable and then find nothing to move.
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    InplaceFunction(const InplaceFunction&) = delete;
    InplaceFunction& operator=(const InplaceFunction&) = delete;
    InplaceFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    ~InplaceFunction() { Reset(); }

    [[nodiscard]] explicit operator bool() const noexcept { return ops_ != nullptr; }

    R operator()(Args... args) const {
        // The wrapper must hold a callable, since an empty one has no ops_ to call through. The
        // cast lets a const wrapper run a callable that changes its own captures.
        return ops_->invoke(const_cast<std::byte*>(storage_), std::forward<Args>(args)...);
    }

    void Reset() noexcept {
        if (ops_ != nullptr) {
            ops_->destroy(storage_);
            ops_ = nullptr;
        }
    }

private:
    // One table per stored type is all that remembers the type, so a wrapper carries a single
    // pointer besides its buffer.
    struct Ops {
        R (*invoke)(std::byte*, Args&&...);
        void (*move)(std::byte* from, std::byte* to) noexcept;
        void (*destroy)(std::byte*) noexcept;
    };

    template <class D>
    static constexpr Ops kOps{
        [](std::byte* s, Args&&... args) -> R {
            return (*std::launder(reinterpret_cast<D*>(s)))(std::forward<Args>(args)...);
        },
        [](std::byte* from, std::byte* to) noexcept {
            // Moving also destroys the source object, so MoveFrom has just to clear the source's
            // ops_.
            D* src = std::launder(reinterpret_cast<D*>(from));
            ::new (static_cast<void*>(to)) D(std::move(*src));
            src->~D();
        },
        [](std::byte* s) noexcept { std::launder(reinterpret_cast<D*>(s))->~D(); },
    };

    // This wrapper must be empty on entry, or the callable it holds would be overwritten without
    // being destroyed.
    void MoveFrom(InplaceFunction& other) noexcept {
        if (other.ops_ != nullptr) {
            other.ops_->move(other.storage_, storage_);
            ops_ = other.ops_;
            other.ops_ = nullptr;
        }
    }

    alignas(std::max_align_t) std::byte storage_[Capacity];
    // Null means empty; otherwise storage_ holds a live object of the table's type.
    const Ops* ops_ = nullptr;
};

}  // namespace engine
