/*
 * Counts frames over an interval of real time and shows their average rate, so the figure changes
 * once per interval rather than every frame. It reads 0 until the first interval has passed.
 */
#include "foundation/widgets/ShowFPS.h"

#include "engine/core/time.h"
#include "engine/data/fields.h"
#include "engine/text/format.h"

REGISTER_COMPONENT(ShowFPS);

void ShowFPS::Bind(engine::Fields& f) { f.Field("f_UpdateInterval", f_UpdateInterval); }

void ShowFPS::Start() {
    label_ = GetComponent<engine::Text>();
    f_LastInterval = engine::Time::realtimeSinceStartup;
    i_Frames = 0;
}

void ShowFPS::Update() {
    ++i_Frames;
    float now = engine::Time::realtimeSinceStartup;
    if (now > f_LastInterval + f_UpdateInterval) {
        // Divides by the time really elapsed: 31 frames in 0.52 seconds give about 59.6.
        f_Fps = static_cast<float>(i_Frames) / (now - f_LastInterval);
        i_Frames = 0;
        f_LastInterval = now;
    }
    if (label_) label_->text = "FPS:" + engine::Format("{0:f2}", f_Fps);
}
