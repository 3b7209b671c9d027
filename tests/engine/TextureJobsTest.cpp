/*
 * Checks textures that are handed out at once and filled by a job later: what a reader sees before
 * the job is done, what a failed job leaves behind, and that a PNG loaded this way equals one
 * loaded directly. Reading a pixel forces the job to finish, and WaitForTextureJobs does so for
 * the jobs still open. Jobs may run on another thread, so what they share with a test is atomic
 * and must outlive them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/debug/Log.h"
#include "engine/render/Picture.h"
#include "engine/render/TextureJobs.h"

namespace {

using engine::Color;
using engine::MadeTexture;
using engine::Texture;

std::shared_ptr<Texture> Solid(int size, const Color& color) {
    return Texture::Solid(color, size);
}

// A texture read before its job has run shows the job's pixels, never the blank promise: the
// job runs on the reading thread when the worker has not reached it, even while the worker is
// stuck on another.
TEST(TextureJobsTest, APromisedTextureIsNeverReadBlank) {
    std::atomic<bool> release{false};
    std::atomic<bool> blockerRunning{false};
    // Occupies the worker until release is set, which keeps it from reaching the next job.
    auto blocker = engine::MakeTextureLater(2, 2, [&]() -> MadeTexture {
        blockerRunning = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return {Solid(2, Color(0, 0, 1, 1)), {}};
    });
    // Until the blocker has begun, the worker could still take the red job first, and the pending
    // check below would depend on timing.
    while (!blockerRunning)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    const auto red = engine::MakeTextureLater(4, 4, [] {
        return MadeTexture{Solid(4, Color(1, 0, 0, 1)), {}};
    });
    EXPECT_TRUE(red->pending());
    const std::uint64_t before = red->revision();
    // Release is set only further down, so a read that waited for the blocker would hang here.
    EXPECT_EQ(red->GetPixel(3, 3).r, 1.0f) << "run here, without waiting for the stuck job";
    EXPECT_FALSE(red->pending());
    EXPECT_GT(red->revision(), before) << "marked for upload";

    // Must come before the read below, which waits for this very job.
    release = true;
    EXPECT_EQ(blocker->GetPixel(0, 0).b, 1.0f) << "a job under way is waited for";
    engine::WaitForTextureJobs();
}

TEST(TextureJobsTest, AFailedOrMisfittingJobGivesWhiteAndOneWarning) {
    struct Case {
        const char* what;
        engine::TextureJob job;
        const char* says;
    };
    // The second job returns 3 by 3 pixels for a promised 2 by 2. They are black and clear, so the
    // white checked below cannot come from them.
    const Case cases[] = {
        {"an error",
         [] {
             return MadeTexture{nullptr, "unreadable: 'x.png'"};
         },
         "unreadable"},
        {"another size",
         [] {
             return MadeTexture{Solid(3, Color(0, 0, 0, 0)), {}};
         },
         "another size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh capture for each case, so the count of one warning is that case's own.
        engine::LogCapture log;
        const auto texture = engine::MakeTextureLater(2, 2, c.job);
        engine::WaitForTextureJobs();
        EXPECT_EQ(texture->GetPixel(1, 1).a, 1.0f);
        EXPECT_EQ(texture->GetPixel(1, 1).g, 1.0f);
        ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1u);
        EXPECT_NE(log.Lines()[0].text.find(c.says), std::string::npos) << log.Lines()[0].text;
    }
}

TEST(TextureJobsTest, APngLoadedLaterMatchesOneLoadedAtOnce) {
    engine::Picture picture;
    picture.width = 2;
    picture.height = 3;
    // Red runs 0, 40, up to 200, different in each pixel, so swapped rows or columns would show.
    for (int i = 0; i < 6; ++i)
        picture.rgba.insert(picture.rgba.end(), {std::uint8_t(i * 40), 7, 9, 255});
    const std::filesystem::path folder = testing::TempDir();
    const std::string path = (folder / "ringleap-later.png").string();
    ASSERT_TRUE(engine::WritePng(path, picture));

    const auto now = engine::LoadTexture(path);
    const auto later = engine::LoadTextureLater(path);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->width(), 2);
    EXPECT_EQ(later->height(), 3);
    EXPECT_EQ(later->pixels(), now->pixels());
    const auto asIs = engine::LoadTextureLater(path, false);
    EXPECT_EQ(asIs->pixels(), picture.rgba) << "rows as they are, top first";

    // No PNG header: nothing, and no line, so the caller chooses its stand-in.
    const std::string junk = (folder / "ringleap-later-junk.png").string();
    // The signature is right but no header chunk follows. The temporary stream closes at the end
    // of the statement, so the file is complete before it is loaded.
    std::ofstream(junk) << "\x89PNG\r\n\x1a\n but no header";
    engine::LogCapture log;
    EXPECT_EQ(engine::LoadTextureLater(junk), nullptr);
    EXPECT_EQ(engine::LoadTextureLater((folder / "ringleap-none.png").string()), nullptr);
    EXPECT_EQ(log.Lines().size(), 0u);
    std::filesystem::remove(path);
    std::filesystem::remove(junk);
}

}  // namespace
