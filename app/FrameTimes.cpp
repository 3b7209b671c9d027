/*
 * Sorts each frame time after the first into a logarithmic histogram as it arrives, then walks the
 * bins upwards to read a percentile.
 */
#include "app/FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace ringleap {

std::size_t FrameTimes::Bin(double ms) noexcept {
    if (!(ms > kSmallestMs)) return 0;  // also a NaN: the clock never gives one
    // Rounded up, so a bin's upper edge is never below its times: 0.001015 ms gives about 1.5,
    // hence bin 2.
    const double bin = std::ceil(std::log(ms / kSmallestMs) / std::log(kBinRatio));
    return std::min(kBins - 1, static_cast<std::size_t>(std::max(0.0, bin)));
}

void FrameTimes::Record(double ms) noexcept {
    ++count_;
    totalMs_ += ms;
    if (count_ == 1) {
        firstMs_ = ms;
        return;
    }
    maxMs_ = std::max(maxMs_, ms);
    ++bins_[Bin(ms)];
}

double FrameTimes::meanMs() const noexcept {
    return count_ > 0 ? totalMs_ / static_cast<double>(count_) : 0.0;
}

double FrameTimes::PercentileMs(double percent) const noexcept {
    // The first frame is in no bin, so 201 recorded frames leave 200, and the 99th percentile
    // wants 198 of them.
    const std::int64_t counted = count_ - 1;
    if (counted <= 0) return 0.0;
    // The smallest time that at least `percent` of the frames do not exceed.
    const auto wanted = static_cast<std::int64_t>(
        std::ceil(std::clamp(percent, 0.0, 100.0) / 100.0 * static_cast<double>(counted)));
    std::int64_t seen = 0;
    for (std::size_t i = 0; i < kBins; ++i) {
        seen += bins_[i];
        // At least 1, or percent 0 would stop at an empty bin 0.
        if (seen >= std::max<std::int64_t>(1, wanted))
            return std::min(maxMs_, kSmallestMs * std::pow(kBinRatio, static_cast<double>(i)));
    }
    return maxMs_;
}

}  // namespace ringleap
