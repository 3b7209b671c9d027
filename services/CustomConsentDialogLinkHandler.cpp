/*
 * Turns a tap into a link id, the id into a partner's address and the address into an opened page,
 * stopping at the first step that yields nothing.
 */
#include "services/CustomConsentDialogLinkHandler.h"

#include "engine/debug/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Text.h"

namespace ZelvoGames {

void CustomConsentDialogLinkHandler::Awake() {
    text_ = gameObject().GetComponent<engine::Text>();
    if (!text_) engine::Debug::LogWarning(ToString() + " has no text: its links open nothing.");
}

void CustomConsentDialogLinkHandler::OnPointerClick(const engine::PointerEventData& data) {
    engine::Text* text = text_.Get();
    if (text == nullptr) return;
    const std::string_view id = text->FindLinkAt(data.position);
    if (!id.empty()) OpenLink(id);
}

bool CustomConsentDialogLinkHandler::OpenLink(std::string_view linkId) {
    const ConsentPartnerPages* pages = partnerPages.get();
    // No record, an unknown id and an id without a page all end as an empty address, so one check
    // covers the three.
    const std::string_view address = pages != nullptr ? pages->AddressOf(linkId) : "";
    if (address.empty()) return false;
    return engine::OpenUrl(address);
}

}  // namespace ZelvoGames
