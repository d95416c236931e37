#pragma once

#include "apps/level/report/CLVReportLabelTable.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QVector>

class CRElement;

// The grid of a levelling report: one row per figure the program lists,
// each under its own label. The values stay empty unless the application,
// the grid controller and the business settings exist and the current grid
// is of the program's type.
class CLVReportGridDescription : public CLVReportLabelTable {
    Q_OBJECT
public:
    enum ERow : int { POINTS, COLUMNS, ROWS, LENGTH, WIDTH, HIDDEN, FIXED };

    CLVReportGridDescription(
        QFont font, CRElement* parent, QColor color, int title, const QVector<ERow>& rows, int gridType);
    ~CLVReportGridDescription() override;

protected:
    void GetRowTexts(long row, QString& label, QString& value) override;

private:
    QVector<ERow> m_Rows;
    int m_iGridType;
};
