// Doubles of the engine's services (engine/app/Services.h) for tests. Each provides itself while
// it lives, so a test only declares one.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "engine/app/Services.h"

namespace testing_support {

// The UI's pointer answer when controls cover the given fingers (kEveryFinger: all of them).
class FingersOnUi final : public engine::PointerOverUi {
public:
    static constexpr int kEveryFinger = -1;

    FingersOnUi(std::initializer_list<int> fingers) : fingers_(fingers) {
        engine::Services::Provide(this);
    }
    ~FingersOnUi() override { engine::Services::Withdraw(*this); }
    FingersOnUi(const FingersOnUi&) = delete;
    FingersOnUi& operator=(const FingersOnUi&) = delete;

    [[nodiscard]] bool IsPointerOverUi(int fingerId) const noexcept override {
        return std::any_of(fingers_.begin(), fingers_.end(),
                           [fingerId](int f) { return f == kEveryFinger || f == fingerId; });
    }

private:
    std::vector<int> fingers_;
};

}  // namespace testing_support
