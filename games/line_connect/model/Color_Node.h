// One cell of the game-3 board and its place on a line. A line is a chain linked both ways: `next`
// names the following cell and that cell's `per` names it back; a cell's own index means "none".
#pragma once

enum class G3NodeType { NONE = 0, TARGET = 1, SEGMENT = 2 };
enum class G3Direction { NONE = 0, UP = 1, RIGHT = 2, DOWN = 3, LEFT = 4 };

class Color_Node {
public:
    using Node_type = G3NodeType;
    using Direction = G3Direction;

    Color_Node(int index_, int color_) : index(index_), color(color_), per(index_), next(index_) {}
    // A cell of the given type (end points are made this way); the direction is the view's business
    // and is not kept here.
    Color_Node(int index_, int color_, Direction /*diec*/, Node_type type_) : Color_Node(index_, color_) {
        type = type_;
    }

    int Index() const { return index; }
    void SetIndex(int value) { index = value; }
    int Color() const { return color; }
    void SetColor(int value) { color = value; }
    int Per() const { return per; }
    void SetPer(int value) { per = value; }
    int Next() const { return next; }
    void SetNext(int value) { next = value; }
    Node_type Type() const { return type; }
    void SetType(Node_type value) { type = value; }

    bool IsUnlinked() const { return per == index && next == index; }

    int index;
    int color;
    int per;
    int next;
    Node_type type = Node_type::NONE;
};
