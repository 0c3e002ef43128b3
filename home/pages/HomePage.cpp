/*
 * Leads the return button and the back key through one page-button event, and refreshes the video
 * button for the derived pages.
 */
#include "home/pages/HomePage.h"

#include "engine/data/fields.h"
#include "foundation/dialogs/Utils.h"
#include "foundation/events/GlobalEventHandle.h"

void HomePage::Bind(engine::Fields& f) { f.Field("m_video", m_video); }

void HomePage::ShowVideoIfReady() {
    if (m_video) m_video->ShowIfReady();
}

void HomePage::Update() {
    // Runs every frame, so a derived page that overrides Update must call this one to keep the
    // back key.
    Utils::BackListener(gameObject(), ReturnToMain);
}

void HomePage::ReturnToMain() { GlobalEventHandle::EmitClickPageButtonHandle("main", 0); }
