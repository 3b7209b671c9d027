#include "ui/Popup/BlurOnce.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "engine/app/Services.h"
#include "engine/debug/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderers.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"

namespace ZelvoGames::Popup {
namespace {

constexpr int kChannels = 4;

// One box pass along a line of `count` pixels `stride` bytes apart, edges clamped. `line` holds
// the line's source values; the result goes back into the picture.
void BoxLine(std::uint8_t* pixels, std::size_t stride, int count, int radius,
             std::vector<std::uint8_t>& line) {
    const auto at = [&](int i) {
        return static_cast<std::size_t>(std::clamp(i, 0, count - 1)) * kChannels;
    };
    for (int i = 0; i < count; ++i) {
        for (int c = 0; c < kChannels; ++c)
            line[static_cast<std::size_t>(i) * kChannels + static_cast<std::size_t>(c)] =
                pixels[static_cast<std::size_t>(i) * stride + static_cast<std::size_t>(c)];
    }
    const int window = 2 * radius + 1;
    for (int c = 0; c < 3; ++c) {  // alpha is made opaque by the caller
        const auto channel = static_cast<std::size_t>(c);
        int sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += line[at(i) + channel];
        for (int i = 0; i < count; ++i) {
            pixels[static_cast<std::size_t>(i) * stride + channel] =
                static_cast<std::uint8_t>((sum + window / 2) / window);
            sum += line[at(i + radius + 1) + channel] - line[at(i - radius) + channel];
        }
    }
}

}  // namespace

void BlurOnce::BlurPicture(engine::Picture& picture, const BlurMaterial& blur) {
    const int w = picture.width;
    const int h = picture.height;
    if (w <= 0 || h <= 0 || blur.radius < 1 || blur.passes < 1 ||
        picture.rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
        return;
    }
    std::vector<std::uint8_t> line(static_cast<std::size_t>(std::max(w, h)) * kChannels);
    const std::size_t row = static_cast<std::size_t>(w) * kChannels;
    for (int pass = 0; pass < blur.passes; ++pass) {
        for (int y = 0; y < h; ++y)
            BoxLine(picture.rgba.data() + static_cast<std::size_t>(y) * row, kChannels, w,
                    blur.radius, line);
        for (int x = 0; x < w; ++x)
            BoxLine(picture.rgba.data() + static_cast<std::size_t>(x) * kChannels, row, h,
                    blur.radius, line);
    }
}

std::shared_ptr<engine::Texture> BlurOnce::MakeStill(engine::Picture& picture,
                                                     const BlurMaterial& blur) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != static_cast<std::size_t>(picture.width) *
                                   static_cast<std::size_t>(picture.height) * kChannels) {
        engine::Debug::LogWarning(
            "The blurred still was not made: the captured picture is empty "
            "or its size does not match its pixels.");
        return nullptr;
    }
    BlurPicture(picture, blur);
    for (std::size_t i = 3; i < picture.rgba.size(); i += kChannels)
        picture.rgba[i] = 255;
    // The UI samples a texture's first row at the top (as glyph pages are kept), while
    // TextureFromPicture keeps the first row at the bottom for the 3D path: the picture's rows
    // go in as they are, or the still shows the game upside down.
    auto still = std::make_shared<engine::Texture>(picture.width, picture.height);
    still->pixels() = picture.rgba;
    still->Apply();
    still->mipmaps = false;
    still->opaque = true;  // its alpha was made 1 above: what it covers is not drawn
    return still;
}

void BlurOnce::OnEnable() {
    if (engine::RawImage* shown = image.Get()) shown->SetEnabled(false);
    routine_ = StartRoutine(Capture());
}

void BlurOnce::OnDisable() {
    StopRoutine(routine_);
    routine_ = {};
    SetCamerasEnabled(true);
    // The still is ours alone: dropping the image's reference frees it.
    const std::shared_ptr<engine::Texture> still = still_.lock();
    engine::RawImage* shown = image.Get();
    if (still && shown != nullptr && shown->texture == still) shown->texture.reset();
    still_.reset();
}

engine::Routine BlurOnce::Capture() {
    co_await engine::WaitSeconds{kCaptureDelay};
    co_await engine::EndOfFrame{};
    const int width = static_cast<int>(static_cast<float>(engine::Screen::width()) * kCaptureScale);
    const int height =
        static_cast<int>(static_cast<float>(engine::Screen::height()) * kCaptureScale);
    SortCameras();
    engine::Picture picture;
    const bool drawn = engine::Services::frameCapture().Capture(
        world(), std::span<engine::Camera* const>(sorted_), width, height, picture);
    sorted_.clear();  // drawn; no camera pointer is kept across frames
    if (drawn) {
        std::shared_ptr<engine::Texture> still = MakeStill(picture, blur);
        engine::RawImage* shown = image.Get();
        if (still && shown != nullptr) {
            shown->texture = still;
            shown->SetEnabled(true);
            still_ = still;
        }
    }
    co_await engine::WaitSeconds{kCameraRestDelay};
    SetCamerasEnabled(false);
}

void BlurOnce::SortCameras() {
    // Gone cameras sink to the end and equal depths keep the editor's order; the list keeps its
    // sorted order afterwards. An insertion sort: a popup has a camera or three, and it needs no
    // scratch buffer.
    const auto before = [](const engine::Ref<engine::Camera>& a,
                           const engine::Ref<engine::Camera>& b) {
        const engine::Camera* ca = a.Get();
        const engine::Camera* cb = b.Get();
        if (ca == nullptr || cb == nullptr) return ca != nullptr && cb == nullptr;
        return ca->depth < cb->depth;
    };
    for (std::size_t i = 1; i < cameraList.size(); ++i) {
        for (std::size_t j = i; j > 0 && before(cameraList[j], cameraList[j - 1]); --j)
            std::swap(cameraList[j], cameraList[j - 1]);
    }
    sorted_.clear();
    for (const engine::Ref<engine::Camera>& ref : cameraList) {
        if (engine::Camera* camera = ref.Get()) sorted_.push_back(camera);
    }
}

void BlurOnce::SetCamerasEnabled(bool enabled) {
    for (const engine::Ref<engine::Camera>& ref : cameraList) {
        if (engine::Camera* camera = ref.Get()) camera->SetEnabled(enabled);
    }
}

}  // namespace ZelvoGames::Popup
