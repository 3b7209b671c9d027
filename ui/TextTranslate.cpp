/*
 * Replaces a label's text with the word LangMgr returns for its key when the object starts;
 * without a Text component it logs a warning and leaves the object as it was.
 */
#include "ui/TextTranslate.h"

#include "engine/debug/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/LangMgr.h"

namespace ZelvoGames {

void TextTranslate::Start() {
    text = gameObject().GetComponent<engine::Text>();
    engine::Text* shown = text.Get();
    if (shown == nullptr) {
        engine::Debug::LogWarning(ToString() +
                                  " has no Text on its object; nothing is translated.");
        return;
    }
    const std::string_view key = str.empty() ? std::string_view(shown->text()) : str;
    shown->SetText(LangMgr::Instance().getWord(key));
}

}  // namespace ZelvoGames
