// What a line-connect board shows drawn, for tests: every line from its head, "colour:cells", e.g.
// "1:0-4-8 3:7-11", in the order of the heads' cells.
#pragma once

#include <string>

#include "games/line_connect/model/G3BoardGenerator.h"

inline std::string DrawnLines(G3BoardGenerator& model) {
    std::string out;
    for (const auto& row : model.Maps())
        for (const Color_Node& head : row) {
            if (head.type != G3NodeType::TARGET || head.per != head.index || head.next == head.index) continue;
            if (!out.empty()) out += ' ';
            out += std::to_string(head.color) + ":" + std::to_string(head.index);
            const Color_Node* cur = &head;
            for (int guard = 0; cur->next != cur->index && guard < 1000; ++guard) {
                cur = model.GetNode(cur->next);
                out += "-" + std::to_string(cur->index);
            }
        }
    return out;
}
