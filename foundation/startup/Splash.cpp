/*
 * Hides the logos in Awake, then in Start fades them in and begins a coroutine that loads the next
 * scene without letting it activate. The two sides meet only through m_isComplateAni: the end of
 * the first logo's fade sets it, and the coroutine polls it once a frame. The second logo's fade
 * is not waited for.
 */
#include "foundation/startup/Splash.h"

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"

REGISTER_COMPONENT(Splash);

namespace {
void Hide(engine::Image* logo) {
    if (!logo) return;
    logo->gameObject()->SetActive(false);
    // Alpha 0 is where the fade to 1 in Start begins.
    logo->color = {1, 1, 1, 0};
}
}  // namespace

void Splash::Bind(engine::Fields& f) {
    f.Field("m_logo", m_logo);
    f.Field("m_logo2", m_logo2);
    f.Field("m_scene", m_scene);
}

void Splash::Awake() {
    Hide(m_logo.get());
    Hide(m_logo2.get());
}

void Splash::Start() {
    if (m_logo) {
        m_logo->gameObject()->SetActive(true);
        engine::Sequence fade;
        fade.Append(engine::Tweens::Fade(m_logo.get(), 1, 1.0f)).AppendCallback([this] { m_isComplateAni = true; });
        fade.SetTarget(m_logo.get());
        fade.Play();
    } else {
        // With no first logo there is no fade to set the flag, and the coroutine would wait
        // forever.
        m_isComplateAni = true;
    }
    if (m_logo2) {
        m_logo2->gameObject()->SetActive(true);
        engine::Tweens::Fade(m_logo2.get(), 1, 1.0f).Play();
    }
    StartCoroutine(LoadScene());
}

engine::Routine Splash::LoadScene() {
    m_async = engine::SceneManager::LoadSceneAsync(m_scene);
    if (!m_async) {
        engine::Debug::LogError("splash: the scene " + m_scene + " is not in the build");
        co_return;
    }
    // Cleared before the first yield, so that a quick load cannot switch scenes in mid-fade.
    m_async->allowSceneActivation = false;
    while (true) {
        if (m_async->isDone()) co_return;
        if (m_isComplateAni) m_async->allowSceneActivation = true;
        co_await engine::NextFrame{};
    }
}
