// Engine services that game code asks for by interface, in the style of a service locator with a
// null service: each slot answers with its null service until someone provides the real one, so
// game code never checks for a missing service and no function pointer is set from above.
//
//   PointerOverUi  "is this finger on a UI control this frame?" The UI's event system answers
//                  (EventSystemPointerOverUi below); the null service says no.
//   FrameCapture   "draw these cameras once into a target of this size and hand me the picture"
//                  (a popup's blurred backdrop). A renderer answers (RendererFrameCapture below);
//                  the null service draws nothing and says so (headless runs).
//
// The app provides both for the life of its platform (app/Platform); a test provides a double of
// its own or the real one. Slots do not own what they hold: a provider stays alive while it is
// provided, or is taken back first (Withdraw, or ResetProcessState between tests).
//
// Main thread only.
#pragma once

#include <cstdint>
#include <span>

namespace engine {

class Camera;
class Renderer;
class World;
struct Picture;

class PointerOverUi {
public:
    virtual ~PointerOverUi() = default;
    // That touch is over a raycast target of the UI this frame (false for a finger not down).
    [[nodiscard]] virtual bool IsPointerOverUi(int fingerId) const noexcept = 0;
};

class FrameCapture {
public:
    virtual ~FrameCapture() = default;
    // Draws `cameras` of `world` once into a width x height target with a depth buffer and reads
    // it back into `picture`; the cameras' own targets are put back. False, with the picture
    // untouched, when nothing could be drawn or read.
    virtual bool Capture(World& world, std::span<Camera* const> cameras, int width, int height,
                         Picture& picture) = 0;
};

class Services {
public:
    Services() = delete;

    [[nodiscard]] static const PointerOverUi& pointerOverUi() noexcept;
    [[nodiscard]] static FrameCapture& frameCapture() noexcept;

    // nullptr gives the slot back to its null service.
    static void Provide(const PointerOverUi* service) noexcept;
    static void Provide(FrameCapture* service) noexcept;
    // Gives the slot back to its null service if it holds `service` (a provider going away).
    static void Withdraw(const PointerOverUi& service) noexcept;
    static void Withdraw(const FrameCapture& service) noexcept;
    // Every slot back to its null service.
    static void Reset() noexcept;
};

// The UI event system's answer: the current world's EventSystem (false when it has none).
class EventSystemPointerOverUi final : public PointerOverUi {
public:
    [[nodiscard]] bool IsPointerOverUi(int fingerId) const noexcept override;
};

// A renderer's answer: its enabled cameras draw in depth order, each once, with the asked ones
// pointed at a fresh render texture. The renderer outlives the capture.
class RendererFrameCapture final : public FrameCapture {
public:
    static constexpr int kDepthBits = 24;

    explicit RendererFrameCapture(Renderer& renderer) noexcept : renderer_(renderer) {}
    bool Capture(World& world, std::span<Camera* const> cameras, int width, int height,
                 Picture& picture) override;
    // How many captures have drawn so far: each may have cleared the screen's buffer on the way.
    [[nodiscard]] std::uint64_t captures() const noexcept { return captures_; }

private:
    Renderer& renderer_;
    std::uint64_t captures_ = 0;
};

}  // namespace engine
