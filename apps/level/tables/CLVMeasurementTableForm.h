#pragma once

#include "apps/level/app/CLVTableForm.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QMetaObject>
#include <QSize>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QString>
#include <QWidget>

// The form of a measurement table screen, as the form compiler lays it out:
// the focused point's balloon above the table of its readings.
template <class TableWidget, class InfoBaloon> class CLVMeasurementTableForm {
public:
    QGridLayout* gridLayout = nullptr;
    QSpacerItem* spacerItem = nullptr;
    QSpacerItem* spacerItem1 = nullptr;
    TableWidget* m_pTableWidget = nullptr;
    InfoBaloon* m_pInfoBaloon = nullptr;

    // Lays out `window` (named `name` unless it has a name) at `size`; the
    // programs' forms give their names and sizes.
    void SetupTableForm(QWidget* window, const char* name, const QSize& size)
    {
        if (window->objectName().isEmpty())
            window->setObjectName(QString::fromLatin1(name));
        gridLayout = new QGridLayout(window);
        gridLayout->setSpacing(6);
        gridLayout->setContentsMargins(9, 9, 9, 9);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        spacerItem = new QSpacerItem(71, 5, QSizePolicy::Minimum, QSizePolicy::Expanding);
        gridLayout->addItem(spacerItem, 0, 0, 1, 1);
        spacerItem1 = new QSpacerItem(20, 150, QSizePolicy::Minimum, QSizePolicy::Expanding);
        gridLayout->addItem(spacerItem1, 3, 0, 1, 1);

        m_pTableWidget = new TableWidget(window);
        m_pTableWidget->setObjectName(QStringLiteral("m_pTableWidget"));
        CLVStyleFormTable(m_pTableWidget);
        m_pTableWidget->setRowCount(1);
        m_pTableWidget->setColumnCount(4);
        gridLayout->addWidget(m_pTableWidget, 2, 0, 1, 1);

        m_pInfoBaloon = new InfoBaloon(window);
        m_pInfoBaloon->setObjectName(QStringLiteral("m_pInfoBaloon"));
        m_pInfoBaloon->setMinimumSize(QSize(300, 35));
        gridLayout->addWidget(m_pInfoBaloon, 1, 0, 1, 1);

        window->setWindowTitle(QCoreApplication::translate(name, "MyWindow"));
        window->resize(size.expandedTo(window->minimumSizeHint()));
        QMetaObject::connectSlotsByName(window);
    }
};
