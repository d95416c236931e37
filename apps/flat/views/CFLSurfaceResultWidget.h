#pragma once

#include "apps/flat/views/CFLSurfaceWidget.h"

#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <Qt>

class CBWPoint;
class QPainter;

// The surface of the graphical results: every visible point shows by colour
// and sign the tolerance band of its result. Enter fixes or releases the
// focused point, a long press moves the focus by up to five points in a
// zoomed-out view, and GrabPixmap paints the whole grid with the value of
// every point for the report.
class CFLSurfaceResultWidget : public CFLSurfaceWidget {
    Q_OBJECT
public:
    // Indexes of the result pictures, after the base set.
    enum : int {
        PIX_BAND_FIRST = 54, // bands 0 to 4, then 0x100 to 0x103
        PIX_BAND_SMALL_FIRST = 63,
        PIX_POINT_RESULTLESS_SMALL = 72,
        PIX_POINT_HIDDEN_RESULT_SMALL = 73,
        PIX_POINT_FIXED_RESULT_SMALL = 74,
        PIX_POINT_NAMED_RESULT_SMALL = 75,
        RESULT_PIXMAP_FIRST = 54,
        RESULT_PIXMAP_COUNT = 22,
    };

    // How far a long press moves the focus.
    static constexpr int LONG_MOVE_STEPS = 5;

    explicit CFLSurfaceResultWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFLSurfaceResultWidget() override;

    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;

    void LoadPixmaps() override;
    void DrawPoint(QPainter& painter, CBWPoint* point, int x, int y, bool focused) override;

    // Hands the drawable size less margins, point size and border to the
    // view controller.
    void InitializeViewport();
    // The whole grid on white with the value of every point; the view is
    // left as it was.
    QPixmap GrabPixmap();
    // The size of a picture of the whole grid, at most width x maxHeight,
    // that the plate fills: its whole width, or its whole height where the
    // plate is too tall for the width.
    static QSize PictureSize(int width, int maxHeight);
    // Where the last picture printed value boxes: a large surface has more
    // values than room, and those over a point or a box are left out.
    const QList<QRect>& GetPrintedBoxes() const { return m_PrintedBoxes; }

    // Picture by index 54 to 75.
    const QPixmap& GetResultPixmap(int index) const { return m_aResultPixmaps[index - RESULT_PIXMAP_FIRST]; }

    QPixmap m_aResultPixmaps[RESULT_PIXMAP_COUNT];

private:
    void Init();
    // Index of the band picture for a tolerance range, -1 for none.
    static int BandPictureIndex(int range, bool large);
    void DrawValueBox(QPainter& painter, CBWPoint* point, int x, int y, int half);
    // The boxes go on the picture after all points, each on the plate
    // beside its point where it hides no other point and no box before it.
    void DrawValueBoxes(QPainter& painter);
    bool FixOrReleaseFocusedPoint();

    struct SValueBox {
        QRect box;
        QRect point;
        // The point's centre and the gap the box keeps to it.
        QPoint at;
        int gap;
        QString text;
    };
    QList<SValueBox> m_ValueBoxes;
    QList<QRect> m_PrintedBoxes;
};
