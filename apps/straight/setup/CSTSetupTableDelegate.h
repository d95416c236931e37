#pragma once

#include "apps/level/tables/CLVBarPictures.h"
#include "apps/level/tables/CLVTableDelegate.h"

class CSTSetupTableWidget;
class QModelIndex;
class QObject;
class QPainter;
class QStyleOptionViewItem;

// Paints a cell of the setup table: its own bar of skin pictures (header,
// normal or focused) and, on ordinary cells, the text background, then the
// text without selection highlight.
class CSTSetupTableDelegate : public CLVTableDelegate {
public:
    enum ERole : int { ROLE_HEADER = 39, ROLE_EMPTY_ROW = 42 };

    explicit CSTSetupTableDelegate(QObject* parent);
    ~CSTSetupTableDelegate() override;

    void Init();

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    CLVBarPictures m_NameRow;
    CLVBarPictures m_NormalRow;
    CLVBarPictures m_FocusedRow;
    CLVBarPictures m_TextField;
    CSTSetupTableWidget* m_pTable = nullptr;
};
