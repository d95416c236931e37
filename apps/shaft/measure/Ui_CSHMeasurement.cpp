/*
 * Builds the measurement form in code. A grid holds the laser status widget at the top left, the
 * laser position view below it, and the measurement progress widget on the right, spanning both
 * rows. The form then gets its title, and its slots are wired by object name.
 */
#include "apps/shaft/measure/Ui_CSHMeasurement.h"

#include "frame/widgets/CJXLaserPositionWidget.h"
#include "frame/widgets/CJXLaserStatusWidget.h"
#include "frame/widgets/CJXMeasurementProgressWidget.h"

#include <QApplication>
#include <QGridLayout>
#include <QMetaObject>
#include <QSize>
#include <QSizePolicy>
#include <QWidget>

void Ui_CSHMeasurement::setupUi(QWidget* form)
{
    // An existing object name is kept.
    if (form->objectName().isEmpty())
        form->setObjectName(QString::fromLatin1("CSHMeasurement"));
    form->resize(193, 255);
    gridLayout = new QGridLayout(form);
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(9, 9, 9, 9);
    gridLayout->setObjectName(QString::fromLatin1("gridLayout"));

    m_pLaserStatus = new CJXLaserStatusWidget(form);
    m_pLaserStatus->setObjectName(QString::fromLatin1("m_pLaserStatus"));
    gridLayout->addWidget(m_pLaserStatus, 0, 0, 1, 1);

    m_pLaserPosition = new CJXLaserPositionWidget(form);
    m_pLaserPosition->setObjectName(QString::fromLatin1("m_pLaserPosition"));
    QSizePolicy policy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    // Keeps the position view's own height-for-width preference.
    policy.setHeightForWidth(m_pLaserPosition->sizePolicy().hasHeightForWidth());
    m_pLaserPosition->setSizePolicy(policy);
    m_pLaserPosition->setMinimumSize(QSize(90, 90));
    // A 90 x 90 minimum with vertical expansion lets the view take the spare height of row 1.
    gridLayout->addWidget(m_pLaserPosition, 1, 0, 1, 1);

    m_pMeasurementStatus = new CJXMeasurementProgressWidget(form);
    m_pMeasurementStatus->setObjectName(QString::fromLatin1("m_pMeasurementStatus"));
    gridLayout->addWidget(m_pMeasurementStatus, 0, 1, 2, 1);

    retranslateUi(form);
    // After the widgets are added, the form grows to at least its minimum size hint.
    const QSize size = form->size().expandedTo(form->minimumSizeHint());
    form->resize(size);
    // Connects the form's slots named on_<object>_<signal> to matching child signals.
    QMetaObject::connectSlotsByName(form);
}

void Ui_CSHMeasurement::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QApplication::translate("CSHMeasurement", "MyWindow", nullptr));
}
