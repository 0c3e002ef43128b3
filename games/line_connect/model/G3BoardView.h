// What the game-3 board model asks of the board view on its screen object. The view implements it
// beside the model; without a view the model still plays, it only has nobody to tell.
#pragma once

#include <limits>

class G3BoardView {
public:
    virtual ~G3BoardView() = default;
    // The model's victory test passed: play the win sequence that ends in the win dialog.
    virtual void ShowVictory() = 0;
    // Remove every cell view; the board is being torn down.
    virtual void DestroyMap() = 0;
    // Show the guide finger's path for a guide stage (0 to 3); any other value hides it.
    virtual void PlayHandAnimation(int idx) = 0;
    virtual void StopHandAnimation() = 0;
    // How many line colours the view can draw; a level with more is refused when it loads.
    virtual int ColorCount() const { return std::numeric_limits<int>::max(); }
};
