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

#include "economy/BZUserDataManager.h"
#include "engine/render/Picture.h"
#include "engine/ui/Image.h"
#include "game/GameManager.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LocalHttpServer.h"

namespace {

using ZelvoGames::BZUserDataManager;
using ZelvoGames::GameManager;

// A 3 × 2 PNG, as a picture host would serve it.
std::string PngBytes() {
    engine::Picture picture;
    picture.width = 3;
    picture.height = 2;
    picture.rgba.assign(3 * 2 * 4, 0x80);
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
        listening = std::make_unique<testing_support::Listening>(server);
        data = &world.CreateObject("PlayerData").AddComponent<BZUserDataManager>();
    }
    // A download still in flight goes with its scene, before the server stops: a connection left
    // open would hold the server's stop for its keep-alive time.
    ~BackgroundPictureTest() override {
        if (manager != nullptr) world.DestroyImmediate(manager->gameObject());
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
    std::atomic<int> requests{0};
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
    for (const char* path : {"/missing.png", "/not-a-picture.png"}) {
        SCOPED_TRACE(path);
        requests = 0;
        UsePicture(path);
        StartScene();
        ASSERT_TRUE(FramesUntil([&] { return requests.load() == 1; }));
        SettleFrames();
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
}

}  // namespace
