#pragma once

#include "compat/Q3ValueList.h"

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;

// Places short labels of a drawing along one axis so that they neither
// overlap nor leave the given area; falls back to two interlaced rows (row
// mode), smaller fonts and finally abbreviated texts.
class CJXLabelArranger {
public:
    enum EMode : int {
        eColumn = 0, // sorted and spread along y
        eRow = 1 // sorted and spread along x
    };

    explicit CJXLabelArranger(EMode mode);
    virtual ~CJXLabelArranger();

    void Reset();
    void SetFont(const QFont& font);
    void SetArrangeArea(QRect area);
    void FindArrangeArea();

    void AddLabel(const QString& text, const QPoint& anchor, bool reset);
    void ArrangeLabels();

    int GetLabelsCount();
    QRect GetRectAt(unsigned int index, bool full);
    QString GetStringAt(unsigned int index, bool full);
    void DrawLabel(QPainter* painter, unsigned int index, bool full);
    int GetHeight();

    bool DecreaseFont();
    void CalculateRects();
    bool ArrangeLabelsVertically(Q3ValueList<QRect>& rects);
    bool ArrangeLabelsHorizontally(Q3ValueList<QRect>& rects);
    void MakeInterlacedLookNice();

private:
    QRect MeasureText(const QFont& font, const QString& text) const;
    bool Arrange(Q3ValueList<QRect>& rects, bool horizontal);

    Q3ValueList<QRect> m_LabelRects;
    Q3ValueList<QString> m_LabelTexts;
    Q3ValueList<QRect> m_SecondRow;
    Q3ValueList<QRect> m_Arranged;
    EMode m_Mode;
    QRect m_Area;
    int m_State;
    int m_MaxHeight;
    int m_MaxWidth;
    int m_MinHeight;
    int m_MinWidth;
    bool m_MultiLine;
    bool m_Abbreviated;
    QFont m_Font;
    QFont m_FullFont;
};
