#include "scenes/DeveloperBuilder.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace scenes {

void BuildBackgroundImage(engine::World& world, ZelvoGames::GameManager& manager) {
    auto& canvas = world.CreateObject("BackgroundCanvas").AddComponent<engine::Canvas>();
    canvas.drawnBehindScene = true;
    auto& image =
        world.CreateObject("BackgroundPicture", &canvas.transform()).AddComponent<engine::Image>();
    image.rectTransform()->SetStretch();
    image.preserveAspect = true;
    image.raycastTarget = false;
    // Hidden until the manager has a picture for it.
    image.gameObject().SetActive(false);
    manager.bgImage = image;
}

}  // namespace scenes
