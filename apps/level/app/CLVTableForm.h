#pragma once

#include <QAbstractItemView>
#include <QFrame>
#include <QGridLayout>
#include <QSize>
#include <QSpacerItem>
#include <QString>
#include <QWidget>
#include <Qt>

// The form of the levelling programs' screens that show one caption/value
// table (tolerances, statistics, measurement options), as the form compiler
// lays it out: a spacer, the table and a stretch, one above the other.
template <class TableWidget> class CLVTableForm {
public:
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
        m_pTableWidget->setFrameShape(QFrame::NoFrame);
        m_pTableWidget->setFrameShadow(QFrame::Plain);
        m_pTableWidget->setLineWidth(2);
        m_pTableWidget->setMidLineWidth(2);
        m_pTableWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_pTableWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_pTableWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_pTableWidget->setIconSize(QSize(30, 30));
        m_pTableWidget->setShowGrid(false);
        m_pTableWidget->setGridStyle(Qt::NoPen);
        m_pTableWidget->setColumnCount(2);
        gridLayout->addWidget(m_pTableWidget, 1, 0, 1, 1);

        spacerItem1 = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
        gridLayout->addItem(spacerItem1, 2, 0, 1, 1);
    }
};
