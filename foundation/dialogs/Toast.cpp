/*
 * Sets a toast's text and fades it away. InitToast leads straight into FadeOut, whose last step
 * runs the callback and then destroys the object.
 */
#include "foundation/dialogs/Toast.h"

#include "engine/data/fields.h"
#include "engine/tween/tweens.h"
#include "foundation/language/Language.h"

REGISTER_COMPONENT(Toast);

void Toast::Bind(engine::Fields& f) {
    f.Field("image", image);
    f.Field("text", text);
}

void Toast::InitToast(const std::string& str, std::function<void()> callback) {
    if (text) {
        text->text = str;
        // An empty font name leaves the label with the font it already has.
        if (std::string font = Language::GetFont(); !font.empty()) text->font = font;
    }
    FadeOut(std::move(callback));
}

void Toast::FadeOut(std::function<void()> callback) {
    engine::GameObject* self = gameObject();
    // Delay and length match the image's fade below, so both vanish together; only the image's
    // fade triggers the end.
    if (text) engine::Tweens::Fade(text.get(), 0, 2.0f).SetDelay(0.5f).Play();
    auto finish = [self, callback = std::move(callback)] {
        if (callback) callback();
        engine::Destroy(self);
    };
    if (image) {
        engine::Tweens::Fade(image.get(), 0, 2.0f).SetDelay(0.5f).OnComplete(finish).Play();
    } else {
        // Without an image no fade marks the end, so the callback runs at once, before InitToast
        // returns.
        finish();
    }
}

float Toast::Height() const { return image ? image->transform()->rect().height : 0; }
