/*
 * Shows toasts as a stack that moves along as new ones arrive. The static Show resolves the text
 * and passes it to the live instance, which makes the toast, puts it at the front of ToastList,
 * starts its fade and slides the whole list to new heights. A toast takes itself off the list
 * through the callback it was given.
 */
#include "foundation/dialogs/ToastManager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/data/templates.h"
#include "engine/tween/tweens.h"
#include "foundation/language/Language.h"

REGISTER_COMPONENT(ToastManager);

void ToastManager::Bind(engine::Fields& f) {
    f.Field("ToastPrefab", ToastPrefab);
    f.Field("m_parent", m_parent);
}

void ToastManager::Awake() { m_instance = this; }

void ToastManager::OnDestroy() {
    if (m_instance.get() == this) m_instance = nullptr;
}

void ToastManager::Show(const std::string& msg, bool isID) {
    std::string text = isID ? Language::GetText(msg) : msg;
    if (!m_instance) {
        engine::Debug::LogWarning("toast not shown, no toast layer: " + msg);
        return;
    }
    m_instance->ShowToast(text);
}

void ToastManager::ShowToast(const std::string& text) {
    engine::GameObject* layer = m_parent ? m_parent.get() : gameObject();
    engine::GameObject* object = engine::Templates::Instantiate(ToastPrefab, layer);
    Toast* toast = object ? object->GetComponent<Toast>() : nullptr;
    if (!toast) {
        engine::Debug::LogError("toast template has no Toast: " + ToastPrefab);
        // An object without a Toast would never fade or remove itself, so it is destroyed here.
        if (object) engine::Destroy(object);
        return;
    }
    // Listed before InitToast, because a toast without an image finishes inside that call and its
    // callback must find the entry to remove.
    ToastList.insert(ToastList.begin(), toast);
    engine::Ref<ToastManager> self = this;
    engine::Ref<Toast> handle = toast;
    toast->InitToast(text, [self, handle] {
        // The fade can outlast the manager, so the reference is tested first. The entry is looked
        // up by handle because its index shifts with each newer toast.
        if (!self) return;
        auto& list = self->ToastList;
        list.erase(std::remove(list.begin(), list.end(), handle), list.end());
    });
    ToastMove(0.2f);
}

void ToastManager::ToastMove(float speed) {
    for (size_t i = 0; i < ToastList.size(); ++i) {
        Toast* toast = ToastList[i].get();
        if (!toast) continue;
        // The newest toast sits at index 0, nearest the layer's origin. With a height of 60, the
        // first goes to 70 and the second to 140; the extra 10 is the gap.
        float y = (toast->Height() + 10) * static_cast<float>(i + 1);
        engine::Tweens::LocalMoveY(toast->gameObject(), y, speed).Play();
    }
}
