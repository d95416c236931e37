#pragma once

#include "frame/widgets/CDSPixmapCache.h"

#include <QPixmap>

class QPainter;
class QRect;

// A skin bar of three pictures (left end, tiled middle, right end) stretched
// across any width, always as high as its left picture and centred in the
// painted rectangle. Compositions of a width stay in the shared cache.
class CJXPixmapBar {
public:
    enum EType {
        TYPE_NONE = 1,
        TYPE_YELLOW_SELECTION = 2,
        TYPE_BLUE_SELECTION = 3,
        TYPE_LARGE_SELECTION = 4,
        TYPE_TRANSPARENT_TABLE_ROW = 5,
        TYPE_SELECTED_TABLE_ROW = 6,
        TYPE_WHITE_TABLE_ROW = 7,
        TYPE_STRAIGHTNESS_TABLE_ROW = 8,
        TYPE_STRAIGHTNESS_TABLE_ROW_FOCUSED = 9,
        TYPE_GREY_THERMAL_CALCULATOR = 10,
        TYPE_FOCUSED_THERMAL_CALCULATOR = 11
    };

    static constexpr int MARGIN_YELLOW_LEFT = 0;
    static constexpr int MARGIN_YELLOW_RIGHT = 1;
    static constexpr int MARGIN_LARGE_LEFT = 0;
    static constexpr int MARGIN_LARGE_RIGHT = 0;
    static constexpr int MARGIN_BLUE_LEFT = 0;
    static constexpr int MARGIN_BLUE_RIGHT = 1;
    static constexpr int TABLEROW_LEFT = 0;
    static constexpr int TABLEROW_RIGHT = 0;

    CJXPixmapBar();
    virtual ~CJXPixmapBar();

    // True when all three pictures were found.
    bool Load(int left, int middle, int right);

    bool LoadYellowSelectionFrame();
    bool LoadBlueSelectionFrame();
    bool LoadLargeSelectionFrame();
    bool LoadTransparentTableRow();
    bool LoadSelectedTableRow();
    bool LoadWhiteTableRow();
    bool LoadStraightnessTableRow();
    bool LoadStraightnessTableRowFocused();
    bool LoadGreyThermalCalculator();
    bool LoadFocusedThermalCalculator();

    // Draws the bar across the rectangle, reaching out by the margins.
    void Paint(QPainter& painter, const QRect& rect) const;

    int GetType() const { return m_iType; }
    int GetLeftMargin() const { return m_iLeftMargin; }
    int GetRightMargin() const { return m_iRightMargin; }
    // The bar's height: that of its left picture.
    int GetHeight() const { return m_Left.height(); }

private:
    bool LoadKind(int type, int leftMargin, int rightMargin, int left, int middle, int right);

    QPixmap m_Left;
    QPixmap m_Middle;
    QPixmap m_Right;
    int m_iLeftMargin = 0;
    int m_iRightMargin = 0;
    int m_iType = TYPE_NONE;
    mutable CDSPixmapCache m_Cache;
};
