/*
 * Finds the label once in Awake, then copies the owner's nickname into it on each enable; without
 * a label or a view the text stays as it was.
 */
#include "arena3d/lobby/DisplayUsername.h"

#include "arena3d/common/PlayerTexts.h"
#include "engine/data/fields.h"

namespace Web3MultiplayerRPG {

REGISTER_COMPONENT(DisplayUsername);

void DisplayUsername::Bind(engine::Fields& f) { f.Field("playerPV", playerPV); }

void DisplayUsername::Awake() { _usernameLabel = GetComponent<engine::world::WorldText>(); }

void DisplayUsername::OnEnable() {
    if (_usernameLabel && playerPV) _usernameLabel->text = ShownNickname(playerPV->Owner().NickName);
}

}  // namespace Web3MultiplayerRPG
