// Opens the partner page a tap on the dialog's text lands on.
//
// The text is the one on this object (found when it wakes; it must take touches). A tap on a
// link opens that link's page through the engine's web opener (the system's browser, which
// shows the page's own title; kPageTitle is the title an in-app browser would show); a tap on
// plain text, on a link whose id is not one of the partners', or on one with no page opens
// nothing. Without a partner record nothing opens either.
#pragma once

#include <memory>
#include <string_view>

#include "core/ZGBehaviour.h"
#include "engine/ui/EventHandlers.h"
#include "services/ConsentPartnerPages.h"

namespace engine {
class Text;
}

namespace ZelvoGames {

class CustomConsentDialogLinkHandler final : public ZGBehaviour,
                                             public engine::IPointerClickHandler {
public:
    static constexpr std::string_view kPageTitle = "Tarnix";

    std::shared_ptr<const ConsentPartnerPages> partnerPages;

    void OnPointerClick(const engine::PointerEventData& data) override;
    // Opens the page of a link id; false when it opens nothing.
    bool OpenLink(std::string_view linkId);

protected:
    void Awake() override;

private:
    engine::Ref<engine::Text> text_;
};

}  // namespace ZelvoGames
