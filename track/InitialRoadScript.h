// The start runway: a fixed stretch of road behind the start of the first segment, so that the
// ball waiting for the first touch does not hang over nothing. It goes a few seconds after the
// run begins, once the camera has left it behind.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"

namespace ZelvoGames {

class InitialRoadScript final : public engine::Behaviour {
public:
    bool isInitialized = false;

    // The runway ends where the first segment begins (the origin).
    static constexpr float kRunwayLength = 18.0f;
    // Game seconds from the start of the run to the runway's removal.
    static constexpr float kLifetimeAfterStart = 4.0f;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine DeactivateLater();
};

}  // namespace ZelvoGames
