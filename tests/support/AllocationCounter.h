// Counts heap allocations made through global operator new while a scope is open, so a test can
// prove that a steady frame allocates nothing.
#pragma once

#include <cstddef>

namespace testing_support {

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    [[nodiscard]] std::size_t Count() const noexcept;
};

}  // namespace testing_support
