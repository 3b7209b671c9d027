#include "scenes/BonusScenery.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderers.h"
#include "game/GameManager.h"
#include "scenes/PlayLook.h"
#include "scenes/SceneryLayout.h"
#include "track/RoadFactory.h"

namespace scenes {

using engine::Color;
using engine::Vector3;
using Paint = BonusScenery::Paint;

namespace {

constexpr float kPi = 3.14159265f;
// Runs after the camera's follow (order 0) and the road factory's laying, with the distant scenery.
constexpr int kUpdateOrder = 55;
constexpr int kSides = 10;
// Enough sides that a puff near the camera reads round; few rows, for the vertices are what the
// software renderer pays for.
constexpr int kPuffSides = 11;

// The stage in the frame of its first ring (x to the right of the row, y up, z along it): the
// stage line runs half a unit under the ring, the road's level lies the stage's height (6) under
// that, the segment the ball leaps off ends 22 units before the first ring, the row of six rings
// spans 40 units and the next segment begins about 60 units on, at the road's level again.
constexpr float kRoadLevel = -6.5f;
// The centres of the puffs, far enough under the road that they look small and far down: the
// software renderer pays for every pixel they cover, so the deck is a scatter, not a carpet.
constexpr float kCloudLevel = kRoadLevel - 13.0f;
// The scenery shows while the camera is between these distances along the row: from the last
// stretch of the road before the leap (before that it would only cost the software renderer
// pixels on a far horizon) until the camera has passed all of it, on the next segment.
constexpr float kShowFrom = -50.0f;
constexpr float kPastTheStage = 84.0f;
// How fast the clouds drift back against the flight, units per second.
constexpr float kCloudDrift = 1.2f;

// The light baked into the shapes: from ahead, high and to the left of the row, as the scene's sun.
const Vector3 kLight = glm::normalize(Vector3(-0.4f, 0.8f, 0.45f));

// A part as laid out: its mesh and, per vertex, its paint and how much of it is mixed in.
struct PartShape {
    std::shared_ptr<engine::Mesh> mesh;
    std::vector<Paint> paints;
    std::vector<float> amounts;
};

void Push(PartShape& part, const Vector3& at, const Vector3& normal, Paint paint, float amount) {
    part.mesh->vertices.push_back(at);
    part.mesh->normals.push_back(normal);
    part.mesh->uv.push_back({0.0f, 0.0f});
    part.paints.push_back(paint);
    part.amounts.push_back(amount);
}

// Joins `rows` rings of `sides` vertices from `first` into bands, seen from outside.
void Bands(engine::Mesh& mesh, std::uint32_t first, int rows, int sides = kSides) {
    const auto n = static_cast<std::uint32_t>(sides);
    for (int row = 0; row + 1 < rows; ++row) {
        const auto top = first + static_cast<std::uint32_t>(row) * n;
        const auto bottom = top + n;
        for (std::uint32_t side = 0; side < n; ++side) {
            const auto s0 = side;
            const auto s1 = (side + 1) % n;
            mesh.triangles.insert(mesh.triangles.end(), {top + s0, bottom + s1, top + s1, top + s0,
                                                         bottom + s0, bottom + s1});
        }
    }
}

// A fan from the vertex `apex` to the ring of `sides` vertices from `ring`; `down` turns it to
// face down.
void Fan(engine::Mesh& mesh, std::uint32_t apex, std::uint32_t ring, bool down,
         int sides = kSides) {
    const auto n = static_cast<std::uint32_t>(sides);
    for (std::uint32_t side = 0; side < n; ++side) {
        const auto a = ring + side;
        const auto b = ring + (side + 1) % n;
        if (down)
            mesh.triangles.insert(mesh.triangles.end(), {apex, b, a});
        else
            mesh.triangles.insert(mesh.triangles.end(), {apex, a, b});
    }
}

Vector3 Around(int side, int sides = kSides) {
    const float a = static_cast<float>(side) / static_cast<float>(sides) * 2.0f * kPi;
    return {std::sin(a), 0.0f, std::cos(a)};
}

// The darker side of a shape carries more of its paint: 1 + `depth` where the light does not
// reach, 1 - `depth` where it falls square.
float Shade(const Vector3& normal, float depth) {
    return 1.0f + depth * (0.2f - glm::dot(normal, kLight));
}

// A soft puff: a flattened ellipsoid, white on top, a breath of lavender round its middle and the
// lavender of the shade underneath, so that it reads round.
void AddPuff(PartShape& part, const Vector3& centre, const Vector3& radii) {
    engine::Mesh& mesh = *part.mesh;
    // The rings between the poles: the top's shoulder, the rim and the underside.
    constexpr std::array<float, 3> kLatitudes{0.22f, 0.45f, 0.62f};
    constexpr int kRows = static_cast<int>(kLatitudes.size());
    const auto top = static_cast<std::uint32_t>(mesh.vertices.size());
    Push(part, centre + Vector3(0.0f, radii.y, 0.0f), {0.0f, 1.0f, 0.0f}, Paint::CloudTop, 1.0f);
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int row = 1; row <= kRows; ++row) {
        const float phi = kLatitudes[static_cast<std::size_t>(row - 1)] * kPi;
        for (int side = 0; side < kPuffSides; ++side) {
            const Vector3 out = Around(side, kPuffSides);
            const Vector3 unit(out.x * std::sin(phi), std::cos(phi), out.z * std::sin(phi));
            const Vector3 normal = glm::normalize(unit / radii);
            // From white at the top (1 of white) through the rim (a little lavender) to the
            // shade underneath.
            const float height = unit.y;
            if (height > 0.45f)
                Push(part, centre + unit * radii, normal, Paint::CloudTop, 0.9f);
            else
                Push(part, centre + unit * radii, normal, Paint::CloudShade,
                     (0.12f + 0.3f * (0.45f - height)) * Shade(normal, 0.3f));
        }
    }
    const auto bottom = static_cast<std::uint32_t>(mesh.vertices.size());
    Push(part, centre - Vector3(0.0f, radii.y, 0.0f), {0.0f, -1.0f, 0.0f}, Paint::CloudShade, 0.5f);
    Fan(mesh, top, first, false, kPuffSides);
    Bands(mesh, first, kRows, kPuffSides);
    Fan(mesh, bottom, first + static_cast<std::uint32_t>((kRows - 1) * kPuffSides), true,
        kPuffSides);
}

// A rounded pillar rising out of the clouds: a dome on a column that widens a little towards its
// foot, far under the deck, where it has faded into the background.
void AddPillar(PartShape& part, const Vector3& top, float radius, float height) {
    engine::Mesh& mesh = *part.mesh;
    const float dome = radius * 0.7f;
    const auto apex = static_cast<std::uint32_t>(mesh.vertices.size());
    Push(part, top, {0.0f, 1.0f, 0.0f}, Paint::Pillar, 0.3f);
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    constexpr int kDomeRows = 2;
    constexpr int kColumnRows = 2;
    for (int row = 1; row <= kDomeRows + kColumnRows; ++row) {
        float r = radius;
        float y = 0.0f;
        float fade = 1.0f;
        Vector3 up(0.0f);
        if (row <= kDomeRows) {
            const float phi = static_cast<float>(row) / kDomeRows * kPi * 0.5f;
            r = std::sin(phi) * radius;
            y = -dome * (1.0f - std::cos(phi));
            up.y = std::cos(phi);
        } else {
            const float f = static_cast<float>(row - kDomeRows) / kColumnRows;
            r = radius * (1.0f + 0.25f * f);
            y = -dome - height * f;
            fade = (1.0f - f) * (1.0f - f);
        }
        for (int side = 0; side < kSides; ++side) {
            const Vector3 out = Around(side);
            const Vector3 normal = glm::normalize(out * std::sqrt(1.0f - up.y * up.y) + up);
            Push(part, top + out * r + Vector3(0.0f, y, 0.0f), normal, Paint::Pillar,
                 0.42f * fade * Shade(normal, 0.45f));
        }
    }
    Fan(mesh, apex, first, false);
    Bands(mesh, first, kDomeRows + kColumnRows);
}

// A floating island: a low rounded top in the road's tint over a rock that tapers to a point.
void AddIsland(PartShape& part, const Vector3& top, float radius, float depth) {
    engine::Mesh& mesh = *part.mesh;
    const float rise = radius * 0.28f;
    const auto apex = static_cast<std::uint32_t>(mesh.vertices.size());
    Push(part, top, {0.0f, 1.0f, 0.0f}, Paint::IslandTop, 0.42f);
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    // The top's two rings, the rock's rim a little wider, and two rings tapering down.
    const struct {
        float r, y;
        Paint paint;
        float amount;
    } rows[] = {
        {1.0f, -rise, Paint::IslandTop, 0.5f},
        {1.04f, -rise - 0.35f, Paint::Rock, 0.38f},
        {0.6f, -rise - depth * 0.45f, Paint::Rock, 0.45f},
        {0.22f, -rise - depth * 0.85f, Paint::Rock, 0.4f},
    };
    for (const auto& row : rows) {
        for (int side = 0; side < kSides; ++side) {
            const Vector3 out = Around(side);
            const Vector3 normal = glm::normalize(
                out + Vector3(0.0f, row.paint == Paint::IslandTop ? 1.5f : -0.6f, 0.0f));
            Push(part, top + out * (row.r * radius) + Vector3(0.0f, row.y, 0.0f), normal, row.paint,
                 row.amount * Shade(normal, 0.4f));
        }
    }
    constexpr int kRows = static_cast<int>(sizeof rows / sizeof rows[0]);
    const auto tip = static_cast<std::uint32_t>(mesh.vertices.size());
    Push(part, top - Vector3(0.0f, rise + depth, 0.0f), {0.0f, -1.0f, 0.0f}, Paint::Rock, 0.35f);
    Fan(mesh, apex, first, false);
    Bands(mesh, first, kRows);
    Fan(mesh, tip, first + static_cast<std::uint32_t>((kRows - 1) * kSides), true);
}

// The cloud deck: rows of clouds across the stage from just past the road's end to well beyond
// the next segment's start, nearest first so that the depth test spares the ones behind; each is a
// broad puff, most with a smaller one heaped on it.
void BuildClouds(PartShape& part) {
    SceneryLayout random(31u);
    for (float z = -14.0f; z <= 66.0f; z += 10.0f) {
        for (float x = -40.0f + random.Next(0.0f, 10.0f); x <= 40.0f;
             x += random.Next(12.0f, 17.0f)) {
            // Gaps in the deck, most of them straight under the flight, where a puff would fill
            // the bottom of the screen, and more towards the deck's far end, so it thins out.
            const float gaps = std::abs(x) < 8.0f ? 0.45f : (z < 50.0f ? 0.2f : 0.45f);
            if (random.Next(0.0f, 1.0f) < gaps) continue;
            const float width = random.Next(3.5f, 5.5f);
            const Vector3 base(x + random.Next(-2.0f, 2.0f), kCloudLevel + random.Next(-0.8f, 0.6f),
                               z + random.Next(-2.5f, 2.5f));
            const Vector3 radii(width, width * 0.4f, width * random.Next(0.7f, 0.9f));
            // The heap first: the camera looks down on it, so the part of the broad puff under it
            // is then spared by the depth test instead of drawn twice.
            if (random.Next(0.0f, 1.0f) < 0.6f) {
                const float size = width * random.Next(0.4f, 0.58f);
                AddPuff(part,
                        base + Vector3(random.Next(-0.45f, 0.45f) * width, width * 0.24f,
                                       random.Next(-0.3f, 0.3f) * width),
                        {size, size * 0.75f, size * 0.85f});
            }
            AddPuff(part, base, radii);
        }
    }
}

// The pillars beside the row, near and far, and the islands farther out, nearest first. None
// stands within 8 units of the row's middle line, where the rings, the ball and the camera fly and
// the roads lie, nor beyond the next segment's start, where that road may turn.
void BuildSolids(PartShape& part) {
    SceneryLayout random(47u);
    const struct {
        float x, z, top, radius;
    } pillars[] = {
        {-10.0f, -4.0f, -5.0f, 1.3f}, {11.0f, 10.0f, -3.0f, 1.5f},  {-12.0f, 24.0f, -1.5f, 1.5f},
        {10.0f, 36.0f, -4.5f, 1.3f},  {-10.5f, 48.0f, -2.5f, 1.4f}, {19.0f, 28.0f, 1.0f, 1.8f},
        {-20.0f, 12.0f, 0.0f, 1.8f},
    };
    for (const auto& p : pillars)
        AddPillar(part, {p.x, p.top, p.z}, p.radius, p.top - kCloudLevel);
    const struct {
        float x, y, z, radius;
    } islands[] = {
        {-15.0f, 2.0f, 4.0f, 2.6f},
        {16.0f, 3.5f, 19.0f, 2.8f},
        {-17.0f, 5.0f, 38.0f, 3.0f},
    };
    for (const auto& i : islands)
        AddIsland(part, {i.x, i.y, i.z}, i.radius, i.radius * random.Next(1.1f, 1.5f));
}

// The parts' shapes depend on nothing of the run and take longer to lay out than the rest of the
// scene takes to build, so they are made once and every reload shares them. A scene writes only
// the meshes' colours, all of them, in its first LateUpdate and whenever the background or the
// road's colour changes, and nothing draws the scene that has unloaded.
const std::array<PartShape, 2>& PartShapes() {
    static const std::array<PartShape, 2> shapes = [] {
        std::array<PartShape, 2> parts;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            PartShape& part = parts[i];
            part.mesh = std::make_shared<engine::Mesh>();
            if (i == 0)
                BuildClouds(part);
            else
                BuildSolids(part);
            part.mesh->colors.assign(part.mesh->vertices.size(), engine::kColorWhite);
            part.mesh->RecalculateBounds();
        }
        return parts;
    }();
    return shapes;
}

}  // namespace

void BonusScenery::PlaceAt(const Vector3& firstRing, const engine::Quaternion& rotation) {
    origin_ = firstRing;
    rotation_ = rotation;
    drift_ = 0.0f;
    placed_ = true;
    for (Part& part : parts) {
        if (engine::GameObject* object = part.object.Get())
            object->transform().SetPositionAndRotation(origin_, rotation_);
    }
    Show(true);
}

bool BonusScenery::IsShown() const {
    const engine::GameObject* object = parts[1].object.Get();
    return object != nullptr && object->activeSelf();
}

void BonusScenery::Show(bool shown) {
    for (Part& part : parts) {
        engine::GameObject* object = part.object.Get();
        if (object != nullptr && object->activeSelf() != shown) object->SetActive(shown);
    }
}

void BonusScenery::Recolour(const Color& background, const Color& road) {
    const Color white = engine::kColorWhite;
    const std::array<Color, 5> palette{{
        white,             // CloudTop
        kSceneryTints[0],  // CloudShade: the distant scenery's lavender
        road,              // Pillar
        road,              // IslandTop
        kSceneryTints[1],  // Rock: dusty blue
    }};
    for (Part& part : parts) {
        engine::Mesh* mesh = part.mesh.get();
        if (mesh == nullptr) continue;
        for (std::size_t i = 0; i < mesh->colors.size(); ++i) {
            const Color& paint = palette[static_cast<std::size_t>(part.paints[i])];
            Color c = glm::mix(background, paint, std::clamp(part.amounts[i], 0.0f, 1.0f));
            c.a = 1.0f;
            mesh->colors[i] = c;
        }
        mesh->MarkChanged();
    }
}

void BonusScenery::LateUpdate() {
    const Color& background = engine::RenderSettings::Current().fogColor;
    Color road = background;
    if (const ZelvoGames::GameManager* manager = ZelvoGames::GameManager::Instance();
        manager != nullptr && manager->roadMaterial)
        road = manager->roadMaterial->color;
    if (background != background_ || road != road_) {
        background_ = background;
        road_ = road;
        Recolour(background, road);
    }
    // A new row of rings is a new stage: the list fills at once when the row is laid and empties
    // a second after the stage ends, and the first ring stands where it was laid until the ball
    // takes its gem.
    const ZelvoGames::RoadFactory* factory = ZelvoGames::RoadFactory::Instance();
    const ZelvoGames::LevelUpRingPoolable* first = nullptr;
    if (factory != nullptr && !factory->GetBonusRings().empty())
        first = factory->GetBonusRings().front().Get();
    if (first != nullptr && !hadRings_)
        PlaceAt(first->transform().position(), first->transform().rotation());
    hadRings_ = first != nullptr;
    if (!placed_) return;
    drift_ += kCloudDrift * world().time().deltaTime();
    if (engine::GameObject* clouds = parts[0].object.Get(); clouds != nullptr)
        clouds->transform().SetPosition(origin_ - rotation_ * engine::kVectorForward * drift_);
    if (const engine::GameObject* camera = cameraObject.Get()) {
        const Vector3 along = glm::inverse(rotation_) * (camera->transform().position() - origin_);
        Show(along.z > kShowFrom && along.z < kPastTheStage);
    }
}

BonusScenery& BuildBonusScenery(engine::World& world, engine::GameObject& camera) {
    engine::GameObject& root = world.CreateObject("BonusScenery");
    auto& scenery = root.AddComponent<BonusScenery>();
    scenery.SetUpdateOrder(kUpdateOrder);
    scenery.cameraObject = camera;
    const char* names[] = {"BonusClouds", "BonusSolids"};
    // Drawn after the road and the rings, so that what they cover is never shaded, and before the
    // distant scenery behind them, the pillars and islands before the cloud deck they stand over,
    // so that the depth test spares what each hides; the fog fades the far end of the stage into
    // the background as it does the road.
    const int queues[] = {kSceneryQueue - 1, kSceneryQueue - 2};
    for (std::size_t i = 0; i < scenery.parts.size(); ++i) {
        auto material = std::make_shared<engine::Material>(names[i], engine::Shading::Unlit);
        material->renderQueue = queues[i];
        const PartShape& shape = PartShapes()[i];
        BonusScenery::Part& part = scenery.parts[i];
        part.mesh = shape.mesh;
        part.paints = shape.paints;
        part.amounts = shape.amounts;
        // White until the first LateUpdate mixes them, as on the scene's first build.
        part.mesh->colors.assign(part.mesh->vertices.size(), engine::kColorWhite);
        part.mesh->MarkChanged();
        engine::GameObject& object = world.CreateObject(names[i], &root.transform());
        object.AddComponent<engine::MeshFilter>().mesh = part.mesh;
        object.AddComponent<engine::MeshRenderer>().sharedMaterial = material;
        object.SetActive(false);
        part.object = object;
    }
    return scenery;
}

}  // namespace scenes
