// Dialogs room: the game-over continue dialog (Finish) and the result dialogs of games 1 and 2
// (G1UIManager, G2UIManager), with the steps they share.
//
// Steps the game-over dialogs and the games share: making a dialog from its template on the dialog
// layer, closing it once, and continuing a run of game 1 with a fresh queue.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/data/templates.h"
#include "foundation/dialogs/DialogManager.h"

class Game1DataLoader;

namespace DialogSteps {

// The template's component of type T, made under the dialog layer (not shown yet); nullptr, logged
// and nothing left behind when there is no dialog layer or the template lacks T.
template <class T>
T* Make(const std::string& path) {
    DialogManager* dialogs = DialogManager::Instance();
    engine::GameObject* obj = dialogs ? engine::Templates::Instantiate(path, dialogs->gameObject()) : nullptr;
    T* dialog = obj ? obj->GetComponent<T>() : nullptr;
    if (!dialog) {
        engine::Debug::LogError("cannot show the dialog " + path);
        if (obj) engine::Destroy(obj);
    }
    return dialog;
}

// Five weighted lives, saved at once, and the screen builds their tiles.
void ContinueGame1(Game1DataLoader& model);

}  // namespace DialogSteps

// A dialog whose buttons act once: the first action closes it (by identity, so a dialog opened over
// it is never the one closed); later presses, double clicks and late answers find it done.
class OneShotDialog : public engine::Component {
  protected:
    bool Done() const { return m_done; }
    // Marks it done and takes it off the dialog stack.
    void CloseOnce();

  private:
    bool m_done = false;
};
