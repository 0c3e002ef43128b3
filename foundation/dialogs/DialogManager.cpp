/*
 * Runs a stack of open dialogs whose last entry is the top one. A dialog enters by show, which
 * hangs it under a fresh mask and plays a pop-in, or by ShowInPlace, which records a panel where
 * it stands. Close and CloseDialog take an entry off the stack first and then pass it to Dispose,
 * which undoes whatever the way of showing had set up.
 */
#include "foundation/dialogs/DialogManager.h"

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/data/templates.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"
#include "foundation/audio/AudioManager.h"

REGISTER_COMPONENT(DialogManager);

void DialogManager::Bind(engine::Fields& f) {
    f.Field("m_prefab_mask", m_prefab_mask);
    f.Field("m_parent", m_parent);
}

void DialogManager::Awake() { instance_ = this; }

void DialogManager::OnDestroy() {
    // Clears the pointer only if it is still this one, so a manager that woke later is not
    // unregistered by the end of an older one.
    if (instance_.get() == this) instance_ = nullptr;
}

void DialogManager::show(engine::GameObject* obj, bool isIgnoreBack) {
    if (!obj) return;
    engine::GameObject* layer = m_parent ? m_parent.get() : gameObject();
    engine::GameObject* mask = engine::Templates::Instantiate(m_prefab_mask, layer);
    if (!mask) {
        engine::Debug::LogError("dialog mask template missing: " + m_prefab_mask);
        // A bare object stands in for the mask, because the dialog needs a parent that Dispose can
        // destroy with it.
        mask = engine::GameObject::Create("mask", layer);
    }
    mask->transform()->SetLocalPosition({0, 0, 0});
    obj->SetParent(mask, false);
    obj->transform()->localScale = {0.5f, 0.5f, 0.5f};

    // The dialog grows from 0.5 to 1.1 and settles at 1.0. The sequence is tied to the mask, which
    // is why Dispose ends the tweens of the mask as well as those of the dialog.
    engine::Sequence pop;
    pop.Append(engine::Tweens::Scale(obj, 1.1f, 0.2f))
        .Append(engine::Tweens::Scale(obj, 1.0f, 0.1f).SetEase(engine::Ease::InOutBack))
        .SetTarget(mask);
    pop.Play();

    m_childs.push_back({mask, obj, isIgnoreBack});
    AudioManager::Effect("sound_eff_popup");
}

engine::GameObject* DialogManager::ShowTemplate(const std::string& path, bool isIgnoreBack) {
    DialogManager* dialogs = Instance();
    if (!dialogs) {
        engine::Debug::LogError("no dialog layer for " + path);
        return nullptr;
    }
    engine::TemplateResult made = engine::Templates::TryInstantiate(path, dialogs->gameObject());
    if (!made.object) {
        engine::Debug::LogError("dialog not shown: " + made.error);
        return nullptr;
    }
    dialogs->show(made.object, isIgnoreBack);
    return made.object;
}

void DialogManager::ShowObject(engine::GameObject* obj, bool isIgnoreBack) {
    if (!obj || IsOpen(obj)) return;
    // The parent has to be read before show moves the object under its mask; afterwards the old
    // place would be lost.
    engine::GameObject* home = obj->parent();
    obj->SetActive(true);
    show(obj, isIgnoreBack);
    if (!m_childs.empty() && m_childs.back().child.get() == obj) m_childs.back().home = home;
}

void DialogManager::ShowInPlace(engine::GameObject* panel, std::function<void()> hide) {
    if (!panel || IsOpen(panel)) return;
    // There is no mask and no home in this entry, so `hide` does all the closing work. With an
    // empty `hide`, closing only stops the panel's tweens and leaves it visible.
    DialogData data;
    data.child = panel;
    data.hide = std::move(hide);
    m_childs.push_back(std::move(data));
}

bool DialogManager::IsOpen(const engine::GameObject* dialog) const {
    for (const DialogData& data : m_childs)
        if (data.child.get() == dialog) return true;
    return false;
}

void DialogManager::Dispose(const DialogData& data) {
    if (data.hide) {
        data.hide();
        return;
    }
    // A dialog closed during its pop-in stops where it is.
    if (data.child) engine::Tweens::Kill(data.child.get(), false);
    // The object has to leave the mask before the mask is destroyed, or it would go with it. The
    // scale is put back to 1 because a stopped pop-in can leave it anywhere between 0.5 and 1.1. A
    // dialog made from a template has no home and goes with its mask.
    if (data.child && data.home) {
        data.child->SetParent(data.home.get(), false);
        data.child->transform()->localScale = {1, 1, 1};
        data.child->SetActive(false);
    }
    if (data.parent) {
        engine::Tweens::Kill(data.parent.get(), false);
        engine::Destroy(data.parent.get());
    }
}

void DialogManager::Close(const std::function<void()>& callfunc) {
    if (m_childs.empty()) return;
    // Copied and removed before Dispose, so that `hide` and the callback see a stack without this
    // entry and may open or close dialogs themselves.
    DialogData top = m_childs.back();
    m_childs.pop_back();
    Dispose(top);
    if (callfunc) callfunc();
}

bool DialogManager::CloseDialog(const engine::GameObject* dialog) {
    for (auto it = m_childs.rbegin(); it != m_childs.rend(); ++it) {
        if (it->child.get() != dialog) continue;
        DialogData data = *it;
        // A reverse iterator's base() is one element further on, so the step is needed to erase
        // the match itself: with the match at index 1 of three, it.base() is index 2 and
        // next(it).base() is index 1.
        m_childs.erase(std::next(it).base());
        Dispose(data);
        return true;
    }
    return false;
}

int DialogManager::StaleEntries() const {
    int stale = 0;
    for (const DialogData& data : m_childs) {
        // An entry with `hide` was put on the stack in place and has no mask, so a missing one
        // counts only for the others.
        bool maskGone = !data.hide && (!data.parent || data.parent->IsDestroying());
        bool gone = !data.child || data.child->IsDestroying() || maskGone;
        if (gone) ++stale;
    }
    return stale;
}
