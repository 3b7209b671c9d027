// The game scene's tuning record: the numbers of the ball, its bounce, the ring detector, the
// camera rig, the pools and the effects that the scene builds its objects with.
//
// Designers own the values (assets/data/scene.json, read by game/DesignerData.h); the scenes only
// read them. The road data is laid out against the ball's figures (its radius, bounce and speed
// decide where the ring slots meet it), so a change here is checked against the road by
// tests/app/RoadFitTest.cpp. Every field is required in the data, so the record's zero defaults
// never reach a scene.
#pragma once

#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"

namespace ZelvoGames {

// The ball controller's figures.
struct BallTuning {
    float Radius = 0.0f;     // its centre stands this high over the road at the touch-down
    int BonesPerSecond = 0;  // path nodes travelled per second at speed 1
    float SideLimit = 0.0f;  // the steering offset's bound either side of the path
    float SideForce = 0.0f;  // steering offset per unit of drag
};

// The drawn ball's curves over the bounce phase (0..1): its height (the local y is twice the
// value) and its width and height factors, in play and in the final leap.
struct BallAnimTuning {
    engine::AnimationCurve ballY;
    engine::AnimationCurve ballScaleX;
    engine::AnimationCurve ballScaleY;
    engine::AnimationCurve leapBallY;
    engine::AnimationCurve leapBallScaleX;
    engine::AnimationCurve leapBallScaleY;
};

// The box that reports passed rings: it trails Lag behind the ball so that it reaches a ring's
// frame only after the body has passed the ring's centre.
struct DetectorTuning {
    engine::Vector3 HalfExtents{0.0f};
    float Lag = 0.0f;
};

// The main camera and the point on the ball it follows.
struct CameraTuning {
    float fieldOfView = 0.0f;
    float farClipPlane = 0.0f;
    float PointHeight = 0.0f;  // the camera point over the ball
    float PointAngle = 0.0f;   // its downward pitch, in degrees
    float followSpeed = 0.0f;
    float bonusStageFOV = 0.0f;
    float bonusStageCameraZOffset = 0.0f;  // the pull-back during a bonus stage
};

// Pool sizes: road pieces for this many segments' worth of LevelRoadAmount, rings, bonus rings
// for this many stages' worth of BonusRingAmount, and sound players.
struct PoolTuning {
    int RoadPartSegments = 0;
    int Rings = 0;
    int BonusRingStages = 0;
    int SoundObjects = 0;
};

// One effect: particles per burst, their top speed, size and lifetime (each drawn between a part
// of it and the whole), and a steady emission rate per second for the effects that stream.
struct EffectFigures {
    int Burst = 0;
    float Speed = 0.0f;
    float Size = 0.0f;
    float Lifetime = 0.0f;
    float Rate = 0.0f;
};

struct ParticleTuning {
    EffectFigures Splash;
    EffectFigures Pop;
    EffectFigures PerfectSplash;
    EffectFigures BonusSplash;
    EffectFigures FinalBonusSplash;
    EffectFigures Revive;
    EffectFigures RevivePop;
    EffectFigures Drop;
    EffectFigures TrailSplash;
    EffectFigures Trail;
    EffectFigures SplatPaint;
    EffectFigures SplatTrail;
    EffectFigures Confetti;
    EffectFigures SpeedLines;
    // Drawn among the UI, in canvas units: the praise word's burst, a gem icon's burst and the
    // extra-gems offer's sparkles.
    EffectFigures PraiseBurst;
    EffectFigures GemBurst;
    EffectFigures GemSparkles;
};

struct SceneTuning {
    BallTuning Ball;
    BallAnimTuning BallAnim;
    DetectorTuning Detector;
    CameraTuning Camera;
    PoolTuning Pools;
    ParticleTuning Particles;
};

}  // namespace ZelvoGames
