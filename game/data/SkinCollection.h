#pragma once

#include "game/data/IModelCollection.h"
#include "game/data/SkinModel.h"

namespace game {

// Every skin of the game ("SO/SkinCollection"), authored in assets/data/skins.json. Skin 1 must
// exist: a new player wears and owns it.
class SkinCollection : public IModelCollection<SkinModel> {};

}  // namespace game
