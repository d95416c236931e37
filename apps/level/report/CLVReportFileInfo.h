#pragma once

#include "apps/level/report/CLVReportLabelTable.h"

#include <QColor>
#include <QFont>
#include <QString>

class CRElement;

// The document a straightness or flatness report was printed from: its
// file's base name and its creation, modification and last read times.
class CLVReportFileInfo : public CLVReportLabelTable {
    Q_OBJECT
public:
    CLVReportFileInfo(QFont font, CRElement* parent, QColor color);
    ~CLVReportFileInfo() override;

protected:
    void GetRowTexts(long row, QString& label, QString& value) override;
};
