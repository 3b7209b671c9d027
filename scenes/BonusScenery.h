// The space of the bonus stage: when the ball leaps off the end of a segment and flies through the
// gem rings high above the road, a deck of soft clouds lies below the flight, well under the road's
// level, so the player sees how high the ball is; rounded pillars rise out of the clouds beside
// the row and a few floating islands hang farther out, so that they stream past as the ball flies
// and the stage has depth and speed instead of a blank void.
//
// The scenery is laid in the frame of the stage's first ring, the moment the road factory lays the
// row (the first ring always stands on the row's middle line, half a unit above the stage line),
// and stays in the world there, so it streams past as the ball flies; the clouds drift slowly back
// against the flight as well. It shows from the last stretch of road before the leap until the
// camera is past it on the next segment, and is hidden before the first stage of a run: on the
// software renderer every pixel it covers costs, so the cloud deck is a scatter of small puffs far
// below, not a carpet.
//
// What must stay true: nothing of it stands in the corridor the ball, its rings and the camera fly
// through, nor where the road before and after the stage lies (the pillars and the islands stand
// to the sides, the clouds far below the road's level), so it never hides play; the layout is
// measured for the shipped bonus-stage figures (stage height, leap and ring spacing), and
// tests/app/BonusSceneryTest.cpp holds it clear of the play should they change. It is unlit and
// opaque, two draw calls made before the distant scenery's (it stands in front of it), its colours
// mixed from the background and the level's road colour in the frame either changes, and nothing
// is allocated after the build.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace engine {
class Mesh;
}  // namespace engine

namespace scenes {

class BonusScenery final : public engine::Behaviour {
public:
    // The colours a vertex is mixed towards from the background.
    enum class Paint : std::uint8_t { CloudTop, CloudShade, Pillar, IslandTop, Rock };

    struct Part {
        engine::Ref<engine::GameObject> object;
        std::shared_ptr<engine::Mesh> mesh;
        // Per vertex: its paint and how much of it is mixed into the background. Laid out once
        // with the mesh and shared by every reload.
        std::span<const Paint> paints;
        std::span<const float> amounts;
    };
    // The cloud deck (drifting) and the solids (pillars and islands).
    std::array<Part, 2> parts;
    engine::Ref<engine::GameObject> cameraObject;

    // Lays the scenery round a stage whose first ring stands at `firstRing`, the row running
    // along `rotation`'s forward, and shows it.
    void PlaceAt(const engine::Vector3& firstRing, const engine::Quaternion& rotation);
    [[nodiscard]] bool IsShown() const;

protected:
    void LateUpdate() override;

private:
    void Show(bool shown);
    void Recolour(const engine::Color& background, const engine::Color& road);

    engine::Vector3 origin_{0.0f};
    engine::Quaternion rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    float drift_ = 0.0f;
    bool placed_ = false;
    bool hadRings_ = false;
    engine::Color background_{-1.0f};
    engine::Color road_{-1.0f};
};

// Builds the bonus stage's scenery, hidden until the first stage; `camera` decides when it is
// past.
BonusScenery& BuildBonusScenery(engine::World& world, engine::GameObject& camera);

}  // namespace scenes
