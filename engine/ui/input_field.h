// A single-line text entry. A press focuses it (it becomes the selected object); a press anywhere
// else, Submit or disabling it ends the edit and reports onEndEdit. While focused, the input layer
// feeds typed text:  if (auto* f = InputField::Focused()) f->AppendText(utf8);
// Typed characters are filtered by contentType and characterLimit (counted in code points).
#pragma once

#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class InputField : public Selectable {
public:
    COMPONENT_TYPE(InputField)
    void Bind(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    enum class ContentType { Standard = 0, IntegerNumber, DecimalNumber, Alphanumeric, EmailAddress, Password };

    int characterLimit = 0;  // 0: no limit
    ContentType contentType = ContentType::Standard;
    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;
    Ref<Text> textComponent;   // shows the text (masked for passwords)
    Ref<Graphic> placeholder;  // shown while the text is empty

    // The field taking keyboard text now, or nullptr.
    static InputField* Focused();
    bool isFocused() const { return Focused() == this; }

    const std::string& text() const { return text_; }
    // Replaces the text (filtered like typing) and reports the change.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);

    void ActivateInputField();
    void DeactivateInputField();

    // Keyboard input for the focused field; ignored when not focused or not interactable.
    void AppendText(std::string_view utf8);
    void Backspace();
    void Submit();

    void OnSelect() override { ActivateInputField(); }
    void OnDeselect() override { DeactivateInputField(); }

private:
    // `current` with what the content type and limit allow of `utf8` appended.
    std::string Filtered(std::string current, std::string_view utf8) const;
    bool Accepts(const std::string& current, char32_t c) const;
    void ChangeText(std::string text, bool notify);
    void UpdateLabel();

    std::string text_;
};

}  // namespace engine
