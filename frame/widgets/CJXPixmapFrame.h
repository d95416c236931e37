#pragma once

#include <QPixmap>

class QPainter;
class QRect;

// A skin frame of nine pictures: four corners, four edges and the middle;
// the margins tell how much of a framed area the border takes.
class CJXPixmapFrame {
public:
    enum EPart {
        TOP_LEFT,
        TOP,
        TOP_RIGHT,
        LEFT,
        MIDDLE,
        RIGHT,
        BOTTOM_LEFT,
        BOTTOM,
        BOTTOM_RIGHT,
        PART_COUNT
    };

    CJXPixmapFrame();

    void LoadHintInfoFrame();
    void LoadHintInfo2Frame();
    void LoadHintWarningFrame();
    void LoadHintErrorFrame();

    int GetLeftMargin() const { return m_iLeft; }
    int GetRightMargin() const { return m_iRight; }
    int GetTopMargin() const { return m_iTop; }
    int GetBottomMargin() const { return m_iBottom; }
    // The display-scheme id of the first of the nine pictures; 0 when none loaded.
    long GetFirstPictureId() const { return m_lFirstId; }

    void Paint(QPainter& painter, const QRect& rect) const;

    // First picture ids of the hint frames; each frame is nine ids in the
    // order of EPart.
    static constexpr long HINT_INFO_FRAME = 0x4000100;
    static constexpr long HINT_INFO2_FRAME = 0x4000110;
    static constexpr long HINT_WARNING_FRAME = 0x4000120;
    static constexpr long HINT_ERROR_FRAME = 0x4000130;

private:
    void Load(long firstId, int left, int top, int right, int bottom);

    QPixmap m_aParts[PART_COUNT];
    long m_lFirstId = 0;
    int m_iLeft = 0;
    int m_iTop = 0;
    int m_iRight = 0;
    int m_iBottom = 0;
};
