// The background square of one game-3 cell. It takes the colour of the line through its cell
// from the palette of the worn skin: `colors2` with skin 2, `colors` otherwise; entry 0 is an empty
// cell.
#pragma once

#include <vector>

#include "engine/data/registry.h"
#include "games/line_connect/view/G3CellView.h"

class G3Block : public G3CellView {
public:
    COMPONENT_TYPE(G3Block)
    void Bind(engine::Fields& f) override;

    static constexpr int SECOND_SKIN = 2;

    void Init(int idx, int color);
    void SetColor(int color);
    int Color() const { return color; }
    // The palette the worn skin uses.
    const std::vector<engine::Color>& Palette() const;

    std::vector<engine::Color> colors;
    std::vector<engine::Color> colors2;

private:
    int color = 0;
};
