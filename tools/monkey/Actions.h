// The actions of a run as text lines: what the random player chooses, what the run's log keeps and
// what a regression test replays.
//
//   tap 312,688 [hold 3]            press there, release `hold` frames later (1)
//   drag 100,200 300,200 [steps 6]  press, move there in `steps` frames, release
//   path 100,200 200,200 200,300 [steps 3]   press, move through each point in turn, release
//   back                            the device back key: down one frame, up the next
//   key W [hold 30]                 a key held for `hold` frames (1): W A S D, arrows, Space, Shift, Return, Tab
//   type some text                  the rest of the line (up to a "#") typed into the focused text field
//   wait 30                         frames without input
//   pause 40                        the app in the background for 40 frames, then back
//   blur 40                         the window loses the focus for 40 frames, then has it again
//   offline 600                     the device has no network for 600 frames; the player goes on
//   language ru                     the device's language for the next starts (a code of --lang)
//   clock 3600                      the calendar jumps by that many seconds (back when negative)
//   kill                            the process dies between two frames and starts again
//   ads overlay                     how the next ad requests are answered (see AdAnswers)
//   ads off | ads on                the ad layer has no ads from now on / has them again
// Text after "#" is a comment. Positions are canvas units.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/input/scripted_input.h"

namespace monkey {

class AdAnswers;
class AppUnderTest;

class ActionPlayer {
public:
    ActionPlayer(AppUnderTest& app, AdAnswers& ads);

    // Starts an action; false (with the reason) for a malformed line, which then does nothing.
    bool Begin(const std::string& line, std::string& error);
    // Frames of the current action remain.
    bool Busy() const;
    // Runs before each frame: counts the current action down.
    void BeforeFrame();
    // The app was started again: a gesture of the dead process is dropped.
    void Restarted();
    // Taps, drags and back-key presses begun so far.
    long inputs() const { return inputs_; }

    // Runs for "kill": the session kills the app and starts it again.
    std::function<void()> onKill;

private:
    static void SetOnline(bool online);
    AppUnderTest& app_;
    AdAnswers& ads_;
    std::unique_ptr<engine::ScriptedInput> input_;
    int waitFrames_ = 0;
    int pausedFrames_ = 0;
    int blurredFrames_ = 0;
    int offlineFrames_ = 0;  // a device state: a restart of the app leaves it
    long inputs_ = 0;
};

}  // namespace monkey
