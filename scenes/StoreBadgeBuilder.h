// The store badge on the start menu's store button: a red dot with a white rim and a white "!",
// on the button's top right corner, where it overlaps the button's rim and leaves its glyph clear.
#pragma once

#include "engine/scene/World.h"
#include "ui/Market/StoreNotificationHandler.h"

namespace scenes {

ZelvoGames::StoreNotificationHandler& BuildStoreBadge(engine::World& world,
                                                      engine::GameObject& storeButton);

}  // namespace scenes
