// Rect masks: the clip itself is applied by the tree walk (UiTree.cpp).
#include "engine/ui/RectMask2D.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectMask2D::RectMask2D() {
    if (gameObject().GetComponent<RectTransform>() == nullptr) {
        gameObject().AddComponent<RectTransform>();
    }
}

}  // namespace engine
