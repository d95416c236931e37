/*
 * Builds a form whose only content is one table in a grid layout with 6-pixel spacing and 9-pixel
 * margins. Rows are selected as a whole and both scroll bars stay hidden. retranslateUi only sets
 * the window title.
 */
#include "apps/shaft/results/Ui_CSHResultsTable.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QGridLayout>
#include <QMetaObject>
#include <QSize>
#include <QString>
#include <QTableWidget>
#include <QWidget>

void Ui_CSHResultsTable::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("CSHResultsTable"));
    gridLayout = new QGridLayout(form);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(9, 9, 9, 9);
    m_pResultsTable = new QTableWidget(form);
    m_pResultsTable->setObjectName(QStringLiteral("m_pResultsTable"));
    m_pResultsTable->setAutoFillBackground(false);
    m_pResultsTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pResultsTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pResultsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridLayout->addWidget(m_pResultsTable, 0, 0, 1, 1);

    retranslateUi(form);
    // Each side takes the larger of 307 by 210 and the layout's minimum size hint; a hint of 320
    // by 150, for example, gives 320 by 210.
    form->resize(QSize(307, 210).expandedTo(form->minimumSizeHint()));
    QMetaObject::connectSlotsByName(form);
}

void Ui_CSHResultsTable::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QCoreApplication::translate("CSHResultsTable", "CSHResultsTable"));
}
