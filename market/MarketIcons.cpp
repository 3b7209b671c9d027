#include "market/MarketIcons.h"

#include <optional>

#include "engine/debug/Log.h"
#include "engine/render/Picture.h"
#include "engine/render/TextureJobs.h"

namespace ZelvoGames {
namespace {

void SetIconSampling(engine::Texture& texture) {
    texture.wrapMode = engine::WrapMode::Clamp;
    // Cards show the icon smaller than it is drawn.
    texture.filterMode = engine::FilterMode::Trilinear;
    texture.mipmaps = true;
}

}  // namespace

std::string BallIconPath(int id) {
    return std::string(kMarketIconFolder) + "/ball_" + std::to_string(id) + ".png";
}

std::string RoadIconPath(int id) {
    return std::string(kMarketIconFolder) + "/road_" + std::to_string(id) + ".png";
}

std::shared_ptr<engine::Texture> LoadMarketIcon(const std::filesystem::path& path) {
    // Decoded off the main thread, since only the market shows them; a file whose header cannot
    // be read is refused here, with its warning, as below.
    if (auto later = engine::LoadTextureLater(path.string(), false)) {
        SetIconSampling(*later);
        return later;
    }
    std::string why;
    const std::optional<engine::Picture> picture = engine::LoadPictureFile(path.string(), &why);
    if (!picture) {
        engine::Debug::LogWarning("Market icon '" + path.string() + "' cannot be loaded (" + why +
                                  "); the skin shows without one.");
        return nullptr;
    }
    // The UI samples a texture's first row at the top, so the picture's rows go in as they are
    // (TextureFromPicture turns them over for the 3D path, which would stand the icon on its
    // head).
    auto texture = std::make_shared<engine::Texture>(picture->width, picture->height);
    texture->pixels() = picture->rgba;
    texture->Apply();
    SetIconSampling(*texture);
    return texture;
}

}  // namespace ZelvoGames
