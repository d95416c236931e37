#pragma once

#include "compat/Q3ValueList.h"

#include <QPixmap>
#include <QWidget>

class QPaintEvent;

// Chooser of an averaging setting for the Vesk sensor screens: the numbers
// on a vertical scale, the selected one written with its unit, and an
// optional extra choice below the scale. Derived classes give the pictures.
class CJXVeskAveraginWidgetBase : public QWidget {
    Q_OBJECT
public:
    enum eBitmapsID {
        eScaleBar = 1, // tiled vertically
        eTick = 2,
        eExtraChoiceSelected = 3,
        eTickSelected = 4,
        eValueBox = 5, // behind the selected value
        eExtraChoice = 6
    };

    CJXVeskAveraginWidgetBase(
        QWidget* parent, Q3ValueList<double> values, int selected, bool extraChoice, int);

    int SelectedValue();

    virtual bool GetPixmap(eBitmapsID id, QPixmap& pixmap);

protected slots:
    void slotUp();
    void slotDown();

protected:
    void paintEvent(QPaintEvent* event) override;

    Q3ValueList<double> m_Values;
    int m_nSelected;
    bool m_bExtraChoice;
};
