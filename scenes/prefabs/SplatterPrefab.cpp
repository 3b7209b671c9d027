/*
 * Builds the splat template from a quad, a transparent material and the Splatter component. The
 * quad is created once and captured by the build function, so the copies share one mesh.
 */
#include "scenes/prefabs/SplatterPrefab.h"

#include <memory>

#include "ball/SplatterSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderers.h"
#include "engine/scene/World.h"

namespace ZelvoGames::Splatter {

engine::Prefab MakeSplatterPrefab() {
    std::shared_ptr<engine::Mesh> quad = engine::primitives::Quad(1.0f);
    return engine::Prefab::Of<Splatter>("Splatter", [quad](engine::GameObject& root) {
        root.AddComponent<engine::MeshFilter>().mesh = quad;
        // Made here, once per pooled copy: the copy's tint and fade are its own.
        auto material =
            std::make_shared<engine::Material>("Splatter", engine::Shading::Transparent);
        // Drawn from both faces, so a splat seen from behind does not vanish.
        material->doubleSided = true;
        root.AddComponent<engine::MeshRenderer>().sharedMaterial = std::move(material);
        root.AddComponent<Splatter>();
    });
}

}  // namespace ZelvoGames::Splatter
