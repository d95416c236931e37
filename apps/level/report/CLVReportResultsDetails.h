#pragma once

#include "apps/level/report/CLVReportLabelTable.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QVector>

class CBValue;
class CRElement;
class CWEGridController;

// How the results of a levelling report were made: one row per detail the
// program lists. The values (and the tolerance row's label) need the
// application and the grid controller; the tolerance value is given only
// for the program's grid type.
class CLVReportResultsDetails : public CLVReportLabelTable {
    Q_OBJECT
public:
    enum ERow : int { MEASURED_POINTS, REFERENCE, RESULT_TYPE, TOLERANCE };

    // `toleranceNote`: a text after the tolerance's unit, 0 for none.
    CLVReportResultsDetails(QFont font, CRElement* parent, QColor color, const QVector<ERow>& rows,
        int gridType, int toleranceNote);
    ~CLVReportResultsDetails() override;

protected:
    void GetRowTexts(long row, QString& label, QString& value) override;
    // The tolerance row's value for the results parameters' tolerance axis 1
    // or 2: the vertical tolerance with its unit and the note.
    virtual QString ToleranceValueText(CWEGridController& grid, int axis) const;
    // A tolerance value with the results unit behind it.
    static QString WithResultsUnit(const CBValue& value);

private:
    QVector<ERow> m_Rows;
    int m_iGridType;
    int m_iToleranceNote;
};
