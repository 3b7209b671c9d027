// Build: with the project (target road_preview, linked to ringleap_game).
// Run from the repository root: road_preview [path] [edge] (default build/road_preview.png).
//
// Draws a few shipped road pieces offscreen on the real GL path, laid like the road factory lays
// them (the first three and the last two bones of a piece share a pose, the cursor turns a little
// at every moving bone), with the default texture tinted by a road colour, the game's warm fog
// and a camera above and behind the start, and writes the frame as a PNG. With "edge" the camera
// looks along the road from low beside it instead, to judge the rounded edges. Something to look
// at, not a test: run it by hand after changing the road's mesh, texture or shipped values.
//
// Needs an offscreen GL context (Mesa llvmpipe through SDL's offscreen driver).
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/Window.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/World.h"
#include "scenes/prefabs/RoadPrefabs.h"
#include "track/RoadPart.h"

namespace {

using engine::Color;
using engine::Quaternion;
using engine::Vector3;

constexpr int kWidth = 360;
constexpr int kHeight = 640;
constexpr int kPieces = 3;

// Lays the pieces one after the other, turning gently left then right and dipping a little.
void LayRoad(const std::vector<ZelvoGames::RoadPart*>& pieces) {
    Vector3 position{0.0f};
    Quaternion rotation = engine::kQuaternionIdentity;
    int moving = 0;
    for (ZelvoGames::RoadPart* piece : pieces) {
        piece->transform().SetPositionAndRotation(position, rotation);
        const int n = static_cast<int>(piece->innerParts.size());
        for (int k = 0; k < n; ++k) {
            piece->innerParts[static_cast<std::size_t>(k)]->transform().SetPositionAndRotation(
                position, rotation);
            if (k < 2 || k >= n - 2) continue;
            position += rotation * engine::kVectorForward;
            const float turn = 1.2f * std::sin(static_cast<float>(moving) * 0.05f);
            const float dip = 0.3f * std::sin(static_cast<float>(moving) * 0.08f);
            rotation = rotation * engine::EulerToQuaternion({dip, turn, 0.0f});
            ++moving;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : "build/road_preview.png";
    const bool edge = argc > 2 && std::string(argv[2]) == "edge";

    std::string error;
    auto window = engine::Window::Create({kWidth, kHeight, true, false, "road"}, &error);
    if (!window) {
        std::fprintf(stderr, "road_preview: no offscreen window: %s\n", error.c_str());
        return 1;
    }
    auto renderer = engine::CreateGlRenderer(window->width(), window->height(), &error);
    if (!renderer) {
        std::fprintf(stderr, "road_preview: no renderer: %s\n", error.c_str());
        return 1;
    }

    engine::World world;
    world.MakeCurrent();
    engine::RenderSettings& settings = engine::RenderSettings::Current();
    settings.fog = true;
    settings.fogColor = Color(0.98f, 0.93f, 0.86f, 1.0f);
    settings.fogStartDistance = 50.0f;
    settings.fogEndDistance = 60.0f;
    settings.ambientLight = Color(0.5f, 0.48f, 0.52f, 1.0f);

    engine::GameObject& cameraObject = world.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.backgroundColor = settings.fogColor;
    camera.fieldOfView = 60.0f;
    if (edge) {
        cameraObject.transform().SetPosition({4.0f, 0.5f, 6.0f});
        cameraObject.transform().LookAt({1.0f, -0.4f, 14.0f});
    } else {
        cameraObject.transform().SetPosition({0.0f, 4.0f, -6.0f});
        cameraObject.transform().LookAt({0.0f, 0.0f, 10.0f});
    }
    engine::GameObject& sun = world.CreateObject("Sun");
    sun.AddComponent<engine::Light>().intensity = 0.8f;
    sun.transform().SetEulerAngles({50.0f, -30.0f, 0.0f});

    const auto material = ZelvoGames::MakeRoadMaterial(
        "Road", Color(0.36f, 0.72f, 0.95f, 1.0f),
        ZelvoGames::LoadRoadTexture(std::string("assets/") + ZelvoGames::kRoadTexturePath));
    const engine::Prefab prefab = ZelvoGames::MakeRoadPartPrefab(material);
    std::vector<ZelvoGames::RoadPart*> pieces;
    for (int i = 0; i < kPieces; ++i) {
        engine::GameObject& piece = engine::Instantiate(world, prefab);
        pieces.push_back(piece.GetComponent<ZelvoGames::RoadPart>());
    }
    LayRoad(pieces);

    renderer->Render(world, nullptr);
    engine::Picture image;
    if (!renderer->ReadPixels(image) || !engine::WritePng(path, image)) {
        std::fprintf(stderr, "road_preview: cannot read back or write %s\n", path.c_str());
        return 1;
    }
    std::printf("wrote %s (%d draw calls, %d triangles)\n", path.c_str(),
                renderer->stats().drawCalls, renderer->stats().triangles);
    return 0;
}
