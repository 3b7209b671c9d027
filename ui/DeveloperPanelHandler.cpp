/*
 * Keeps the tester's choices as working copies and writes them to the player data when they are
 * applied. Appear fills the copies from the store on the first opening; after that the On...
 * operations change a copy and the matching entry in controls together, so the drawing can read
 * controls alone. ApplySettings fetches the picture if one is wanted, stores the copies and
 * reloads the scene. Two operations touch the player data earlier: the level toggle and a changed
 * picture address. Update draws the panel and runs these operations inside the ImGui frame, which
 * is why closing takes two steps.
 */
#include "ui/DeveloperPanelHandler.h"

#include <string>
#include <system_error>

#include "core/LoadingManager.h"
#include "economy/BZUserDataManager.h"
#include "engine/debug/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/World.h"
#include "engine/util/CharConv.h"

namespace ZelvoGames {
namespace {

// Guards the three-element colour arrays: 0 to 2 pass, anything else is ignored by the callers.
bool Valid(int type) noexcept {
    return type >= 0 && type < DeveloperPanelHandler::kColorCount;
}

// Switches a toggle as a tap would: its change runs only when the value changes.
template <class Change>
void Switch(bool& toggle, bool value, Change change) {
    // On the first opening the toggles are still false, so only overrides stored as on run their
    // change; the others keep the defaults, such as a white swatch that cannot be tapped.
    if (toggle == value) return;
    toggle = value;
    change(value);
}

// Replaces the first {0} only, so "Version {0}" with 1.2 gives "Version 1.2"; a format without it
// comes back unchanged.
std::string Formatted(std::string_view format, std::string_view value) {
    std::string text(format);
    if (const std::size_t at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, value);
    return text;
}

}  // namespace

std::optional<int> DeveloperPanelHandler::ReadWholeNumber(std::string_view text) noexcept {
    if (text.empty()) return std::nullopt;
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The parse has to use up the whole text: "12a" stops at the "a" and "1.5" at the point, so
    // both give none. 3000000000 does not fit an int and fails with an error instead of wrapping.
    if (error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

void DeveloperPanelHandler::Appear() {
    if (destroyBanner) destroyBanner();
    if (BZUserDataManager* data = BZUserDataManager::Instance()) {
        data->SetCurrency(kTesterBalance);
    } else {
        engine::Debug::LogWarning("The developer panel finds no player data: nothing is stored.");
    }
    shown = true;
    if (engine::GameObject* blocker = inputBlocker.Get()) blocker->SetActive(true);
    // The store is read once only; later openings show the choices as they were left, including
    // those not yet applied.
    if (!started) FirstShow();
}

void DeveloperPanelHandler::Disappear() {
    shown = false;
    controls.pickerShown = false;
    // The close button is tapped inside the panel's frame: Update hides it once the frame ends.
    if (host && !drawing) host->Hide();
    if (engine::GameObject* blocker = inputBlocker.Get()) blocker->SetActive(false);
}

void DeveloperPanelHandler::FirstShow() {
    started = true;
    versionText = Formatted(versionFormat, engine::Application::version());
    const BZUserDataManager* data = BZUserDataManager::Instance();
    if (data != nullptr) {
        colorsToOverride = {data->IsBGColorOverride(), data->IsBallColorOverride(),
                            data->IsRoadColorOverride()};
        colorsToChange = {data->BGColorOverride(), data->BallColorOverride(),
                          data->RoadColorOverride()};
    }
    // The stored colours must be in colorsToChange before this loop, because OnColorToggle copies
    // them into the swatches.
    for (int i = 0; i < kColorCount; ++i) {
        Switch(controls.toggles[static_cast<std::size_t>(i)],
               colorsToOverride[static_cast<std::size_t>(i)],
               [this, i](bool option) { OnColorToggle(option, i); });
    }
    if (data == nullptr) return;
    storedAddress = data->BGTextureOverride().value_or(std::string());
    Switch(controls.bgTextureToggle, data->IsBGTextureOverride(),
           [this](bool option) { OnRoadTextureOverrideChange(option); });
    Switch(controls.levelOverrideToggle, data->IsLevelOverride(),
           [this](bool option) { OnLevelOverrideToggle(option); });
}

void DeveloperPanelHandler::OnColorButtonTap(int type) {
    if (!Valid(type)) return;
    // Must come before OnColorPickerChange, which writes to the slot this index names; the other
    // way round, the previous swatch would take this colour.
    currentColorType = type;
    controls.pickerShown = true;
    // Set to the swatch's colour, the picker reports it as its value, as a picker control does:
    // Save before any change keeps the colour instead of the last one picked for another swatch.
    OnColorPickerChange(colorsToChange[static_cast<std::size_t>(type)]);
}

void DeveloperPanelHandler::OnColorPickerChange(const engine::Color& color) {
    tempColor = color;
    const auto type = static_cast<std::size_t>(currentColorType);
    colorsToChange[type] = color;
    controls.swatches[type] = color;
    // DrawPanel seeds the picker from this value each frame, so without the write-back the picker
    // would jump back to its old colour.
    controls.pickerColor = color;
}

void DeveloperPanelHandler::OnColorPickerSaveTap() {
    const auto type = static_cast<std::size_t>(currentColorType);
    colorsToChange[type] = tempColor;
    controls.swatches[type] = tempColor;
    // DrawPanel tests this flag right after its buttons and closes the ImGui popup in the same
    // frame.
    controls.pickerShown = false;
}

void DeveloperPanelHandler::OnColorPickerCancelTap() {
    controls.pickerShown = false;
}

void DeveloperPanelHandler::OnColorToggle(bool option, int index) {
    if (!Valid(index)) return;
    const auto i = static_cast<std::size_t>(index);
    colorsToOverride[i] = option;
    controls.toggles[i] = option;
    // White stands for "no override" on the swatch only. The chosen colour stays in
    // colorsToChange, so switching the override on again brings it back.
    controls.swatches[i] = option ? colorsToChange[i] : engine::kColorWhite;
    controls.swatchTappable[i] = option;
}

void DeveloperPanelHandler::OnRoadTextureOverrideChange(bool option) {
    bgTextureOverride = option;
    controls.bgTextureToggle = option;
    controls.urlGroupShown = option;
}

void DeveloperPanelHandler::OnRoadTextureURLChange(std::string_view option) {
    controls.urlField = option;
    if (option.empty()) {
        roadTextureURL.reset();
        return;
    }
    roadTextureURL = std::string(option);
    // A new address: the picture fetched for the old one is not the one to show.
    if (BZUserDataManager* data = BZUserDataManager::Instance())
        data->IsBGTextureOverrideDownloaded = false;
}

// Switching on reads the stored level back into the field; switching off erases it. With 12
// stored, on shows "12", off stores -1 and empties the field, and on again shows an empty field
// because the 12 is gone. The on/off flag itself waits for Apply.
void DeveloperPanelHandler::OnLevelOverrideToggle(bool option) {
    isLevelOverride = option;
    controls.levelOverrideToggle = option;
    BZUserDataManager* data = BZUserDataManager::Instance();
    int stored = BZUserDataManager::kNoLevelOverride;
    if (data != nullptr) {
        data->SetLevelOverride(option ? data->LevelOverride()
                                      : BZUserDataManager::kNoLevelOverride);
        stored = data->LevelOverride();
    }
    controls.levelField = option && stored >= 0 ? std::to_string(stored) : std::string();
    controls.levelFieldEditable = option;
    levelOverride = stored;
}

void DeveloperPanelHandler::OnLevelOverrideChange(std::string_view value) {
    if (value.empty()) {
        controls.levelField.clear();
        levelOverride = BZUserDataManager::kNoLevelOverride;
        return;
    }
    if (const std::optional<int> level = ReadWholeNumber(value)) {
        controls.levelField = value;
        levelOverride = *level;
        return;
    }
    // Not a level: dropped, and the field reads as the empty one does.
    engine::Debug::Log("Developer panel: the level text is not a whole number; it is ignored.");
    // When DrawPanel calls this, value is a view of this same field, so it must not be read after
    // the clear.
    controls.levelField.clear();
    levelOverride = BZUserDataManager::kNoLevelOverride;
}

void DeveloperPanelHandler::OnProductChange(int option) {
    controls.product = option;
    groupKey = option + kGroupKeyOffset;
    engine::Debug::Log("Product: " + std::to_string(option));
}

void DeveloperPanelHandler::OnApplySettings() {
    if (isApplySettingsInProgress) return;
    StartRoutine(ApplySettings());
}

// The picture has three cases: switched off, the stored flag is cleared; on with an address, the
// picture is fetched and the flag set only on success; on without an address, the stored flag is
// left alone. The other settings are stored in each case, then the scene reloads.
engine::Routine DeveloperPanelHandler::ApplySettings() {
    isApplySettingsInProgress = true;
    if (!bgTextureOverride) {
        if (BZUserDataManager* data = BZUserDataManager::Instance())
            data->SetIsBGTextureOverride(false);
    } else if (roadTextureURL && !roadTextureURL->empty()) {
        auto download = std::make_shared<PictureDownload>();
        co_await DownloadPicture(*roadTextureURL, pictureLimits, download);
        // Looked up again after the wait, so that no pointer to the player data is held over the
        // frames the download takes.
        BZUserDataManager* data = BZUserDataManager::Instance();
        if (download->picture && data != nullptr) {
            data->SetIsBGTextureOverride(true);
            data->DownloadedBGSprite = download->picture;
            data->IsBGTextureOverrideDownloaded = true;
        }
    }
    // The members are read now, not when Apply was tapped, so changes made while the picture was
    // being fetched are stored too. Slots 0, 1 and 2 are background, ball and road.
    if (BZUserDataManager* data = BZUserDataManager::Instance()) {
        data->SetIsBGColorOverride(colorsToOverride[0]);
        data->SetBGColorOverride(colorsToChange[0]);
        data->SetBGTextureOverride(roadTextureURL);
        data->SetIsBallColorOverride(colorsToOverride[1]);
        data->SetBallColorOverride(colorsToChange[1]);
        data->SetIsRoadColorOverride(colorsToOverride[2]);
        data->SetRoadColorOverride(colorsToChange[2]);
        data->SetIsLevelOverride(isLevelOverride);
        data->SetLevelOverride(levelOverride);
    }
    isApplySettingsInProgress = false;
    ReloadGameScene();
}

// Goes through the loading manager when there is one and otherwise loads the same scene directly,
// so Apply also works without it.
void DeveloperPanelHandler::ReloadGameScene() {
    if (BZLoadingManager* loader = BZLoadingManager::Instance()) {
        loader->LoadScene("GameScene");
    } else {
        world().scenes().LoadScene("GameScene");
    }
}

void DeveloperPanelHandler::Update() {
    if (!shown) return;
    if (!host) host = std::make_unique<engine::ToolPanelHost>(fontPath);
    drawing = true;
    // Unscaled time keeps the panel responsive when the game's time is slowed or stopped.
    host->BeginFrame(world().time().unscaledDeltaTime());
    // Taps run their operations inside this call, so Close can clear shown here; the check after
    // EndFrame then hides the host.
    DrawPanel();
    host->EndFrame();
    drawing = false;
    if (!shown) host->Hide();
}

void DeveloperPanelHandler::OnDisable() {
    // A panel that goes (the scene reloads) takes its triangles with it.
    if (host) host->Hide();
    ZGBehaviour::OnDisable();
}

}  // namespace ZelvoGames
