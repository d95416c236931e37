#pragma once

#include "frame/widgets/CJXPropertiesTable.h"

#include <QStringList>
#include <Qt>

class QWidget;

// A property table of text columns in place of the base's name and value:
// the levelling programs' measurement, setup and results tables.
class CLVTextTable : public CJXPropertiesTable {
    Q_OBJECT
public:
    explicit CLVTextTable(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CLVTextTable() override;

    // The alignment role of every cell there is.
    void SetAlignment(int alignment);

protected:
    // Appends a row through the base and puts one cell per text into it, in
    // the tables' font, centred; the table gets as many columns as texts.
    void AppendTextRow(const QStringList& texts);
};
