/*
 * Puts process-wide engine state back to its defaults, one subsystem after another, whatever was
 * changed before.
 */
#include "engine/app/ProcessState.h"

#include <random>

#include "engine/app/Services.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/platform/AdvertisingSdk.h"
#include "engine/platform/Application.h"
#include "engine/platform/HostActivity.h"
#include "engine/platform/Screen.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/InputField.h"

namespace engine {

void ResetProcessState() noexcept {
    Input::Reset();
    Input::SetMultiTouchEnabled(true);
    SdlInput::Reset();
    SdlInput::SetMouseAsTouch(SdlInput::kDefaultMouseAsTouch);
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    // Assigns a fresh value into the shared object, so references already taken from Current() see
    // the defaults too.
    RenderSettings::Current() = RenderSettings{};
    Physics::gravity = Physics::kDefaultGravity;
    Physics::ResetContacts();
    Application::Reset();
    Services::Reset();
    UrlOpener::Provide(nullptr);
    AdvertisingSdk::Reset();
    InputField::onSoftKeyboard = nullptr;
    SetCurrentActivity(nullptr);
    // A default-constructed std::mt19937 starts from this same seed, which makes it the match for
    // a generator nobody has seeded.
    Random::InitState(std::mt19937::default_seed);
}

}  // namespace engine
