/*
 * Creates the time editor's four labels directly on the widget, with absolute geometry on one row
 * at y 108, 32 pixels high: the hour at x 31, the colon at 65, the minutes at 75 and AM/PM at 93.
 * There is no layout, so nothing repositions them when the widget's 142×162 size changes.
 */
#include "frame/editors/Ui_FJXEditTime.h"

#include <QLabel>
#include <QMetaObject>
#include <QRect>
#include <QString>
#include <QWidget>

void Ui_FJXEditTime::setupUi(QWidget* FJXEditTime)
{
    if (FJXEditTime->objectName().isEmpty())
        FJXEditTime->setObjectName(QString::fromUtf8("FJXEditTime"));
    FJXEditTime->resize(142, 162);
    m_pCommaLabel = new QLabel(FJXEditTime);
    m_pCommaLabel->setObjectName(QString::fromUtf8("m_pCommaLabel"));
    m_pCommaLabel->setGeometry(QRect(65, 108, 11, 32));
    m_pSpinMinutes = new QLabel(FJXEditTime);
    m_pSpinMinutes->setObjectName(QString::fromUtf8("m_pSpinMinutes"));
    m_pSpinMinutes->setGeometry(QRect(75, 108, 35, 32));
    m_pSpinAMPM = new QLabel(FJXEditTime);
    m_pSpinAMPM->setObjectName(QString::fromUtf8("m_pSpinAMPM"));
    m_pSpinAMPM->setGeometry(QRect(93, 108, 35, 32));
    m_pSpinHour = new QLabel(FJXEditTime);
    m_pSpinHour->setObjectName(QString::fromUtf8("m_pSpinHour"));
    m_pSpinHour->setGeometry(QRect(31, 108, 35, 32));
    retranslateUi(FJXEditTime);
    QMetaObject::connectSlotsByName(FJXEditTime);
}

void Ui_FJXEditTime::retranslateUi(QWidget* FJXEditTime)
{
    // Only the colon and the "am" indicator get text; the hour and minutes labels start empty.
    FJXEditTime->setWindowTitle(QString::fromUtf8("Form"));
    m_pCommaLabel->setText(QString::fromUtf8(":"));
    m_pSpinAMPM->setText(QString::fromUtf8("am"));
}
