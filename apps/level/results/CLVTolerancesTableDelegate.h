#pragma once

#include "apps/level/tables/CLVBarPictures.h"
#include "apps/level/tables/CLVTableDelegate.h"

class QModelIndex;
class QObject;
class QPainter;
class QStyleOptionViewItem;

// Paints a three-picture skin bar behind every row of a tolerance table, the
// focused bar behind the selected row, in place of Qt's highlight.
class CLVTolerancesTableDelegate : public CLVTableDelegate {
public:
    explicit CLVTolerancesTableDelegate(QObject* parent);
    ~CLVTolerancesTableDelegate() override;

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    void Init();

    CLVBarPictures m_Normal;
    CLVBarPictures m_Focused;
};
