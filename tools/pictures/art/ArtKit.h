#pragma once

// The shared drawing kit of the picture artist: colours of the scheme, pens,
// fonts, canvas, the nine-part frame helper, icon helpers and the English
// texts of the screens. Each group's drawing lives in its own file
// (FrameArt.cpp, ShaftArt.cpp, LevelArt.cpp) and uses only this kit.

#include "tools/pictures/PictureSizes.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

#include <cstdint>

// A drawn picture; `placeholder` marks one drawn by the generic stand-in
// (the written file then carries the PNG text "placeholder").
struct ArtPicture {
    QImage image;
    bool placeholder = false;
};

// --- colours of the scheme --------------------------------------------------
extern const QColor ART_LINE;         // dark outlines and icon strokes
extern const QColor ART_LINE_LIGHT;   // thin separators
extern const QColor ART_FOCUS;        // the orange of the focus
extern const QColor ART_FOCUS_DARK;   // its outline
extern const QColor ART_ACCENT;       // the blue of the scheme
extern const QColor ART_ACCENT_DARK;
extern const QColor ART_SURFACE_TOP;  // backgrounds: top of the gradient
extern const QColor ART_SURFACE_BOTTOM;
extern const QColor ART_PANEL;        // light grey panels, table rows
extern const QColor ART_HEADER;       // dark header rows
extern const QColor ART_GOOD;         // green
extern const QColor ART_WARN;         // yellow
extern const QColor ART_BAD;          // red
extern const QColor ART_SOFTKEY;      // soft key face
extern const QColor ART_SOFTKEY_DARK;
// A tolerance range as the result lamps show it: 0 outside the tolerance
// (red), 1 yellow, 2 green, 3 blue, 4 perfect. Every picture that names the
// ranges takes their colours from here.
QColor ArtToleranceRangeColour(int range);

// --- canvas, pens, fonts ------------------------------------------------------
QImage ArtCanvas(const QSize& size);
// A round-capped antialiased pen, 2 px unless told.
QPen ArtPen(const QColor& colour, qreal width = 2);
// The scheme's font (the family the programs use) at a pixel size.
QFont ArtFont(int pixels, bool bold = false);
// The largest font up to `pixels` whose text fits the width.
QFont ArtFittingFont(const QString& text, int pixels, int width, bool bold = false);
void ArtSmooth(QPainter& p);

// The English text of a text number as the screens show it ("" when unknown).
QString ArtText(int number);

// --- shapes -----------------------------------------------------------------
// The square icon area centred in a picture, `margin` pixels in.
QRectF ArtIconArea(const QSize& size, qreal margin = 2);
// A filled triangle pointing 0 up, 1 down, 2 left, 3 right.
void ArtTriangle(QPainter& p, const QRectF& r, int direction, const QColor& colour);
// An arrow shaft with a head from `from` to `to`.
void ArtArrow(QPainter& p, QPointF from, QPointF to, const QColor& colour, qreal width = 2);
// An arc arrow around `centre` (degrees counter-clockwise from three o'clock).
void ArtArcArrow(QPainter& p, QPointF centre, qreal radius, qreal startDeg, qreal spanDeg, const QColor& colour,
    qreal width = 2);
// A tick and a cross inside a rectangle.
void ArtTick(QPainter& p, const QRectF& r, const QColor& colour, qreal width = 2);
void ArtCross(QPainter& p, const QRectF& r, const QColor& colour, qreal width = 2);
// Centred text in a rectangle, fitted to its width.
void ArtLabel(QPainter& p, const QRectF& r, const QString& text, const QColor& colour, int pixels, bool bold = false,
    int flags = Qt::AlignCenter);

// A plain surface: a soft vertical gradient between two colours, with an
// optional thin frame.
void ArtSurface(QPainter& p, const QSize& size, const QColor& top, const QColor& bottom, bool framed);
// The dark rounded band that white titles are written on.
void ArtTitleBand(QPainter& p, const QRectF& band);

// A soft key's face: a rounded key, orange when `selected`; returns the area
// left for the symbol.
QRectF ArtSoftKeyFace(QPainter& p, const QSize& size, bool selected);

// One piece of a frame of rounded corners: the piece lies at the frame's
// outer sides given by `edges` (PictureEdge bits), so that pieces of any
// stretch join without seams. `band` > 0 draws a title band of that height
// along the top edge of the top pieces.
struct ArtFrameStyle {
    QColor fill;
    QColor line;
    qreal radius = 4;
    bool outlineOnly = false;
    int band = 0;
    QColor bandColour;
    bool shadow = false;
};
void ArtFramePiece(QPainter& p, const QSize& size, int edges, const ArtFrameStyle& style);

// The wizards' wide keys: a plain key bar, orange when `selected`; the
// screens write the caption over it.
void ArtWizardKey(QPainter& p, const QSize& size, bool selected);

// --- the generic stand-in ---------------------------------------------------
// Draws by the picture's role alone; icons, soft keys and sensors come out
// as marked placeholders.
ArtPicture ArtGeneric(uint32_t id, const QString& name, const PictureSpec& spec);
// The stand-in animation frame.
QImage ArtGenericAnimationFrame(uint32_t id, const QString& name, int frame, int frames);

// --- the groups -------------------------------------------------------------
// Each draws the pictures of its groups; false leaves a picture to the
// generic stand-in.
bool DrawFrameArt(uint32_t id, const QString& name, const PictureSpec& spec, ArtPicture& out);
bool DrawShaftArt(uint32_t id, const QString& name, const PictureSpec& spec, ArtPicture& out);
bool DrawLevelArt(uint32_t id, const QString& name, const PictureSpec& spec, ArtPicture& out);
bool DrawFrameAnimation(uint32_t id, const QString& name, int frame, int frames, QImage& out);
bool DrawShaftAnimation(uint32_t id, const QString& name, int frame, int frames, QImage& out);
bool DrawLevelAnimation(uint32_t id, const QString& name, int frame, int frames, QImage& out);
