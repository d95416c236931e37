#pragma once

#include "frame/widgets/CJXLaserPositionWidget.h"
#include "frame/widgets/CJXLaserStatusWidget.h"

#include <QLabel>
#include <QSize>
#include <QSizePolicy>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

// The laser column of a levelling program's measurement form, as the form
// compiler lays it out in `form.vboxLayout1`: the laser status, the spot on
// the detector and the manual-entry picture, one above the other. The
// programs size the spot view their own way: its horizontal policy and its
// stretch in the column.
template <class Form>
void CLVSetUpLaserColumn(Form& form, QWidget* screen, QSizePolicy::Policy positionWidth, int positionStretch)
{
    form.vboxLayout1 = new QVBoxLayout();
    form.vboxLayout1->setSpacing(0);
    form.vboxLayout1->setContentsMargins(0, 0, 0, 0);
    form.vboxLayout1->setObjectName(QStringLiteral("vboxLayout1"));
    form.m_pLaserStatus = new CJXLaserStatusWidget(screen);
    form.m_pLaserStatus->setObjectName(QStringLiteral("m_pLaserStatus"));
    form.vboxLayout1->addWidget(form.m_pLaserStatus);
    form.m_pLaserPosition = new CJXLaserPositionWidget(screen);
    form.m_pLaserPosition->setObjectName(QStringLiteral("m_pLaserPosition"));
    QSizePolicy positionPolicy(positionWidth, QSizePolicy::Expanding);
    positionPolicy.setHeightForWidth(form.m_pLaserPosition->sizePolicy().hasHeightForWidth());
    form.m_pLaserPosition->setSizePolicy(positionPolicy);
    form.m_pLaserPosition->setMinimumSize(QSize(90, 0));
    form.vboxLayout1->addWidget(form.m_pLaserPosition, positionStretch);
    form.m_pManualPixmap = new QLabel(screen);
    form.m_pManualPixmap->setObjectName(QStringLiteral("m_pManualPixmap"));
    form.m_pManualPixmap->setEnabled(true);
    form.vboxLayout1->addWidget(form.m_pManualPixmap);
}
