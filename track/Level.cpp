/*
 * Derives the playable content of one segment from road pieces that already stand in their final
 * poses. Data flows one way: the bones of the pieces become path nodes, evenly spaced nodes become
 * ring slots, and some slots receive a pooled ring. GeneratePaths keeps that order because the
 * second and third steps read the list filled just before them. CleanUp ends the segment by
 * handing its pieces and rings to the road factory.
 */
#include "track/Level.h"

#include <algorithm>

#include "core/ObjectPooler.h"
#include "engine/math/Random.h"
#include "engine/scene/World.h"
#include "game/GameDifficultyHandler.h"
#include "game/GameManager.h"
#include "game/GameSettings.h"
#include "track/RoadFactory.h"

namespace ZelvoGames {

int Level::LevelRoadAmount() const {
    const int amount = CurrentSettings().LevelRoadAmount;
    return IsShort ? amount / 2 : amount;
}

int Level::bonesPerObstacle() const {
    return CurrentSettings().BonesPerObstacle;
}

int Level::ringStartOffset() const {
    return CurrentSettings().RingStartOffset;
}

void Level::GeneratePaths() {
    GenerateMovementPath();
    GenerateRingBoneList();
    CircleGenerate();
}

// The counter runs on across pieces instead of restarting. With 10 bones per piece, bones 2 to 7
// count, so the first piece uses up six of the eight leading bones and the path starts at bone 4
// of the second piece.
void Level::GenerateMovementPath() {
    MovementPath.clear();
    int moving = 0;
    for (const engine::Ref<RoadPart>& ref : Roads) {
        const RoadPart* piece = ref.Get();
        if (piece == nullptr) continue;
        const auto n = static_cast<int>(piece->innerParts.size());
        // Bones 2 .. n - 3 are the ones the factory advanced the cursor at.
        for (int k = 2; k <= n - 3; ++k) {
            if (moving > kLeadingBones - 1)
                MovementPath.push_back(piece->innerParts[static_cast<std::size_t>(k)]);
            ++moving;
        }
    }
    if (MovementPath.empty()) {
        engine::Debug::LogWarning("Segment " + std::to_string(SegmentNumber) + " of level " +
                                  std::to_string(LevelNumber) +
                                  " has no movement path: its pieces are too short.");
    }
}

void Level::GenerateRingBoneList() {
    RingPath.clear();
    const int spacing = bonesPerObstacle();
    if (spacing <= 0) {
        engine::Debug::LogError(
            "BonesPerObstacle must be positive; the segment gets no ring slots.");
        return;
    }
    const auto count = static_cast<int>(MovementPath.size());
    const int offset = ringStartOffset();
    // The last slot stays at least two spacings short of the node count. With 100 nodes, offset 10
    // and spacing 20, 90 / 20 - 1 gives 3 slots, at nodes 10, 30 and 50; a path that is too short
    // gives zero or fewer and so no rings.
    const int slots = (count - offset) / spacing - 1;
    for (int i = 0; i < slots; ++i) {
        const int node = offset + i * spacing;
        if (node >= 0 && node < count)
            RingPath.push_back(MovementPath[static_cast<std::size_t>(node)]);
    }
}

void Level::CircleGenerate() {
    rings.clear();
    const int level = LevelNumber - 1;
    const float chance = GameDifficultyHandler::RingDifficulty(level);
    const float moving = GameDifficultyHandler::RingMovement(level);
    const engine::Vector3 size = GameDifficultyHandler::RingSize(level);
    int skip = CurrentSettings().InitialRingSkipCount;
    // Starting at 2 forces a ring into the first slot after the skipped ones. Later a ring resets
    // the gap to 0, and after two empty slots in a row the third is forced, whatever the chance.
    int gap = 2;
    ObjectPooler* pooler = ObjectPooler::Instance();
    RoadFactory* factory = RoadFactory::Instance();
    engine::GameObject* ringParent = factory != nullptr ? factory->RingParent.Get() : nullptr;
    for (std::size_t s = 0; s < RingPath.size(); ++s) {
        const engine::GameObject* slot = RingPath[s].Get();
        if (slot == nullptr) continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        const bool last = s + 1 == RingPath.size();
        if (!(gap > 1 || last || engine::Random::value() < chance)) {
            ++gap;
            continue;
        }
        CirclePoolable* ring =
            pooler != nullptr ? pooler->GetPooledObject<CirclePoolable>() : nullptr;
        if (ring == nullptr) continue;  // the pool has said why
        if (CircleRingHandler* frame = ring->GetCircleRingHandler())
            frame->SetPosT(engine::Random::value());
        const engine::Transform& bone = slot->transform();
        ring->transform().SetPositionAndRotation(bone.position() + bone.up() * (size.y + kRingLift),
                                                 bone.rotation());
        if (engine::GameObject* torus = ring->Torus.Get()) torus->transform().SetLocalScale(size);
        if (engine::Random::value() < moving) ring->StartMoving();
        rings.emplace_back(*ring);
        if (ringParent != nullptr) ring->transform().SetParent(&ringParent->transform(), true);
        // Hidden until CircleAppear scales it up; rings of later segments keep their size.
        if (SegmentNumber == 0) ring->transform().SetLocalScale(engine::kVectorZero);
        gap = 0;
    }
}

// The third ring, k = 2, starts growing after 0.4 s and is full size at 0.9 s.
void Level::CircleAppear() {
    for (std::size_t k = 0; k < rings.size(); ++k) {
        CirclePoolable* ring = rings[k].Get();
        if (ring == nullptr) continue;
        ring->world()
            .tweens()
            .Scale(ring->gameObject(), engine::kVectorOne, 0.5f)
            .SetDelay(0.2f * static_cast<float>(k))
            .SetEase(engine::EaseType::OutBack);
    }
}

void Level::CleanUp() {
    RoadFactory* factory = RoadFactory::Instance();
    if (factory == nullptr) return;
    // The passed segment keeps nothing: its lists go with the routine that gives them back.
    factory->ReturnAfterASecond(std::move(Roads), std::move(rings));
    Roads.clear();
    rings.clear();
}

}  // namespace ZelvoGames
