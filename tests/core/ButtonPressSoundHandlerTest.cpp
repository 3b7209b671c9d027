// The button click: pressed down on an enabled button it plays the click at pitch 2, from the
// sound pool; a switched-off button and a release play nothing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/ButtonPressSoundHandler.h"
#include "core/ObjectPooler.h"
#include "core/SoundManager.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::GameObject;
using engine::TouchPhase;
using ZelvoGames::SoundManager;
using ZelvoGames::SoundObject;

class ButtonPressSoundHandlerTest : public testing_support::GameWorldTest {
protected:
    ButtonPressSoundHandlerTest() {
        // The audio system is reached through a static Get and outlives a single test, so this
        // Init is paired with the Shutdown in the destructor.
        engine::AudioSystem::Get().Init(engine::AudioSystem::Mode::Null);
        world.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
        pooler = &world.CreateObject("ObjectPooler").AddComponent<ZelvoGames::ObjectPooler>();
        pooler->ItemsToPool.List.push_back(
            {engine::Prefab::Of<SoundObject>("SoundObject",
                                             [](GameObject& root) {
                                                 root.AddComponent<engine::AudioSource>();
                                                 root.AddComponent<SoundObject>();
                                             }),
             2, "", false});
        sounds = &world.CreateObject("SoundManager").AddComponent<SoundManager>();
        // Each clip has 44100 samples at 44100 Hz, one second of sound, so a click started by a
        // press is still active when the pool is read a moment later.
        for (int i = 0; i < ZelvoGames::kAudioTypesCount; ++i) {
            // One clip per kind, so the clip played names the kind.
            sounds->clips.Add(engine::AudioClip::FromSamples(
                "clip", 44100, 1, std::vector<std::int16_t>(44100, 1000)));
            sounds->groups.Add(std::make_shared<engine::AudioMixerGroup>("Effects"));
        }

        auto& canvas = world.CreateObject("Canvas").AddComponent<engine::Canvas>();
        GameObject& object = world.CreateObject("Button", &canvas.transform());
        // Gives the button an area for the touch at the canvas centre to land on.
        object.AddComponent<engine::Image>().rectTransform()->sizeDelta = {200, 100};
        button = &object.AddComponent<engine::Button>();
        object.AddComponent<ZelvoGames::ButtonPressSoundHandler>();
        // Touches are given in screen coordinates, so the middle of the canvas is converted first.
        centre = canvas.CanvasToScreen(canvas.size() * 0.5f);
        Frames();
    }
    ~ButtonPressSoundHandlerTest() override { engine::AudioSystem::Get().Shutdown(); }

    // The frames run after the touch is queued let the event system deliver it before the caller
    // looks at the pool.
    void Touch(TouchPhase phase) {
        input.Touch(centre, phase);
        Frames();
    }
    // Nothing records what was played, so an active pooled object stands for a sound now playing.
    [[nodiscard]] std::vector<SoundObject*> Playing() const {
        std::vector<SoundObject*> out;
        for (const auto& ref : pooler->PooledObjects) {
            if (ref->isActive) out.push_back(ref->gameObject().GetComponent<SoundObject>());
        }
        return out;
    }

    ZelvoGames::ObjectPooler* pooler = nullptr;
    SoundManager* sounds = nullptr;
    engine::Button* button = nullptr;
    engine::Vector2 centre{0.0f};
};

TEST_F(ButtonPressSoundHandlerTest, APressPlaysTheClickOnlyOnAnEnabledButtonAndAReleaseNothing) {
    // The disabled case has to come first: the click from the enabled one would still be active
    // and make the pool look as if the disabled button had played.
    for (const bool interactable : {false, true}) {
        SCOPED_TRACE(interactable ? "enabled" : "disabled");
        button->SetInteractable(interactable);
        Touch(TouchPhase::Began);
        // Taken between press and release, so that a sound added by the release shows as a larger
        // count.
        const std::vector<SoundObject*> afterPress = Playing();
        Touch(TouchPhase::Ended);
        EXPECT_EQ(Playing().size(), afterPress.size()) << "a release plays nothing";
        if (!interactable) {
            EXPECT_TRUE(afterPress.empty());
            continue;
        }
        ASSERT_EQ(afterPress.size(), 1u);
        // The clips all hold the same samples, so it is which clip object was used that tells the
        // kinds apart.
        EXPECT_EQ(afterPress[0]->Clip(),
                  sounds->clips[static_cast<int>(ZelvoGames::AudioTypes::ButtonClick)]);
        EXPECT_FLOAT_EQ(afterPress[0]->pitch(), 2.0f);
    }
}

}  // namespace
