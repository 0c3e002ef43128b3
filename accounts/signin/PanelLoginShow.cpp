/*
 * Switches the login panel from its loading look to its welcome look after a delay that starts
 * each time the panel is enabled. Reveal sets fixed states, so running it again changes nothing.
 */
#include "accounts/signin/PanelLoginShow.h"

#include "engine/data/fields.h"

REGISTER_COMPONENT(PanelLoginShow);

namespace {
template <class T>
void Show(const engine::Ref<T>& part, bool shown) {
    // Takes any component reference and switches its whole object; parts not set in the scene are
    // skipped.
    if (part) part->gameObject()->SetActive(shown);
}
}  // namespace

void PanelLoginShow::Bind(engine::Fields& f) {
    f.Field("sureyibekle", sureyibekle);
    f.Field("LoadingText", LoadingText);
    f.Field("WlecomeText", WlecomeText);
    f.Field("TitleText", TitleText);
    f.Field("TitleText2", TitleText2);
    f.Field("UserNAME", UserNAME);
    f.Field("LogInButton", LogInButton);
    f.Field("spriteLoad", spriteLoad);
}

void PanelLoginShow::OnEnable() { StartCoroutine(RevealLater()); }

engine::Routine PanelLoginShow::RevealLater() {
    co_await engine::WaitForSeconds(sureyibekle);
    Reveal();
}

void PanelLoginShow::Reveal() {
    if (LogInButton) LogInButton->interactable = true;
    Show(LoadingText, false);
    Show(TitleText2, false);
    Show(spriteLoad, false);
    Show(WlecomeText, true);
    Show(TitleText, true);
    Show(UserNAME, true);
}
