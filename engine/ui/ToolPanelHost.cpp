// ImGui behind the tool panel host: its context, its atlas as our texture, our input in, its draw
// data out as UiDrawList commands. No ImGui back end is used: the draw data goes to our own
// renderer through the UI draw list, and the input comes from engine::Input.
#include "engine/ui/ToolPanelHost.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/debug/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/InputField.h"

namespace engine {
namespace {

// The layout's design size: a phone of 360 x 640 points, so a 720 x 1280 screen draws it twice
// as large as ImGui's desktop look.
constexpr float kPointsWide = 360.0f;
constexpr float kPointsHigh = 640.0f;
constexpr float kFontPoints = 15.0f;

// Hosts that have triangles to show, in the order they were first shown.
std::vector<ToolPanelHost*>& Visible() {
    static std::vector<ToolPanelHost*> hosts;
    return hosts;
}

void RemoveVisible(ToolPanelHost* host) noexcept {
    auto& hosts = Visible();
    hosts.erase(std::remove(hosts.begin(), hosts.end(), host), hosts.end());
}

// ImGui packs a colour as bytes R, G, B, A in memory (0xAABBGGRR); ours is 0xRRGGBBAA.
std::uint32_t FromImGuiColor(ImU32 color) noexcept {
    return __builtin_bswap32(color);
}

// ImGui's key slots, indexed by our keys.
constexpr std::array<std::pair<ImGuiKey, Key>, 6> kKeys{{
    {ImGuiKey_Backspace, Key::Backspace},
    {ImGuiKey_Enter, Key::Return},
    {ImGuiKey_Escape, Key::Escape},
    {ImGuiKey_LeftArrow, Key::Left},
    {ImGuiKey_RightArrow, Key::Right},
    {ImGuiKey_Space, Key::Space},
}};

}  // namespace

ToolPanelHost::ToolPanelHost(std::string fontPath) : fontPath_(std::move(fontPath)) {}

ToolPanelHost::~ToolPanelHost() {
    RemoveVisible(this);
    SetSoftKeyboard(false);
    if (context_ == nullptr) return;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    if (framing_) {
        ImGui::SetCurrentContext(context_);
        ImGui::EndFrame();
    }
    ImGui::DestroyContext(context_);
    ImGui::SetCurrentContext(previous == context_ ? nullptr : previous);
}

void ToolPanelHost::Create() {
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // a tool of the game keeps no files of its own
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_IsTouchScreen;
    for (const auto& [slot, key] : kKeys)
        io.KeyMap[slot] = static_cast<int>(key);

    scale_ = std::max(1.0f, std::min(static_cast<float>(Screen::width()) / kPointsWide,
                                     static_cast<float>(Screen::height()) / kPointsHigh));
    ImGuiStyle& style = ImGui::GetStyle();
    ImGui::StyleColorsDark(&style);
    style.WindowRounding = 6.0f;
    style.FrameRounding = 5.0f;
    style.GrabRounding = 5.0f;
    style.FramePadding = ImVec2(8.0f, 6.0f);
    style.ItemSpacing = ImVec2(8.0f, 8.0f);
    // Over a game: an opaque window, and a dark veil under a modal picker.
    style.Colors[ImGuiCol_WindowBg].w = 1.0f;
    style.Colors[ImGuiCol_ModalWindowDimBg] = ImVec4(0.0f, 0.0f, 0.0f, 0.55f);
    style.ScaleAllSizes(scale_);

    std::error_code error;
    const float fontPixels = std::round(kFontPoints * scale_);
    ImFont* font = nullptr;
    if (!fontPath_.empty() && std::filesystem::is_regular_file(fontPath_, error)) {
        font = io.Fonts->AddFontFromFileTTF(fontPath_.c_str(), fontPixels);
    }
    if (font == nullptr) {
        Debug::LogWarning("The tool panel's font '" + fontPath_ +
                          "' cannot be read; ImGui's own font stands in.");
        ImFontConfig config;
        config.SizePixels = fontPixels;
        io.Fonts->AddFontDefault(&config);
    }
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    // Rows as ImGui lays them out: its v = 0 is its first row, and so is ours.
    atlas_ = std::make_shared<Texture>(width, height);
    std::memcpy(atlas_->pixels().data(), pixels,
                static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    atlas_->mipmaps = false;
    atlas_->Apply();
    io.Fonts->SetTexID(atlas_.get());
    io.Fonts->ClearTexData();
}

void ToolPanelHost::BeginFrame(float deltaTime) {
    if (context_ == nullptr) Create();
    ImGui::SetCurrentContext(context_);
    if (framing_) ImGui::EndFrame();
    FeedInput(deltaTime);
    ImGui::NewFrame();
    framing_ = true;
    // A text field being edited asks for the soft keyboard, as our own text fields do.
    SetSoftKeyboard(ImGui::GetIO().WantTextInput);
}

void ToolPanelHost::SetSoftKeyboard(bool visible) noexcept {
    if (visible == softKeyboard_) return;
    softKeyboard_ = visible;
    if (InputField::onSoftKeyboard != nullptr) InputField::onSoftKeyboard(visible);
}

void ToolPanelHost::FeedInput(float deltaTime) {
    ImGuiIO& io = ImGui::GetIO();
    const auto height = static_cast<float>(Screen::height());
    io.DisplaySize = ImVec2(static_cast<float>(Screen::width()), height);
    io.DeltaTime = std::isfinite(deltaTime) && deltaTime > 0.0f ? deltaTime : 1.0f / 60.0f;

    // The first touch is the mouse. A lifted finger leaves the pointer where it was for one
    // frame, so the release lands on the widget under it, then takes it away: a touch screen
    // hovers nothing.
    bool down = false;
    if (Input::touchCount() > 0) {
        const Touch& touch = Input::GetTouch(0);
        io.MousePos = ImVec2(touch.position.x, height - touch.position.y);
        down = touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled;
    } else if (!pointerWasDown_) {
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    }
    io.MouseDown[0] = down;
    pointerWasDown_ = down;

    for (const auto& [slot, key] : kKeys) {
        io.KeysDown[static_cast<int>(key)] = Input::GetKey(key) || Input::GetKeyDown(key);
    }
    const std::string_view text = Input::inputString();
    if (!text.empty()) {
        std::array<char, Input::kMaxTextBytes + 1> terminated{};
        const std::size_t bytes = std::min(text.size(), terminated.size() - 1);
        std::memcpy(terminated.data(), text.data(), bytes);
        io.AddInputCharactersUTF8(terminated.data());
    }
}

void ToolPanelHost::EndFrame() {
    if (!framing_) return;
    ImGui::SetCurrentContext(context_);
    ImGui::Render();
    framing_ = false;
    TakeDrawData();
    if (!visible_) {
        visible_ = true;
        Visible().push_back(this);
    }
}

void ToolPanelHost::Hide() noexcept {
    if (framing_) {
        ImGui::SetCurrentContext(context_);
        ImGui::EndFrame();
        framing_ = false;
    }
    visible_ = false;
    list_.Clear();
    RemoveVisible(this);
    SetSoftKeyboard(false);
}

void ToolPanelHost::TakeDrawData() {
    list_.Clear();
    const ImDrawData* data = ImGui::GetDrawData();
    if (data == nullptr || !data->Valid) return;
    const int screenWidth = Screen::width();
    const int screenHeight = Screen::height();
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList& commands = *data->CmdLists[n];
        const auto base = static_cast<std::uint32_t>(list_.vertices.size());
        for (const ImDrawVert& v : commands.VtxBuffer) {
            list_.vertices.push_back(UiVertex{Vector2(v.pos.x, v.pos.y), Vector2(v.uv.x, v.uv.y),
                                              FromImGuiColor(v.col)});
        }
        for (const ImDrawCmd& command : commands.CmdBuffer) {
            if (command.UserCallback != nullptr || command.ElemCount == 0) continue;
            const int x0 =
                std::clamp(static_cast<int>(std::floor(command.ClipRect.x)), 0, screenWidth);
            const int y0 =
                std::clamp(static_cast<int>(std::floor(command.ClipRect.y)), 0, screenHeight);
            const int x1 =
                std::clamp(static_cast<int>(std::ceil(command.ClipRect.z)), 0, screenWidth);
            const int y1 =
                std::clamp(static_cast<int>(std::ceil(command.ClipRect.w)), 0, screenHeight);
            if (x1 <= x0 || y1 <= y0) continue;  // clipped away
            UiDrawCommand out;
            out.texture = static_cast<const Texture*>(command.TextureId);
            out.clip = IntRect{x0, y0, x1 - x0, y1 - y0};
            out.firstIndex = static_cast<std::uint32_t>(list_.indices.size());
            out.indexCount = command.ElemCount;
            for (unsigned int i = 0; i < command.ElemCount; ++i) {
                list_.indices.push_back(
                    base + command.VtxOffset +
                    commands.IdxBuffer[static_cast<int>(command.IdxOffset + i)]);
            }
            list_.commands.push_back(out);
        }
    }
}

void ToolPanelHost::AppendVisible(UiDrawList& out) {
    for (const ToolPanelHost* host : Visible()) {
        const UiDrawList& list = host->list_;
        const auto vertexBase = static_cast<std::uint32_t>(out.vertices.size());
        const auto indexBase = static_cast<std::uint32_t>(out.indices.size());
        out.vertices.insert(out.vertices.end(), list.vertices.begin(), list.vertices.end());
        for (const std::uint32_t index : list.indices)
            out.indices.push_back(vertexBase + index);
        for (UiDrawCommand command : list.commands) {
            command.firstIndex += indexBase;
            out.commands.push_back(command);
        }
    }
}

}  // namespace engine
