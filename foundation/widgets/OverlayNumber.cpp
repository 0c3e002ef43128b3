/*
 * Moves the shown number towards a target by a fixed step per frame. setNum only sets target and
 * step; Update does the counting and redraws until both numbers meet.
 */
#include "foundation/widgets/OverlayNumber.h"

#include <algorithm>
#include <cmath>

#include "engine/data/fields.h"
#include "engine/text/format.h"

REGISTER_COMPONENT(OverlayNumber);

void OverlayNumber::Bind(engine::Fields& f) { f.Field("m_formatString", m_formatString); }

void OverlayNumber::Awake() { label_ = GetComponent<engine::Text>(); }

void OverlayNumber::Show() {
    static const std::string plain = "{0}";
    // 999 is shown plain; from 1000 on m_formatString applies.
    if (label_) label_->text = engine::Format(startNumber < 1000 ? plain : m_formatString, startNumber);
}

void OverlayNumber::setNum(int number) {
    if (!label_) return;
    endNumber = number;
    int d = endNumber - startNumber;
    // Rounded up, so a rise of 100 steps by 4 and takes 25 frames. A fall of 100 steps by -3, and
    // Update clamps the last step to the target.
    if (d != 0) step = static_cast<int>(std::ceil(static_cast<double>(d) / MAX_STEP));
}

void OverlayNumber::Update() {
    if (startNumber == endNumber) return;
    int sum = startNumber + step;
    startNumber = step >= 0 ? std::min(sum, endNumber) : std::max(sum, endNumber);
    Show();
}

void OverlayNumber::SetStartNumber(int number) {
    startNumber = endNumber = number;
    Show();
}

void OverlayNumber::Reset() {
    endNumber = startNumber = 0;
    Show();
}
