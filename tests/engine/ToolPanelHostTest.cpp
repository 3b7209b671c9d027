// The tool panel host: ImGui exists only once a tool frames, our touches and text reach its
// widgets, and its triangles join the UI's draw list on top of what is there until it hides.
#include "engine/ui/ToolPanelHost.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Screen.h"
#include "engine/ui/Font.h"
#include "engine/ui/InputField.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::ToolPanelHost;
using engine::TouchPhase;
using engine::UiDrawList;
using engine::Vector2;

class ToolPanelHostTest : public testing_support::WorldTest {
protected:
    // One frame of a tool with a button and a text field; true when the button was pressed.
    bool ToolFrame() {
        Frames();
        host.BeginFrame(1.0f / 60.0f);
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin("Tool");
        const bool pressed = ImGui::Button("Press", ImVec2(200.0f, 80.0f));
        button = Rect();
        ImGui::InputText("##text", &text);
        field = Rect();
        ImGui::End();
        host.EndFrame();
        return pressed;
    }
    // The last item's centre as a touch gives it: from the bottom left of the screen.
    static Vector2 Rect() {
        const ImVec2 min = ImGui::GetItemRectMin();
        const ImVec2 max = ImGui::GetItemRectMax();
        return {(min.x + max.x) * 0.5f,
                static_cast<float>(engine::Screen::height()) - (min.y + max.y) * 0.5f};
    }
    bool Tap(Vector2 at) {
        input.Touch(at, TouchPhase::Began);
        bool pressed = ToolFrame();
        input.Touch(at, TouchPhase::Ended);
        pressed = ToolFrame() || pressed;
        return pressed;
    }

    ToolPanelHost host{std::string(engine::Font::kDejaVuSans)};
    Vector2 button{0.0f};
    Vector2 field{0.0f};
    std::string text;
};

TEST_F(ToolPanelHostTest, NothingOfImGuiExistsUntilAToolFrames) {
    EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
    EXPECT_FALSE(host.visible());
    UiDrawList list;
    ToolPanelHost::AppendVisible(list);
    EXPECT_TRUE(list.commands.empty());
}

TEST_F(ToolPanelHostTest, ATapPressesTheButtonUnderItAndNothingElse) {
    ToolFrame();  // lays the tool out
    EXPECT_FALSE(Tap({button.x, 5.0f})) << "a tap below the button";
    EXPECT_TRUE(Tap(button));
    EXPECT_FALSE(ToolFrame()) << "a press is reported once";
}

TEST_F(ToolPanelHostTest, TypedTextReachesTheFieldThatWasTapped) {
    ToolFrame();
    Tap(field);
    input.Text("http://x");
    ToolFrame();
    input.Key(engine::Key::Backspace, true);
    ToolFrame();
    input.Key(engine::Key::Backspace, false);
    ToolFrame();
    EXPECT_EQ(text, "http://");
}

TEST_F(ToolPanelHostTest, AFieldBeingEditedAsksForTheSoftKeyboardAndHidingPutsItAway) {
    static std::vector<bool> asked;
    asked.clear();
    engine::InputField::onSoftKeyboard = [](bool visible) { asked.push_back(visible); };
    ToolFrame();
    Tap(field);
    ToolFrame();
    EXPECT_EQ(asked, std::vector<bool>{true});
    host.Hide();
    EXPECT_EQ(asked, (std::vector<bool>{true, false}));
}

TEST_F(ToolPanelHostTest, ItsTrianglesGoOnTopOfTheListUntilItHides) {
    ToolFrame();
    ASSERT_TRUE(host.visible());
    const UiDrawList& own = host.drawList();
    ASSERT_FALSE(own.commands.empty());
    for (const engine::UiDrawCommand& command : own.commands) {
        ASSERT_NE(command.texture, nullptr) << "text and shapes come from the font atlas";
        EXPECT_FALSE(command.clip.empty());
        EXPECT_LE(command.clip.x + command.clip.width, engine::Screen::width());
        EXPECT_LE(command.clip.y + command.clip.height, engine::Screen::height());
    }

    // A canvas's quad is already in the list: the tool's indices follow its vertices.
    UiDrawList list;
    const Vector2 corners[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    list.AddQuad(nullptr, {}, corners, uvs, 0xFFFFFFFFu);
    ToolPanelHost::AppendVisible(list);
    ASSERT_EQ(list.commands.size(), own.commands.size() + 1);
    EXPECT_EQ(list.vertices.size(), own.vertices.size() + 4);
    for (std::size_t i = 6; i < list.indices.size(); ++i) {
        ASSERT_GE(list.indices[i], 4u);
        ASSERT_LT(list.indices[i], list.vertices.size());
    }
    EXPECT_EQ(list.commands[1].firstIndex, 6u);

    host.Hide();
    list.Clear();
    ToolPanelHost::AppendVisible(list);
    EXPECT_TRUE(list.commands.empty());
}

TEST_F(ToolPanelHostTest, AMissingFontFallsBackToImGuisOwn) {
    ToolPanelHost bare("/nonexistent/font.ttf");
    for (int frame = 0; frame < 2; ++frame) {  // a new window fits itself to its content first
        bare.BeginFrame(1.0f / 60.0f);
        ImGui::Begin("Bare");
        ImGui::TextUnformatted("still drawn");
        ImGui::End();
        bare.EndFrame();
    }
    EXPECT_FALSE(bare.drawList().commands.empty());
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                        "The tool panel's font '/nonexistent/font.ttf' cannot be read; ImGui's own "
                        "font stands in."));
}

}  // namespace
