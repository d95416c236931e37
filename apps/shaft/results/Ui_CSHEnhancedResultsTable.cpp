/*
 * Builds the enhanced results form: one helper creates both QTableWidget children with the same
 * size policy, scroll bar and row-selection settings. Their selection mode and grid then set the
 * two tables apart.
 */
#include "apps/shaft/results/Ui_CSHEnhancedResultsTable.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMetaObject>
#include <QRect>
#include <QSize>
#include <QSizePolicy>
#include <QString>
#include <QTableWidget>
#include <QWidget>

namespace {

QTableWidget* EnhancedFormTable(QWidget* form, const char* name, const QRect& geometry)
{
    auto* table = new QTableWidget(form);
    table->setObjectName(QString::fromLatin1(name));
    table->setGeometry(geometry);
    // Ignored lets a layout size the table freely. With both scroll bars off, every row and column
    // has to fit inside the given geometry to be seen.
    table->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    return table;
}

} // namespace

void Ui_CSHEnhancedResultsTable::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QString::fromLatin1("CSHEnhancedResultsTable"));
    m_pAveragingTable = EnhancedFormTable(form, "m_pAveragingTable", QRect(10, 110, 256, 192));
    // The averaging table takes no selection and draws no grid; the results table below allows one
    // selected row at a time.
    m_pAveragingTable->setSelectionMode(QAbstractItemView::NoSelection);
    m_pAveragingTable->setShowGrid(false);
    m_pAveragingTable->setGridStyle(Qt::NoPen);
    m_pResultsTable = EnhancedFormTable(form, "m_pResultsTable", QRect(9, 9, 289, 111));
    m_pResultsTable->setSelectionMode(QAbstractItemView::SingleSelection);
    retranslateUi(form);
    form->resize(QSize(307, 210).expandedTo(form->minimumSizeHint()));
    QMetaObject::connectSlotsByName(form);
}

void Ui_CSHEnhancedResultsTable::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QApplication::translate("CSHEnhancedResultsTable", "CSHResultsTable", nullptr));
}
