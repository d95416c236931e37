#pragma once

#include <QColor>
#include <QSet>
#include <QSize>
#include <QString>

#include <cstdint>

// What a generated picture shows.
enum class PictureKind {
    Null,
    FramePiece,
    BarPiece,
    Background,
    StatusBar,
    SoftKey,
    Icon,
    Arrow,
    Battery,
    CheckBox,
    RadioButton,
    LaserDot,
    Lamp,
    Sensor,
    MessageIcon,
    StatusKey,
    Waiting,
    Direction,
    Mode,
    CalculatorKey,
};

// Outer sides of a frame or bar piece that carry the dark line.
enum PictureEdge { EDGE_TOP = 1, EDGE_LEFT = 2, EDGE_BOTTOM = 4, EDGE_RIGHT = 8 };

struct PictureSpec {
    PictureKind kind = PictureKind::Icon;
    QSize size;
    QColor colour;
    int edges = 0;
    bool outlineOnly = false;
    // Arrows: 0 up, 1 down, 2 left, 3 right; -1 from the name.
    int direction = -1;
};

// The one table that fixes the size (and the role) of every generated
// picture, by dictionary id and name. `names` holds every picture name, so
// that pieces of a frame or bar are recognised by their siblings.
PictureSpec PictureSpecFor(uint32_t id, const QString& name, const QSet<QString>& names);
