/*
 * Hands out textures before their pixels exist. MakeTextureLater puts the job in one PendingPixels
 * shared by the texture and the queue of a single worker thread; whichever side comes first claims
 * it in RunOnce, and the other finds it already started. TakePending is the texture's side: it
 * runs the job or waits for it, then moves the pixels in, or fills with white when the result does
 * not fit. LoadTextureLater builds on this by reading the file and its size at once and leaving
 * only the decoding to the job.
 */
#include "engine/render/TextureJobs.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/debug/Log.h"
#include "engine/render/Picture.h"

namespace engine {

// The mutex guards the fields below. `started` is set once, by the thread that claims the job;
// `made` is written before `done`, so whoever sees `done` under the mutex can read a finished
// result.
struct PendingPixels {
    std::mutex mutex;
    std::condition_variable finished;
    TextureJob job;
    bool started = false;
    bool done = false;
    MadeTexture made;
};

namespace {

// A picture file larger than this is no texture of ours.
constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;

// Runs the job unless someone else has; true when this call ran it.
bool RunOnce(PendingPixels& pending) {
    // Moved out of `pending` so that what the job captured, such as a whole file's bytes, is freed
    // when this call returns rather than with the PendingPixels.
    TextureJob job;
    {
        const std::lock_guard lock(pending.mutex);
        if (pending.started) return false;
        pending.started = true;
        job = std::move(pending.job);
    }
    // Run with no lock held, so that the other side can see `started` without waiting for the job
    // to end. Calling an empty std::function would throw, so that case becomes an error text.
    MadeTexture made = job ? job() : MadeTexture{nullptr, "the job was empty"};
    {
        const std::lock_guard lock(pending.mutex);
        pending.made = std::move(made);
        pending.done = true;
    }
    pending.finished.notify_all();
    return true;
}

class Worker {
public:
    ~Worker() {
        {
            // Set under the mutex: otherwise Work could test its condition, miss the notification
            // and sleep on while the join below waits for it.
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    void Add(std::shared_ptr<PendingPixels> pending) {
        {
            const std::lock_guard lock(mutex_);
            queue_.push_back(std::move(pending));
            // The thread starts with the first job. Under the lock two callers cannot both start
            // it, and Work cannot look at the queue until Add lets go.
            if (!thread_.joinable()) thread_ = std::thread([this] { Work(); });
        }
        wake_.notify_all();
    }

    void WaitIdle() {
        std::unique_lock lock(mutex_);
        // An empty queue is not enough: the job last taken from it may still be running, which
        // `busy_` tells.
        idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
    }

private:
    void Work() {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            // Tested before the queue is looked at, so jobs still queued at the stop are not run.
            if (stop_) return;
            std::shared_ptr<PendingPixels> next = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
            lock.unlock();
            RunOnce(*next);
            // Dropping this reference may free a whole picture, so it happens outside the lock,
            // and before `busy_` falls so that WaitIdle returns with the worker holding nothing.
            next.reset();
            lock.lock();
            busy_ = false;
            if (queue_.empty()) idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::shared_ptr<PendingPixels>> queue_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
};

Worker& TheWorker() {
    // Built on first use and destroyed at exit, where the destructor joins the thread.
    static Worker worker;
    return worker;
}

}  // namespace

std::shared_ptr<Texture> MakeTextureLater(int width, int height, TextureJob job,
                                          TextureFormat format) {
    auto pending = std::make_shared<PendingPixels>();
    // No lock is needed yet, as nothing else can reach `pending` before it is shared below.
    pending->job = std::move(job);
    auto texture = std::make_shared<Texture>(width, height, format, pending);
    // The queue has a reference of its own, so the job stays valid even if the caller drops the
    // texture first.
    TheWorker().Add(std::move(pending));
    return texture;
}

std::optional<std::pair<int, int>> PngSize(std::span<const std::uint8_t> head) {
    constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes cover the 8 of the signature, 4 of chunk length, the type at 12, the width at 16
    // and the height at 20.
    if (head.size() < 24 || std::memcmp(head.data(), kSignature, sizeof kSignature) != 0 ||
        std::memcmp(head.data() + 12, "IHDR", 4) != 0)
        return std::nullopt;
    const auto be32 = [&](std::size_t at) {
        // Each byte is widened before the shift, since a plain uint8_t would become a signed int
        // and 0x80 or more would reach its sign bit at 24. The bytes 0, 0, 1, 0 give 256.
        return (std::uint32_t{head[at]} << 24) | (std::uint32_t{head[at + 1]} << 16) |
               (std::uint32_t{head[at + 2]} << 8) | std::uint32_t{head[at + 3]};
    };
    const std::uint32_t width = be32(16);
    const std::uint32_t height = be32(20);
    const auto fits = [](std::uint32_t side) {
        return side >= 1 && side <= static_cast<std::uint32_t>(kMaxPictureSide);
    };
    // Checked while unsigned, so a huge side is refused instead of turning negative in the cast to
    // int.
    if (!fits(width) || !fits(height)) return std::nullopt;
    return std::pair{static_cast<int>(width), static_cast<int>(height)};
}

std::shared_ptr<Texture> LoadTextureLater(const std::string& path, bool flipRows) {
    std::error_code error;
    const std::uintmax_t length = std::filesystem::file_size(path, error);
    // The upper limit is tested before the buffer is allocated from the file's length.
    if (error || length < 24 || length > kMaxFileBytes) return nullptr;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    std::ifstream in(path, std::ios::binary);
    // A file that shrank since its size was taken gives a short read, which fails here too.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(length)))
        return nullptr;
    const std::optional<std::pair<int, int>> size = PngSize(bytes);
    if (!size) return nullptr;
    return MakeTextureLater(
        size->first, size->second, [path, flipRows, bytes = std::move(bytes)]() -> MadeTexture {
            std::string why;
            std::optional<Picture> picture = DecodePicture(bytes, &why);
            if (!picture) return {nullptr, "unreadable: '" + path + "' (" + why + ")"};
            if (flipRows) return {TextureFromPicture(*picture), {}};
            auto texture = std::make_shared<Texture>(picture->width, picture->height);
            texture->pixels() = std::move(picture->rgba);
            return {texture, {}};
        });
}

void WaitForTextureJobs() {
    TheWorker().WaitIdle();
}

// Needs a `pending_` that is set, as it is dereferenced unchecked. It is emptied before the job
// runs, so the same job is not taken twice.
void Texture::TakePending() const noexcept {
    const std::shared_ptr<PendingPixels> pending = std::move(pending_);
    pending_.reset();
    if (!RunOnce(*pending)) {
        std::unique_lock lock(pending->mutex);
        pending->finished.wait(lock, [&] { return pending->done; });
    }
    // Reading a const texture can be what brings its pixels in, hence the cast.
    auto& self = const_cast<Texture&>(*this);
    const std::shared_ptr<Texture>& made = pending->made.texture;
    // The buffer is taken over whole, so its layout must match what was promised in every respect.
    if (made && made->width() == width_ && made->height() == height_ && made->format() == format_) {
        self.pixels_ = std::move(made->pixels_);
        self.Apply();
        return;
    }
    Debug::LogWarning("A texture made later came out " +
                      (made ? std::string("of another size or format") : pending->made.error) +
                      "; it is white instead.");
    self.pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) *
                            static_cast<std::size_t>(bytesPerPixel()),
                        std::uint8_t{255});
    self.Apply();
}

}  // namespace engine
