// Dialogs room: the modal dialog stack (DialogManager), toasts (ToastManager, Toast), the pause
// dialog (Pause) and the back key and pause helpers (Utils).
//
// The modal dialog stack: a dim mask behind each dialog, a pop-in, and the stack the back key and
// the dialogs' own buttons close from the top.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/registry.h"

struct DialogData {
    engine::Ref<engine::GameObject> parent;  // the mask made for this dialog; the dialog hangs under it
    engine::Ref<engine::GameObject> child;   // the dialog
    bool isIgnoreBack = false;
    // For a dialog of the scene (ShowObject): where it goes back to, hidden, when closed.
    engine::Ref<engine::GameObject> home;
    // For a panel on the stack in place (ShowInPlace): what closing it does instead of a mask going.
    std::function<void()> hide;
};

class DialogManager : public engine::Component {
public:
    COMPONENT_TYPE(DialogManager)
    void Bind(engine::Fields& f) override;
    void Awake() override;
    void OnDestroy() override;

    static DialogManager* Instance() { return instance_.get(); }
    static DialogManager* GetInstance() { return instance_.get(); }

    void show(engine::GameObject* obj, bool isIgnoreBack);
    // Makes a dialog from its template in the dialog layer and shows it; nullptr (logged) when there
    // is no dialog layer or the template does not load.
    static engine::GameObject* ShowTemplate(const std::string& path, bool isIgnoreBack);
    // Shows an object of the scene as a dialog; closing it puts it back under its parent, hidden, so
    // what refers to it stays valid. Nothing when it is shown already.
    void ShowObject(engine::GameObject* obj, bool isIgnoreBack);
    // Puts a panel that is already shown where it is on the stack, without a mask, so the back key
    // closes it before the page acts; closing runs `hide`. Nothing when it is on the stack already.
    void ShowInPlace(engine::GameObject* panel, std::function<void()> hide);
    bool IsOpen(const engine::GameObject* dialog) const;
    // Closes the top dialog, then runs `callfunc`; nothing (and no callback) when none is open.
    void Close(const std::function<void()>& callfunc = {});
    // Closes the given dialog wherever it is in the stack; false when it is not open.
    bool CloseDialog(const engine::GameObject* dialog);
    bool IsShow() const { return !m_childs.empty(); }
    bool isIgnoreBack() const { return !m_childs.empty() && m_childs.back().isIgnoreBack; }
    // The top dialog, or nullptr.
    engine::GameObject* Top() const { return m_childs.empty() ? nullptr : m_childs.back().child.get(); }
    // Entries still on the stack whose dialog or mask is gone or going: a dialog destroyed behind the
    // stack's back, which then eats a back key or blocks it. 0 when the stack is sound.
    int StaleEntries() const;

    std::string m_prefab_mask = "Prefabs/mask";
    engine::Ref<engine::GameObject> m_parent;

private:
    void Dispose(const DialogData& data);
    static inline engine::Ref<DialogManager> instance_;
    std::vector<DialogData> m_childs;
};
