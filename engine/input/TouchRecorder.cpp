/*
 * Writes touches to a text stream as they are fed. Feed stores the world's frame number, then
 * TouchFed, called back through Input's listener slot, builds one line in line_ and passes it to
 * Write. The source must therefore run before those whose touches it records, or their lines would
 * carry the previous frame's number. failed_ collects errors until Close reports them.
 */
#include "engine/input/TouchRecorder.h"

#include <cstring>

#include "engine/input/ScriptedInput.h"
#include "engine/scene/World.h"
#include "engine/util/CharConv.h"

namespace engine {

TouchRecorder::~TouchRecorder() {
    // Leaves a listener that has since replaced this one in place.
    if (Input::feedListener() == this) Input::SetFeedListener(nullptr);
}

bool TouchRecorder::Open(const std::string& path, std::string_view header) {
    // Set before the file opens, so that the stream takes it.
    buffer_.resize(std::size_t{1} << 16);
    // The stream only borrows buffer_, so buffer_ is declared before out_ and outlives it.
    out_.rdbuf()->pubsetbuf(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    out_.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    failed_ = !out_.is_open();
    if (failed_) return false;
    if (!header.empty()) {
        Write(header);
        Write("\n");
    }
    Input::SetFeedListener(this);
    return true;
}

void TouchRecorder::Feed(World& world) {
    frame_ = world.time().frameCount();
}

void TouchRecorder::TouchFed(int fingerId, Vector2 position, TouchPhase phase) noexcept {
    if (!out_.is_open()) return;
    char* at = line_.data();
    char* const end = line_.data() + line_.size();
    const auto put = [&](auto value) {
        const std::to_chars_result result = std::to_chars(at, end, value);
        // A number that ends exactly at the buffer's end counts as a failure, because its
        // separating space would not fit.
        if (result.ec != std::errc() || result.ptr == end) {
            failed_ = true;
            return;
        }
        at = result.ptr;
        *at++ = ' ';
    };
    put(frame_);
    put(position.x);
    put(position.y);
    const std::string_view name = ScriptPhaseName(phase);
    if (failed_ || static_cast<std::size_t>(end - at) < name.size() + 1) {
        failed_ = true;
        return;
    }
    std::memcpy(at, name.data(), name.size());
    at += name.size();
    *at++ = ' ';
    put(fingerId);
    if (failed_) return;
    // The last put left a space after the finger id, which becomes the line's end.
    at[-1] = '\n';
    Write({line_.data(), static_cast<std::size_t>(at - line_.data())});
    ++touches_;
}

void TouchRecorder::Write(std::string_view text) noexcept {
    out_.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out_) failed_ = true;
}

bool TouchRecorder::Close() {
    if (Input::feedListener() == this) Input::SetFeedListener(nullptr);
    if (out_.is_open()) {
        out_.flush();
        if (!out_) failed_ = true;
        out_.close();
    }
    return !failed_;
}

}  // namespace engine
