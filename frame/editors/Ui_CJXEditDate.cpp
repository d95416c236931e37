/*
 * Builds the date editor's form on a one-column outer grid: the month name in row 0, the calendar
 * table in row 2, and a row of date fields in row 4. Expanding spacers in rows 1 and 3 take up any
 * extra height. The field row is a nested grid that holds the day, a label, the month, a label and
 * the year between two expanding spacers. retranslateUi writes the texts and can only run after
 * setupUi, because it uses the labels created there.
 */
#include "frame/editors/Ui_CJXEditDate.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QString>
#include <QTableWidget>
#include <QWidget>

void Ui_CJXEditDate::setupUi(QWidget* CJXEditDate)
{
    // An existing object name is kept. Only an unnamed widget is given the form's name.
    if (CJXEditDate->objectName().isEmpty())
        CJXEditDate->setObjectName(QString::fromUtf8("CJXEditDate"));
    CJXEditDate->resize(240, 190);
    gridLayout = new QGridLayout(CJXEditDate);
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(9, 9, 9, 9);
    gridLayout->setObjectName(QString::fromUtf8("gridLayout"));
    // Minimum width, expanding height: the extra vertical space is split between rows 1 and 3.
    spacerItem = new QSpacerItem(20, 5, QSizePolicy::Minimum, QSizePolicy::Expanding);
    gridLayout->addItem(spacerItem, 1, 0, 1, 1);
    spacerItem1 = new QSpacerItem(20, 5, QSizePolicy::Minimum, QSizePolicy::Expanding);
    gridLayout->addItem(spacerItem1, 3, 0, 1, 1);

    gridLayout1 = new QGridLayout();
    // Zero spacing and margins make the fields and labels sit right next to each other.
    gridLayout1->setSpacing(0);
    gridLayout1->setContentsMargins(0, 0, 0, 0);
    gridLayout1->setObjectName(QString::fromUtf8("gridLayout1"));
    // Columns 0 and 6 both expand, which centres the fields horizontally. The day is in column 1,
    // the month in 3 and the year in 5, with the labels in columns 2 and 4.
    spacerItem2 = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    gridLayout1->addItem(spacerItem2, 0, 6, 1, 1);
    m_pCommaLabel_2 = new QLabel(CJXEditDate);
    m_pCommaLabel_2->setObjectName(QString::fromUtf8("m_pCommaLabel_2"));
    gridLayout1->addWidget(m_pCommaLabel_2, 0, 4, 1, 1);
    m_pCommaLabel = new QLabel(CJXEditDate);
    m_pCommaLabel->setObjectName(QString::fromUtf8("m_pCommaLabel"));
    gridLayout1->addWidget(m_pCommaLabel, 0, 2, 1, 1);
    m_pSpinMonth = new QLineEdit(CJXEditDate);
    m_pSpinMonth->setObjectName(QString::fromUtf8("m_pSpinMonth"));
    m_pSpinMonth->setFrame(false);
    gridLayout1->addWidget(m_pSpinMonth, 0, 3, 1, 1);
    spacerItem3 = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    gridLayout1->addItem(spacerItem3, 0, 0, 1, 1);
    m_pSpinYear = new QLineEdit(CJXEditDate);
    m_pSpinYear->setObjectName(QString::fromUtf8("m_pSpinYear"));
    m_pSpinYear->setFrame(false);
    gridLayout1->addWidget(m_pSpinYear, 0, 5, 1, 1);
    m_pSpinDay = new QLineEdit(CJXEditDate);
    m_pSpinDay->setObjectName(QString::fromUtf8("m_pSpinDay"));
    m_pSpinDay->setFrame(false);
    gridLayout1->addWidget(m_pSpinDay, 0, 1, 1, 1);
    gridLayout->addLayout(gridLayout1, 4, 0, 1, 1);

    m_pMonthName = new QLabel(CJXEditDate);
    m_pMonthName->setObjectName(QString::fromUtf8("m_pMonthName"));
    gridLayout->addWidget(m_pMonthName, 0, 0, 1, 1);
    // With no frame, grid, scroll bars or auto-scroll, the table shows only its cells, and moving
    // the current cell does not scroll it.
    m_pCalendar = new QTableWidget(CJXEditDate);
    m_pCalendar->setObjectName(QString::fromUtf8("m_pCalendar"));
    m_pCalendar->setFrameShape(QFrame::NoFrame);
    m_pCalendar->setLineWidth(0);
    m_pCalendar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pCalendar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pCalendar->setAutoScroll(false);
    m_pCalendar->setShowGrid(false);
    gridLayout->addWidget(m_pCalendar, 2, 0, 1, 1);

    retranslateUi(CJXEditDate);
    // Connects slots named on_<objectName>_<signal> on the widget, so the object names set above
    // must stay as they are.
    QMetaObject::connectSlotsByName(CJXEditDate);
}

void Ui_CJXEditDate::retranslateUi(QWidget* CJXEditDate)
{
    CJXEditDate->setWindowTitle(QString::fromUtf8("Form"));
    // All three labels get "TextLabel" placeholders.
    m_pCommaLabel_2->setText(QString::fromUtf8("TextLabel"));
    m_pCommaLabel->setText(QString::fromUtf8("TextLabel"));
    m_pMonthName->setText(QString::fromUtf8("TextLabel"));
}
