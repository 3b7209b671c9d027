// The first line of a recording: written and read back alike, and only such a line read as one.
#include "app/Recording.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using ringleap::RecordingHeader;

TEST(RecordingHeader, ReadsBackAsWritten) {
    // Equality is checked on the whole struct, so 59.94 must be printed with enough digits to
    // parse back to the same double; the seeds cover both ends of the 32-bit range.
    const RecordingHeader headers[] = {
        {60.0, 720, 1280, 1, true},
        {59.94, 1080, 1920, std::numeric_limits<std::uint32_t>::max(), false},
        {1000.0, 16, 16, 0, true},
    };
    for (const RecordingHeader& header : headers) {
        const std::string line = ringleap::FormatRecordingHeader(header);
        EXPECT_EQ(ringleap::ParseRecordingHeader(line), header) << line;
        // A line from a CR LF file keeps its carriage return when split at the newline, and must
        // still parse.
        EXPECT_EQ(ringleap::ParseRecordingHeader(line + "\r"), header) << line;
    }
    // The round trip would still pass if writer and reader changed together; this literal pins the
    // text itself, with 60.0 written as "60".
    EXPECT_EQ(ringleap::FormatRecordingHeader(headers[0]),
              "# ringleap --record: fps 60 size 720x1280 seed 1 ads shown");
}

TEST(RecordingHeader, AnyOtherLineIsNone) {
    // The later entries each spoil a valid header in one place. C's strtod accepts "inf" and
    // strtoul wraps "-1" to a large value, so number parsing alone is not enough to refuse them.
    const char* lines[] = {
        "",
        "# a script written by hand",
        "2 360 576 began 0",
        "# ringleap --record:",
        "# ringleap --record: fps 0 size 720x1280 seed 1 ads shown",
        "# ringleap --record: fps inf size 720x1280 seed 1 ads shown",
        "# ringleap --record: fps 60 size 720 seed 1 ads shown",
        "# ringleap --record: fps 60 size 720x1280 seed -1 ads shown",
        "# ringleap --record: fps 60 size 720x1280 seed 1 ads maybe",
        "# ringleap --record: fps 60 size 720x1280 seed 1",
        "# ringleap --record: fps 60 size 720x1280 seed 1 ads shown and more",
    };
    for (const char* line : lines)
        EXPECT_EQ(ringleap::ParseRecordingHeader(line), std::nullopt) << line;
}

}  // namespace
