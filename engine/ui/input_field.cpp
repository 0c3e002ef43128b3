/*
 * Keeps the text of an entry field, filters what enters it and tracks which single field has the
 * keyboard focus. Typed or assigned text goes through Filtered, which decodes UTF-8 and asks
 * Accepts about each character; ChangeText then stores the result, refreshes the label and reports
 * it. Focus is one reference shared by all fields and kept in step with the event system's
 * selection. Each side calls the other, so the focus checks and the order of the assignments are
 * what end the recursion.
 */
#include "engine/ui/input_field.h"

#include "engine/data/fields.h"
#include "engine/ui/event_system.h"

namespace engine {

REGISTER_COMPONENT(InputField);

namespace {

constexpr std::string_view kEmailSpecials = "!#$%&'*+-/=?^_`{|}~";

// Never destroyed: fields may lose focus while the runtime tears down at exit.
Ref<InputField>& FocusedRef() {
    static auto* focused = new Ref<InputField>();
    return *focused;
}

// Decodes the code point at `i` and its byte length; 0 for a malformed sequence.
size_t DecodeUtf8(std::string_view s, size_t i, char32_t& cp) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    // The leading bits of the first byte give the length: 0xE2 starts a three-byte sequence.
    size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) return 0;
    cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Smallest code point allowed for each length, which rejects overlong forms: the bytes C0 AF
    // decode to 0x2F, below 0x80. Surrogates and values beyond Unicode's range are refused too.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

size_t CodePointCount(std::string_view s) {
    size_t n = 0;
    // Continuation bytes are skipped, so each sequence counts once by its lead byte.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

bool IsAsciiAlnum(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

void InputField::Bind(Fields& f) {
    Selectable::Bind(f);
    f.Field("text", text_);
    f.Field("characterLimit", characterLimit);
    f.Field("contentType", contentType);
    f.Field("onValueChanged", onValueChanged);
    f.Field("onEndEdit", onEndEdit);
    f.Field("textComponent", textComponent);
    f.Field("placeholder", placeholder);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    // Bind writes the text directly, without filtering or touching the label, so the label catches
    // up here.
    UpdateLabel();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

InputField* InputField::Focused() { return FocusedRef().get(); }

// Filtering starts from an empty string, so the old text uses up none of the limit.
void InputField::SetText(std::string_view text) { ChangeText(Filtered({}, text), true); }
void InputField::SetTextWithoutNotify(std::string_view text) { ChangeText(Filtered({}, text), false); }

void InputField::ActivateInputField() {
    if (isFocused() || !isActiveAndEnabled() || !IsInteractable()) return;
    if (InputField* old = Focused()) old->DeactivateInputField();
    // Set before selecting, because OnSelect calls this method again and must find the field
    // already focused.
    FocusedRef() = this;
    EventSystem::Get().SetSelectedGameObject(gameObject());
}

void InputField::DeactivateInputField() {
    if (!isFocused()) return;
    // Cleared before deselecting, because OnDeselect calls back here; the nested call then returns
    // at once and onEndEdit fires a single time.
    FocusedRef() = nullptr;
    EventSystem& es = EventSystem::Get();
    if (es.currentSelectedGameObject() == gameObject()) es.SetSelectedGameObject(nullptr);
    onEndEdit.Invoke(text_);
}

void InputField::AppendText(std::string_view utf8) {
    if (isFocused() && IsInteractable()) ChangeText(Filtered(text_, utf8), true);
}

void InputField::Backspace() {
    if (!isFocused() || !IsInteractable() || text_.empty()) return;
    // Steps back over continuation bytes to remove a whole code point: "a€" is four bytes, and the
    // cut moves from 3 to 1, leaving "a".
    size_t cut = text_.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;
    ChangeText(text_.substr(0, cut), true);
}

void InputField::Submit() { DeactivateInputField(); }

std::string InputField::Filtered(std::string current, std::string_view utf8) const {
    for (size_t i = 0; i < utf8.size();) {
        char32_t c = 0;
        size_t len = DecodeUtf8(utf8, i, c);
        if (len == 0) {  // malformed byte: dropped
            // Skipping a single byte lets decoding resume at the next valid lead byte.
            ++i;
            continue;
        }
        if (characterLimit > 0 && CodePointCount(current) >= static_cast<size_t>(characterLimit)) break;
        // Each character is judged against the text built so far, so "1.2.3" as a decimal number
        // becomes "1.23".
        if (Accepts(current, c)) current.append(utf8.substr(i, len));
        i += len;
    }
    return current;
}

bool InputField::Accepts(const std::string& current, char32_t c) const {
    if (c < 0x20 || c == 0x7F) return false;  // single line: no newlines or control characters
    switch (contentType) {
        case ContentType::Standard:
        case ContentType::Password: return true;
        case ContentType::IntegerNumber: return (c >= '0' && c <= '9') || (c == '-' && current.empty());
        case ContentType::DecimalNumber:
            return (c >= '0' && c <= '9') || (c == '-' && current.empty()) ||
                   ((c == '.' || c == ',') && current.find_first_of(".,") == std::string::npos);
        case ContentType::Alphanumeric: return IsAsciiAlnum(c);
        case ContentType::EmailAddress:
            if (IsAsciiAlnum(c)) return true;
            if (c == '@') return current.find('@') == std::string::npos;
            if (c == '.') return current.empty() || current.back() != '.';
            // The range test must come before the narrowing cast, or U+0121 would turn into 0x21
            // and pass as '!'.
            return c < 0x80 && kEmailSpecials.find(static_cast<char>(c)) != std::string_view::npos;
    }
    return false;
}

void InputField::ChangeText(std::string text, bool notify) {
    // Unchanged text raises no event, so a handler that sets the same value again does not loop.
    if (text == text_) return;
    text_ = std::move(text);
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::UpdateLabel() {
    // One star per code point, not per byte, so an accented letter does not show as two.
    if (Text* label = textComponent.get())
        label->text = contentType == ContentType::Password ? std::string(CodePointCount(text_), '*') : text_;
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

}  // namespace engine
