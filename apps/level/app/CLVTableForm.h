#pragma once

#include "frame/app/CJXWindow.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QGridLayout>
#include <QMetaObject>
#include <QSize>
#include <QSpacerItem>
#include <QString>
#include <QTableWidget>
#include <QWidget>
#include <Qt>

// The look every table on the levelling programs' forms shares: no frame,
// no scroll bars, no grid, whole rows selected, `iconSide`-pixel icons.
inline void CLVStyleFormTable(QTableWidget* table, int iconSide = 30)
{
    table->setFrameShape(QFrame::NoFrame);
    table->setFrameShadow(QFrame::Plain);
    table->setLineWidth(2);
    table->setMidLineWidth(2);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setIconSize(QSize(iconSide, iconSide));
    table->setShowGrid(false);
    table->setGridStyle(Qt::NoPen);
}

// The form of the levelling programs' screens that show one caption/value
// table (tolerances, statistics, measurement options), as the form compiler
// lays it out: a spacer, the table and a stretch, one above the other.
template <class TableWidget> class CLVTableForm {
public:
    // Fixed heights that end the tables where the status line begins. The
    // tolerances and options tables stand right under the title (y 24, on
    // their frame): a table shorter than 195 pixels lets the stretch above
    // push it down off its frame. The statistics table stands at y 44,
    // under the result type icons.
    static constexpr int TABLE_TOP = 24;
    static constexpr int TABLE_HEIGHT = CJXWindow::STATUS_BAR_TOP - TABLE_TOP;
    static constexpr int STATISTICS_TABLE_TOP = 44;
    static constexpr int STATISTICS_TABLE_HEIGHT = CJXWindow::STATUS_BAR_TOP - STATISTICS_TABLE_TOP;

    QGridLayout* gridLayout = nullptr;
    QSpacerItem* spacerItem = nullptr;
    TableWidget* m_pTableWidget = nullptr;
    QSpacerItem* spacerItem1 = nullptr;

protected:
    // Lays out `window` (named `name` unless it has a name) with `top` above
    // a two-column table.
    void SetUpTableForm(QWidget* window, const QString& name, QSpacerItem* top)
    {
        if (window->objectName().isEmpty())
            window->setObjectName(name);
        gridLayout = new QGridLayout(window);
        gridLayout->setSpacing(6);
        gridLayout->setContentsMargins(9, 9, 9, 9);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        spacerItem = top;
        gridLayout->addItem(spacerItem, 0, 0, 1, 1);

        m_pTableWidget = new TableWidget(window);
        m_pTableWidget->setObjectName(QStringLiteral("m_pTableWidget"));
        CLVStyleFormTable(m_pTableWidget);
        m_pTableWidget->setColumnCount(2);
        gridLayout->addWidget(m_pTableWidget, 1, 0, 1, 1);

        spacerItem1 = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
        gridLayout->addItem(spacerItem1, 2, 0, 1, 1);
    }
    // After the texts: `window` at `size` grown to its minimum size hint,
    // its slots connected by name.
    static void FinishTableForm(QWidget* window, const QSize& size)
    {
        window->resize(size.expandedTo(window->minimumSizeHint()));
        QMetaObject::connectSlotsByName(window);
    }
    // Two columns and at least `rows` rows, as the straightness forms keep
    // them on every retranslation.
    void KeepTableSize(int rows)
    {
        if (m_pTableWidget->columnCount() < 2)
            m_pTableWidget->setColumnCount(2);
        if (m_pTableWidget->rowCount() < rows)
            m_pTableWidget->setRowCount(rows);
    }
};
