#pragma once

#include <QLineF>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QtGlobal>

class QPainter;
class QPoint;

// What a widget that paints its own texts drew: where each text's ink lies,
// the frame and axis lines the texts must keep clear of, and the pictures
// they are written on, in the widget's coordinates. The layout check reads
// it; a widget notes each part where it paints it, through the painter's
// transformation. A widget that paints in layers (a cached picture under
// what it paints every time) begins each layer where it paints it afresh,
// which drops that layer's earlier notes. Widgets note only while the layout
// check runs (it switches noting on and paints what it checks): painting
// elsewhere measures no text for it.
class CJXDrawnLayout {
public:
    struct Text {
        QRect rect;
        QString text;
        int layer;
    };
    struct Line {
        QLineF line;
        int layer;
    };
    struct Picture {
        QRect rect;
        // Shared with the widget's own: noting copies nothing.
        QPixmap pixmap;
        int layer;
    };

    virtual ~CJXDrawnLayout();

    // Drops the notes of `layer` and notes into it from here on.
    void BeginDrawnLayer(int layer = 0);
    // Draws as QPainter::drawText does and notes the text.
    void DrawNotedText(QPainter& painter, const QRect& box, int flags, const QString& text);
    void DrawNotedText(QPainter& painter, const QPoint& baseline, const QString& text);
    // A text drawn otherwise into `box` with `flags` in the painter's font
    // (an outlined text).
    void NoteTextIn(const QPainter& painter, const QRect& box, int flags, const QString& text);
    // A text drawn otherwise (picture glyphs), with the box its ink fills.
    void NoteText(const QPainter& painter, const QRect& ink, const QString& text);
    void NoteLine(const QPainter& painter, const QLineF& line);
    void NotePicture(const QPainter& painter, const QRect& at, const QPixmap& picture);

    // Whether widgets note what they draw; off unless the layout is checked.
    static void SetNoting(bool noting) { s_bNoting = noting; }
    static bool IsNoting() { return s_bNoting; }

    // A widget that keeps what it draws in a picture of its own draws that
    // picture afresh, at once or at its next paint, so that noting sees it.
    virtual void RedrawCachedDrawing() { }
    // Whether each layer the widget began was begun while noting was on:
    // otherwise its notes are missing, not empty.
    bool IsDrawingNoted() const { return m_uUnnotedLayers == 0; }

    const QList<Text>& DrawnTexts() const { return m_DrawnTexts; }
    const QList<Line>& DrawnLines() const { return m_DrawnLines; }
    const QList<Picture>& DrawnPictures() const { return m_DrawnPictures; }

private:
    QList<Text> m_DrawnTexts;
    QList<Line> m_DrawnLines;
    QList<Picture> m_DrawnPictures;
    int m_iDrawnLayer = 0;
    // One bit per layer (modulo 32) begun while noting was off.
    quint32 m_uUnnotedLayers = 0;
    static bool s_bNoting;
};
