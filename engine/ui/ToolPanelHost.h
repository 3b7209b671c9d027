// The host of a tool panel drawn with Dear ImGui (the testers' developer panel): ImGui's context,
// its font atlas as one of our textures, this frame's touches, keys and text fed to it, and its
// triangles handed to our UI draw list, so the renderer draws a tool with the same code as every
// canvas (and screenshots and headless runs see it too).
//
//   host.BeginFrame(deltaTime);     // the host's context is current from here
//   ImGui::Begin("Panel"); ... ImGui::End();
//   host.EndFrame();                // the triangles are kept; the UI draws them on top
//
// What must stay true:
// - Nothing of ImGui exists until the first BeginFrame, and a host that is not framing costs
//   nothing: a game that never opens its tool never loads its font or allocates for it.
// - Its triangles are drawn over every canvas from its EndFrame until the next BeginFrame, Hide
//   or its destruction; the UI system appends them last (AppendVisible).
// - A text field being edited asks for the soft keyboard through the hook our own text fields
//   use (InputField::onSoftKeyboard), and a hidden or destroyed host puts it away.
// - Input is read, never consumed: whoever shows the tool blocks the touches meant for it from
//   the game (a raycast-blocking image over the screen, as popups do).
// - While a host frames, ImGui builds its lists afresh each frame (it reuses its buffers, so a
//   steady frame of an unchanged panel allocates little), which is fine for a tool.
//
// Main thread only. This header is free of ImGui; the code between BeginFrame and EndFrame
// includes imgui.h itself.
#pragma once

#include <memory>
#include <string>

#include "engine/render/DrawList2D.h"
#include "engine/render/Texture.h"

struct ImGuiContext;

namespace engine {

class ToolPanelHost {
public:
    // `fontPath` names a TrueType font for the tool's texts; when it cannot be read, ImGui's
    // own small font stands in (one warning).
    explicit ToolPanelHost(std::string fontPath);
    ~ToolPanelHost();
    ToolPanelHost(const ToolPanelHost&) = delete;
    ToolPanelHost& operator=(const ToolPanelHost&) = delete;

    // Feeds this frame's input and display size and starts ImGui's frame; `deltaTime` is
    // unscaled seconds. A BeginFrame without the EndFrame of the last one ends that one first.
    void BeginFrame(float deltaTime);
    // Ends ImGui's frame and keeps its triangles for the UI to draw.
    void EndFrame();
    // Draws nothing more until the next BeginFrame.
    void Hide() noexcept;

    [[nodiscard]] bool visible() const noexcept { return visible_; }
    // The last frame's triangles, in screen pixels from the top left.
    [[nodiscard]] const UiDrawList& drawList() const noexcept { return list_; }
    // Screen pixels per point of the tool's layout: a phone's screen gets larger widgets.
    [[nodiscard]] float scale() const noexcept { return scale_; }

    // Appends the triangles of every visible host to `out`, on top of what it holds.
    static void AppendVisible(UiDrawList& out);

private:
    void Create();
    void FeedInput(float deltaTime);
    void TakeDrawData();
    void SetSoftKeyboard(bool visible) noexcept;

    std::string fontPath_;
    ImGuiContext* context_ = nullptr;
    std::shared_ptr<Texture> atlas_;
    UiDrawList list_;
    float scale_ = 1.0f;
    bool framing_ = false;
    bool visible_ = false;
    bool pointerWasDown_ = false;
    bool softKeyboard_ = false;  // asked for through InputField::onSoftKeyboard
};

}  // namespace engine
