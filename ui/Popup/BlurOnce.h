// A popup's blurred still of the game behind it; the game cameras rest while the popup is open.
//
// Each time it is enabled it hides its image and, after 0.1 s and the end of that frame, has the
// cameras of cameraList (in depth order) draw once into a half-screen target, blurs that and
// shows it; 0.3 s later it switches the cameras off. When it is disabled (its popup closes) it
// stops, switches the cameras back on and lets its still go, so that opening popup after popup
// does not pile up textures.
//
// Game code cannot reach the renderer: the drawing goes through the engine's frame-capture service
// (engine/app/Services.h), which the app points at its renderer. With its null service (headless
// runs) the image simply stays hidden; the cameras still rest after 0.3 s.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/render/Picture.h"
#include "engine/render/Texture.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
class RawImage;
}  // namespace engine

namespace ZelvoGames::Popup {

// The blur pass: a box blur run `passes` times in each direction (three passes come close to a
// Gaussian). At half the screen's size a radius of 4 softens the game into shapes and colours.
struct BlurMaterial {
    int radius = 4;
    int passes = 3;
};

class BlurOnce final : public engine::Behaviour {
public:
    static constexpr float kCaptureDelay = 0.1f;
    static constexpr float kCameraRestDelay = 0.3f;
    static constexpr float kCaptureScale = 0.5f;

    std::vector<engine::Ref<engine::Camera>> cameraList;
    engine::Ref<engine::RawImage> image;

    // Blurs a picture in place. Bad sizes or a radius below 1 leave it as it is.
    static void BlurPicture(engine::Picture& picture, const BlurMaterial& blur);
    // Blurs the read-back picture and makes the still: opaque (the game view has no alpha), no
    // mipmaps.
    [[nodiscard]] static std::shared_ptr<engine::Texture> MakeStill(engine::Picture& picture,
                                                                    const BlurMaterial& blur = {});

    BlurMaterial blur;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Capture();
    void SortCameras();
    void SetCamerasEnabled(bool enabled);

    engine::RoutineHandle routine_;
    std::vector<engine::Camera*> sorted_;  // filled at capture time only
    std::weak_ptr<engine::Texture> still_;
};

}  // namespace ZelvoGames::Popup
