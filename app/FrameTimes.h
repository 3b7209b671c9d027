// The frame times of a run, for the summary. The first frame stands apart (it compiles the
// shaders and fills the caches, so it is many times a steady frame): the longest frame and the
// 99th percentile are of the frames after it, and it has its own figure.
//
// Recording allocates nothing, however long the run: the percentile comes from a fixed histogram
// of bins 1 % wide, so it is right to within 1 % (it reads the upper edge of its bin, never
// less than the true value).
#pragma once

#include <array>
#include <cstdint>

namespace ringleap {

class FrameTimes {
public:
    void Record(double ms) noexcept;

    [[nodiscard]] std::int64_t count() const noexcept { return count_; }
    [[nodiscard]] double firstMs() const noexcept { return firstMs_; }
    // Of every frame, the first included.
    [[nodiscard]] double meanMs() const noexcept;
    // Of the frames after the first; 0 when there are none.
    [[nodiscard]] double maxMs() const noexcept { return maxMs_; }
    [[nodiscard]] double PercentileMs(double percent) const noexcept;

private:
    static constexpr double kSmallestMs = 0.001;
    static constexpr double kBinRatio = 1.01;
    // From a microsecond to over two minutes; anything longer falls in the last bin.
    static constexpr std::size_t kBins = 1900;

    [[nodiscard]] static std::size_t Bin(double ms) noexcept;

    std::int64_t count_ = 0;
    double totalMs_ = 0.0;
    double firstMs_ = 0.0;
    double maxMs_ = 0.0;
    std::array<std::uint32_t, kBins> bins_{};
};

}  // namespace ringleap
