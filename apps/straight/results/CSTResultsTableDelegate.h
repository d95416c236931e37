#pragma once

#include "apps/level/tables/CLVBarPictures.h"
#include "apps/level/tables/CLVTableDelegate.h"

#include <QPixmap>

class QModelIndex;
class QObject;
class QPainter;
class QStyleOptionViewItem;

// Paints a cell of the results table: the row's skin pictures, the text
// background and, from the cell's roles, the tolerance state and the point
// marks, then the text.
class CSTResultsTableDelegate : public CLVTableDelegate {
public:
    enum ERole : int {
        ROLE_TOLERANCE_STATE = 36,
        ROLE_FIXED = 37,
        ROLE_MOVED = 38,
        ROLE_HEADER = 39,
        ROLE_HIDDEN = 40,
        ROLE_NOT_EVALUATED = 41,
        ROLE_EMPTY_ROW = 42,
        ROLE_OFFSET = 43,
        ROLE_CUSTOM_NAME = 44,
    };
    // The state role's value that draws no state picture.
    static constexpr int NO_STATE = -2;
    static constexpr int STATE_COUNT = 9;

    explicit CSTResultsTableDelegate(QObject* parent);
    ~CSTResultsTableDelegate() override;

    void Init();
    // value is a tolerance range + 1; empty for values without a picture.
    QPixmap GetStatePixmap(int value, bool moved) const;

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    CLVBarPictures m_Header;
    CLVBarPictures m_Normal;
    CLVBarPictures m_Focused;
    CLVBarPictures m_TextField;
    QPixmap m_aStatePixmaps[STATE_COUNT];
    QPixmap m_aMovedStatePixmaps[STATE_COUNT];
    QPixmap m_FixedPixmap;
    QPixmap m_HiddenPixmap;
    QPixmap m_NotMeasuredPixmap;
    QPixmap m_OffsetPixmap;
    QPixmap m_CustomNamePixmap;
};
