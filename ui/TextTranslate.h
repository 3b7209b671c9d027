// Translates a scene text once, on its first frame: the key is `str` when it is set, otherwise
// the text's own content. An empty `str` counts as no key (an empty key would blank the label).
// Later changes of the text or the language are not followed.
#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace ZelvoGames {

class TextTranslate : public engine::Behaviour {
public:
    std::string str;
    // The Text on the same object, found when the object starts.
    engine::Ref<engine::Text> text;

protected:
    void Start() override;
};

}  // namespace ZelvoGames
