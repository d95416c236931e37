/*
 * Builds the flange details popup from layouts: a horizontal row holds the flange picture on the
 * left and, on the right, a column made of the up arrow, the bolt list and the down arrow.
 * Expanding spacers above and below that column hold the three widgets in its vertical middle,
 * however tall the 230 by 185 form grows. retranslateUi then sets placeholder texts on the three
 * labels, so setupUi must have run before it.
 */
#include "apps/shaft/results/Ui_CSHFlangeDetailsPopup.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMetaObject>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

void Ui_CSHFlangeDetailsPopup::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QString::fromLatin1("Form"));
    form->resize(230, 185);
    // Passing form makes this the form's top layout; zero margins let the picture and the list
    // reach the form's edges.
    hboxLayout = new QHBoxLayout(form);
    hboxLayout->setSpacing(2);
    hboxLayout->setContentsMargins(0, 0, 0, 0);
    hboxLayout->setObjectName(QString::fromLatin1("hboxLayout"));
    m_pLFlange = new QLabel(form);
    m_pLFlange->setObjectName(QString::fromLatin1("m_pLFlange"));
    hboxLayout->addWidget(m_pLFlange);
    // Created without a parent; the addLayout call further down hands it to hboxLayout, which then
    // owns it.
    vboxLayout = new QVBoxLayout();
    vboxLayout->setSpacing(1);
    vboxLayout->setContentsMargins(0, 0, 0, 0);
    vboxLayout->setObjectName(QString::fromLatin1("vboxLayout"));
    // Equal expanding spacers at both ends of the column keep the arrow, list and arrow group
    // centred vertically.
    spacerItem = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    vboxLayout->addItem(spacerItem);
    m_pLArrowUp = new QLabel(form);
    m_pLArrowUp->setObjectName(QString::fromLatin1("m_pLArrowUp"));
    // Both arrows are centred so they line up over the middle of the list below and above them.
    m_pLArrowUp->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    vboxLayout->addWidget(m_pLArrowUp);
    m_pLWBoltList = new QListWidget(form);
    m_pLWBoltList->setObjectName(QString::fromLatin1("m_pLWBoltList"));
    // Without a frame or scroll bars the list shows only its items; the arrow labels sit where
    // scroll bars would.
    m_pLWBoltList->setFrameShape(QFrame::NoFrame);
    m_pLWBoltList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pLWBoltList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vboxLayout->addWidget(m_pLWBoltList);
    m_pLArrowDown = new QLabel(form);
    m_pLArrowDown->setObjectName(QString::fromLatin1("m_pLArrowDown"));
    m_pLArrowDown->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    vboxLayout->addWidget(m_pLArrowDown);
    spacerItem1 = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    vboxLayout->addItem(spacerItem1);
    hboxLayout->addLayout(vboxLayout);
    retranslateUi(form);
    QMetaObject::connectSlotsByName(form);
}

void Ui_CSHFlangeDetailsPopup::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QApplication::translate("CSHFlangeDetailsPopup", "Form", nullptr));
    m_pLFlange->setText(QApplication::translate("CSHFlangeDetailsPopup", "(flange image)", nullptr));
    m_pLArrowUp->setText(QApplication::translate("CSHFlangeDetailsPopup", "(^)", nullptr));
    m_pLArrowDown->setText(QApplication::translate("CSHFlangeDetailsPopup", "(v)", nullptr));
}
