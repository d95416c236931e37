/*
 * Builds the tolerance table form as a grid of three rows: a fixed 4-pixel spacer, a nested
 * zero-spacing grid of four fixed-size labels side by side, and the CSHToleranceTable. The labels
 * and the table all take fixed size policies, so the layout never stretches them and the form is
 * sized around their hints. retranslateUi only sets the window title.
 */
#include "apps/shaft/results/Ui_CSHToleranceTableViewer.h"

#include "apps/shaft/results/CSHToleranceTable.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QSize>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QString>
#include <QWidget>

namespace {

QLabel* ToleranceViewerFormLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // Fixed in both directions: the label keeps its size hint and never grows when the form is
    // wider than the label row.
    label->setSizePolicy(QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed));
    return label;
}

} // namespace

void Ui_CSHToleranceTableViewer::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("CSHToleranceTableViewer"));
    gridLayout = new QGridLayout(form);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(4);
    gridLayout->setContentsMargins(1, 1, 1, 1);
    // Minimum width and a fixed 4-pixel height give row 0 a constant gap above the label row.
    spacer = new QSpacerItem(91, 4, QSizePolicy::Minimum, QSizePolicy::Fixed);
    gridLayout->addItem(spacer, 0, 0, 1, 1);

    gridLayout1 = new QGridLayout();
    gridLayout1->setObjectName(QStringLiteral("gridLayout1"));
    gridLayout1->setSpacing(0);
    gridLayout1->setContentsMargins(0, 0, 0, 0);
    m_pLCouplingType = ToleranceViewerFormLabel(form, "m_pLCouplingType");
    gridLayout1->addWidget(m_pLCouplingType, 0, 0, 1, 1);
    m_pLCouplingTypeName = ToleranceViewerFormLabel(form, "m_pLCouplingTypeName");
    gridLayout1->addWidget(m_pLCouplingTypeName, 0, 1, 1, 1);
    m_pLUnit = ToleranceViewerFormLabel(form, "m_pLUnit");
    gridLayout1->addWidget(m_pLUnit, 0, 2, 1, 1);
    m_pLTolerance = ToleranceViewerFormLabel(form, "m_pLTolerance");
    gridLayout1->addWidget(m_pLTolerance, 0, 3, 1, 1);
    gridLayout->addLayout(gridLayout1, 1, 0, 1, 1);

    m_pToleranceTable = new CSHToleranceTable(form);
    m_pToleranceTable->setObjectName(QStringLiteral("m_pToleranceTable"));
    m_pToleranceTable->setSizePolicy(QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed));
    m_pToleranceTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pToleranceTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pToleranceTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With sorting off, rows stay in the order they were inserted, and a header click cannot
    // reorder them.
    m_pToleranceTable->setSortingEnabled(false);
    gridLayout->addWidget(m_pToleranceTable, 2, 0, 1, 1);

    retranslateUi(form);
    // The form gets at least 254 by 166, or more where the minimum hint of its fixed-size children
    // needs it.
    form->resize(QSize(254, 166).expandedTo(form->minimumSizeHint()));
}

void Ui_CSHToleranceTableViewer::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QCoreApplication::translate("CSHToleranceTableViewer", "CSHToleranceTableViewer"));
}
