#pragma once

#include "frame/widgets/CDSPixmapCache.h"

#include <QPixmap>

class QPainter;
class QRect;

// A skin frame of nine pictures (four corners, four tiled edges, a tiled
// centre) stretched to any size; each kind is chosen by one load operation
// that fixes its pictures, type and content margins. Compositions of a size
// stay in the shared pixmap cache.
class CJXPixmapFrame {
public:
    // The pictures in loading and painting order.
    enum EPart {
        TOP_LEFT,
        LEFT,
        BOTTOM_LEFT,
        TOP,
        BOTTOM,
        TOP_RIGHT,
        RIGHT,
        BOTTOM_RIGHT,
        CENTRE,
        PART_COUNT
    };
    // The margins in their storage order.
    enum EMargin {
        MARGIN_LEFT_INDEX,
        MARGIN_RIGHT_INDEX,
        MARGIN_TOP_INDEX,
        MARGIN_BOTTOM_INDEX,
        MARGIN_COUNT
    };
    enum EType {
        TYPE_NONE = 1,
        TYPE_YELLOW_POPUP = 2,
        TYPE_WHITE_POPUP = 3,
        TYPE_SUBMENU = 4,
        TYPE_EDITBOX = 5,
        TYPE_SELECTION = 6,
        TYPE_TRANSPARENT_SELECTION = 7,
        TYPE_HINT_INFO = 8,
        TYPE_HINT_WARNING = 9,
        TYPE_HINT_ERROR = 10,
        TYPE_LASER_SETUP = 11,
        TYPE_SENSOR_SELECTION = 12,
        TYPE_DIALGAUGE_SELECTION = 13,
        TYPE_AVERAGING = 14,
        TYPE_TABLE_BACKGROUND = 15,
        TYPE_TITLED_POPUP = 16,
        TYPE_GYRENTA_SENSOR_SELECTION = 17,
        TYPE_NEW_GYRENTA_SENSOR_SELECTION = 18,
        // Its own number so that its compositions are not taken for those of
        // the first information hint frame.
        TYPE_HINT_INFO2 = 19
    };

    static constexpr int MARGIN_YELLOW_LEFT = 4;
    static constexpr int MARGIN_YELLOW_TOP = 4;
    static constexpr int MARGIN_YELLOW_RIGHT = 8;
    static constexpr int MARGIN_YELLOW_BOTTOM = 8;
    static constexpr int MARGIN_WHITE_LEFT = 4;
    static constexpr int MARGIN_WHITE_TOP = 4;
    static constexpr int MARGIN_WHITE_RIGHT = 8;
    static constexpr int MARGIN_WHITE_BOTTOM = 8;
    static constexpr int MARGIN_SUBMENU_LEFT = 8;
    static constexpr int MARGIN_SUBMENU_TOP = 8;
    static constexpr int MARGIN_SUBMENU_RIGHT = 9;
    static constexpr int MARGIN_SUBMENU_BOTTOM = 12;
    static constexpr int MARGIN_EDITBOX_LEFT = 15;
    static constexpr int MARGIN_EDITBOX_TOP = 21;
    static constexpr int MARGIN_EDITBOX_RIGHT = 10;
    static constexpr int MARGIN_EDITBOX_BOTTOM = 10;
    static constexpr int MARGIN_SELECTION_LEFT = 3;
    static constexpr int MARGIN_SELECTION_TOP = 2;
    static constexpr int MARGIN_SELECTION_RIGHT = 3;
    static constexpr int MARGIN_SELECTION_BOTTOM = 3;
    static constexpr int MARGIN_HINT_LEFT = 7;
    static constexpr int MARGIN_HINT_TOP = 37;
    static constexpr int MARGIN_HINT_RIGHT = 7;
    static constexpr int MARGIN_HINT_BOTTOM = 3;
    static constexpr int MARGIN_LASERSETUP_LEFT = 7;
    static constexpr int MARGIN_LASERSETUP_TOP = 7;
    static constexpr int MARGIN_LASERSETUP_RIGHT = 7;
    static constexpr int MARGIN_LASERSETUP_BOTTOM = 7;
    static constexpr int MARGIN_SENSORSELECTION_LEFT = 9;
    static constexpr int MARGIN_SENSORSELECTION_TOP = 40;
    static constexpr int MARGIN_SENSORSELECTION_RIGHT = 9;
    static constexpr int MARGIN_SENSORSELECTION_BOTTOM = 8;
    static constexpr int MARGIN_AVERAGING_LEFT = 9;
    static constexpr int MARGIN_AVERAGING_TOP = 42;
    static constexpr int MARGIN_AVERAGING_RIGHT = 9;
    static constexpr int MARGIN_AVERAGING_BOTTOM = 8;
    static constexpr int MARGIN_RESULTSSTATISTICS_LEFT = 3;
    static constexpr int MARGIN_RESULTSSTATISTICS_TOP = 3;
    static constexpr int MARGIN_RESULTSSTATISTICS_RIGHT = 9;
    static constexpr int MARGIN_RESULTSSTATISTICS_BOTTOM = 8;
    static constexpr int MARGIN_TITLEDPOPUP_LEFT = 12;
    static constexpr int MARGIN_TITLEDPOPU_TOP = 28;
    static constexpr int MARGIN_TITLEDPOPU_RIGHT = 10;
    static constexpr int MARGIN_TITLEDPOPU_BOTTOM = 9;

    CJXPixmapFrame();
    virtual ~CJXPixmapFrame();

    // Loads the nine pictures; true only when all nine were found (a missing
    // one holds picture 0).
    bool LoadPixmaps(int topLeft, int left, int bottomLeft, int top, int bottom, int topRight, int right,
        int bottomRight, int centre);

    bool LoadYellowPopupFrame();
    bool LoadWhitePopupFrame();
    bool LoadSubmenuFrame();
    bool LoadEditboxFrame();
    bool LoadSelectionFrame();
    bool LoadTransparentSelectionFrame();
    bool LoadHintInfoFrame();
    bool LoadHintInfo2Frame();
    bool LoadHintWarningFrame();
    bool LoadHintErrorFrame();
    bool LoadLaserSetupFrame();
    bool LoadSensorSelectionFrame();
    bool LoadDialGaugeSelectionFrame();
    bool LoadAveragingFrame();
    bool LoadTableBackgroundFrame();
    bool LoadTitledPopupFrame();
    bool LoadGyrentaSensorSelectionFrame();
    bool LoadNewGyrentaSensorSelectionFrame();

    // 0..255; takes effect at the next paint.
    void SetOpacity(int opacity);
    int GetOpacity() const { return m_iOpacity; }
    // The components anew from the pictures as loaded, faded by the opacity.
    void ApplyOpacityToComponents();

    // Draws the frame filling the rectangle.
    void Paint(QPainter& painter, const QRect& rect);

    int GetType() const { return m_iType; }
    int GetLeftMargin() const { return m_aiMargins[MARGIN_LEFT_INDEX]; }
    int GetRightMargin() const { return m_aiMargins[MARGIN_RIGHT_INDEX]; }
    int GetTopMargin() const { return m_aiMargins[MARGIN_TOP_INDEX]; }
    int GetBottomMargin() const { return m_aiMargins[MARGIN_BOTTOM_INDEX]; }
    const QPixmap& GetComponent(EPart part) const { return m_aComponents[part]; }

    // Content margins in the order left, right, top, bottom; popups read them.
    int m_aiMargins[MARGIN_COUNT];

private:
    bool LoadKind(int type, int left, int top, int right, int bottom, const int (&ids)[PART_COUNT]);

    QPixmap m_aComponents[PART_COUNT];
    QPixmap m_aUnfaded[PART_COUNT];
    int m_iOpacity = 255;
    int m_iType = TYPE_NONE;
    CDSPixmapCache m_Cache;
};
