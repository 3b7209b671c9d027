// The developer's background picture: fetched from its address over real HTTP on 127.0.0.1,
// shown behind the road, and fetched once per launch however many scenes start.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "core/PictureDownload.h"
#include "economy/BZUserDataManager.h"
#include "engine/render/Picture.h"
#include "engine/ui/Image.h"
#include "game/GameManager.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LocalHttpServer.h"

namespace {

using ZelvoGames::BZUserDataManager;
using ZelvoGames::GameManager;

// A PNG of that size, as a picture host would serve it.
std::string PngBytes(int width = 3, int height = 2) {
    engine::Picture picture;
    picture.width = width;
    picture.height = height;
    picture.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4,
                        0x80);
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("ringleap-bg-" + std::to_string(::getpid()) + ".png");
    EXPECT_TRUE(engine::WritePng(file.string(), picture));
    std::ifstream in(file, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::filesystem::remove(file);
    return bytes;
}

class BackgroundPictureTest : public testing_support::GameWorldTest {
protected:
    BackgroundPictureTest() {
        server.Get("/picture.png", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            res.set_content(png, "image/png");
        });
        server.Get("/missing.png", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            res.status = 404;
        });
        server.Get("/not-a-picture.png", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            res.set_content("<html>moved</html>", "text/html");
        });
        server.Get("/wide.png", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            res.set_content(wide, "image/png");
        });
        server.Get("/tall.png", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            res.set_content(tall, "image/png");
        });
        server.Get("/widest.png", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            res.set_content(widest, "image/png");
        });
        // A real picture's head, then padding past the byte cap.
        server.Get("/huge.png", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            std::string body = png;
            body.resize(ZelvoGames::PictureLimits::kMaxBytes + 1, '\0');
            res.set_content(body, "image/png");
        });
        // Answers only once the test lets go, long after the download's timeout.
        server.Get("/slow.png", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!release && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            res.set_content(png, "image/png");
        });
        listening = std::make_unique<testing_support::Listening>(server);
        data = &world.CreateObject("PlayerData").AddComponent<BZUserDataManager>();
    }
    // A download still in flight goes with its scene, before the server stops: a connection left
    // open would hold the server's stop for its keep-alive time.
    ~BackgroundPictureTest() override {
        if (manager != nullptr) world.DestroyImmediate(manager->gameObject());
        release = true;
        listening.reset();
    }

    // One scene start: the background image as the scene has it (hidden), and a game manager.
    void StartScene() {
        if (manager != nullptr) {
            world.DestroyImmediate(manager->gameObject());
            world.DestroyImmediate(image->gameObject());
        }
        image = &world.CreateObject("Background").AddComponent<engine::Image>();
        image->gameObject().SetActive(false);
        manager = &world.CreateObject("GameManager").AddComponent<GameManager>();
        manager->bgImage = *image;
        manager->bgPictureLimits = limits;
        Frames();
    }

    // Runs frames until `done` or ten seconds; the transfer runs on the client's own thread.
    template <class Done>
    bool FramesUntil(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            Frames();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    // Frames for a while after the request was answered, so an answer has every chance to land.
    void SettleFrames() {
        for (int i = 0; i < 100; ++i) {
            Frames();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    void UsePicture(const std::string& path) {
        data->SetIsBGTextureOverride(true);
        data->SetBGTextureOverride(listening->Url(path));
    }

    const std::string png = PngBytes();
    const std::string wide = PngBytes(ZelvoGames::PictureLimits::kMaxSide + 1, 1);
    const std::string tall = PngBytes(1, ZelvoGames::PictureLimits::kMaxSide + 1);
    const std::string widest = PngBytes(ZelvoGames::PictureLimits::kMaxSide, 1);
    std::atomic<int> requests{0};
    std::atomic<bool> release{false};
    ZelvoGames::PictureLimits limits;
    httplib::Server server;
    std::unique_ptr<testing_support::Listening> listening;
    BZUserDataManager* data = nullptr;
    GameManager* manager = nullptr;
    engine::Image* image = nullptr;
};

TEST_F(BackgroundPictureTest, ThePictureIsFetchedOnceAndShownInEveryLaterScene) {
    UsePicture("/picture.png");
    StartScene();
    ASSERT_TRUE(FramesUntil([&] { return data->IsBGTextureOverrideDownloaded; }));
    ASSERT_NE(data->DownloadedBGSprite, nullptr);
    EXPECT_EQ(data->DownloadedBGSprite->width(), 3);
    EXPECT_EQ(data->DownloadedBGSprite->height(), 2);
    EXPECT_TRUE(image->gameObject().activeSelf());
    EXPECT_EQ(image->texture, data->DownloadedBGSprite);
    EXPECT_TRUE(image->preserveAspect);
    EXPECT_TRUE(data->IsBGTextureOverride());
    EXPECT_EQ(requests.load(), 1);

    // The next level's scene shows the same picture at once and asks for nothing.
    const auto picture = data->DownloadedBGSprite;
    StartScene();
    EXPECT_TRUE(image->gameObject().activeSelf());
    EXPECT_EQ(image->texture, picture);
    SettleFrames();
    EXPECT_EQ(requests.load(), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

TEST_F(BackgroundPictureTest, NoPictureComingBackLeavesTheBackgroundAsTheSceneHasIt) {
    // The download gives up on a silent server long before the server lets go.
    limits.timeout = std::chrono::milliseconds(300);
    for (const char* path : {"/missing.png", "/not-a-picture.png", "/wide.png", "/tall.png",
                             "/huge.png", "/slow.png"}) {
        SCOPED_TRACE(path);
        requests = 0;
        UsePicture(path);
        const std::size_t warnings = log.Count(engine::LogLevel::Warning);
        StartScene();
        // Every way of failing says so once the download has ended.
        ASSERT_TRUE(FramesUntil([&] { return log.Count(engine::LogLevel::Warning) > warnings; }));
        SettleFrames();
        EXPECT_EQ(requests.load(), 1);
        EXPECT_FALSE(image->gameObject().activeSelf());
        EXPECT_EQ(image->texture, nullptr);
        EXPECT_FALSE(data->IsBGTextureOverrideDownloaded);
        EXPECT_EQ(data->DownloadedBGSprite, nullptr);
        // Nothing was fetched, so the next scene start asks again.
        StartScene();
        EXPECT_TRUE(FramesUntil([&] { return requests.load() == 2; }));
    }
    EXPECT_TRUE(
        log.Has(engine::LogLevel::Warning,
                "HttpClient: GET " + listening->Url("/missing.png") + " failed: HTTP status 404"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                        "HttpClient: GET " + listening->Url("/slow.png") + " failed: timed out"));
}

TEST_F(BackgroundPictureTest, APictureAtTheSideCapIsShown) {
    UsePicture("/widest.png");
    StartScene();
    ASSERT_TRUE(FramesUntil([&] { return data->IsBGTextureOverrideDownloaded; }));
    EXPECT_EQ(data->DownloadedBGSprite->width(), ZelvoGames::PictureLimits::kMaxSide);
    EXPECT_TRUE(image->gameObject().activeSelf());
}

TEST_F(BackgroundPictureTest, AnAddressThatIsNotHttpOrHttpsIsNeverRequested) {
    const std::string port = std::to_string(listening->port());
    const std::string addresses[] = {"ftp://127.0.0.1:" + port + "/picture.png",
                                     "file:///etc/hostname", "127.0.0.1:" + port + "/picture.png",
                                     "javascript:alert(1)", "http://"};
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        data->SetIsBGTextureOverride(true);
        data->SetBGTextureOverride(address);
        StartScene();
        SettleFrames();
        EXPECT_FALSE(image->gameObject().activeSelf());
        EXPECT_FALSE(data->IsBGTextureOverrideDownloaded);
        EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                            "The picture address is not an http or https address; nothing is "
                            "fetched."));
    }
    EXPECT_EQ(requests.load(), 0);
}

}  // namespace
