/*
 * Builds the report screens' form, a one-column grid with the selection table between two
 * expanding spacers, and asks the printer service whether output goes to PDF.
 */
#include "apps/level/report/CLVReport.h"

#include "apps/level/app/CLVTableForm.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QGridLayout>
#include <QMetaObject>
#include <QSize>
#include <QSizePolicy>
#include <QSpacerItem>

void CLVReportForm::SetupForm(CJXWindow* screen, const char* name)
{
    if (screen->objectName().isEmpty())
        screen->setObjectName(QString::fromLatin1(name));
    screen->resize(490, 458);
    gridLayout = new QGridLayout(screen);
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(9, 9, 9, 9);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    spacerItem = new QSpacerItem(472, 31, QSizePolicy::Minimum, QSizePolicy::Expanding);
    gridLayout->addItem(spacerItem, 0, 0, 1, 1);
    m_pTableWidget = new CJXSelectionTable(screen);
    m_pTableWidget->setObjectName(QStringLiteral("m_pTableWidget"));
    CLVStyleFormTable(m_pTableWidget);
    m_pTableWidget->setRowCount(1);
    m_pTableWidget->setColumnCount(1);
    gridLayout->addWidget(m_pTableWidget, 1, 0, 1, 1);
    spacerItem1 = new QSpacerItem(472, 51, QSizePolicy::Minimum, QSizePolicy::Expanding);
    gridLayout->addItem(spacerItem1, 2, 0, 1, 1);
    RetranslateForm(screen, name);
    // Resizes again once the texts are set: a minimum size hint of 500 by 400 gives 500 by 458.
    screen->resize(QSize(490, 458).expandedTo(screen->minimumSizeHint()));
    // Connects any on_objectName_signal slots of the screen to its named children, which is why
    // the table gets its object name.
    QMetaObject::connectSlotsByName(screen);
}

void CLVReportForm::RetranslateForm(CJXWindow* screen, const char* name)
{
    // The caller's name is the translation context, so each screen finds its own title.
    screen->setWindowTitle(QCoreApplication::translate(name, "MyWindow"));
}

bool CLVReportPrinter::PdfOn()
{
    CJXHardwarePrinter* service = Service();
    return service && service->m_bPdfOutput;
}
