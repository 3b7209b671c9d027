// Asks before gems are spent on a skin: shows the price and the skin's icon.
#pragma once

#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/UiEvent.h"
#include "ui/Popup/PopupBase.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace ZelvoGames::Popup {

class PopupConfirmation final : public PopupBase {
public:
    int Price = 0;
    std::shared_ptr<engine::Texture> Icon;
    engine::UiEvent<> OnConfirm;
    engine::Ref<engine::Text> zelvoAmountText;
    engine::Ref<engine::Image> icon;

    // Writes Price as a decimal number and shows Icon. Set Price and Icon first.
    void Init();
    void OnConfirmButtonClick();
    void OnCloseButtonClick();
};

}  // namespace ZelvoGames::Popup
