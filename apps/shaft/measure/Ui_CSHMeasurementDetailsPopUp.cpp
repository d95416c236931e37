/*
 * Builds the measurement details popup in code. The form is a fixed 355 by 252. A panel's vertical
 * layout stacks seven labels with no spacing or margins, and a title, the progress widget and
 * three more labels sit at absolute positions. setupUi must run before any pointer member is used,
 * since they all start as null. It ends with retranslateUi, which only sets the window title, so
 * every label stays empty until the owning screen fills it. Every widget is parented to the form
 * or the panel, so Qt deletes them together with the form.
 */
#include "apps/shaft/measure/Ui_CSHMeasurementDetailsPopUp.h"

#include "frame/widgets/CJXMeasurementProgressWidget.h"

#include <QLabel>
#include <QRect>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

void Ui_CSHMeasurementDetailsPopUp::setupUi(QWidget* form)
{
    // A name the caller already gave the form is kept; only an unnamed form gets the class name.
    if (form->objectName().isEmpty())
        form->setObjectName(QString::fromLatin1("CSHMeasurementDetailsPopUp"));
    form->resize(355, 252);

    m_pLabelPanel = new QWidget(form);
    m_pLabelPanel->setObjectName(QString::fromLatin1("m_pLabelPanel"));
    m_pLabelPanel->setGeometry(QRect(90, 40, 251, 194));
    vboxLayout = new QVBoxLayout(m_pLabelPanel);
    vboxLayout->setSpacing(0);
    vboxLayout->setContentsMargins(0, 0, 0, 0);
    vboxLayout->setObjectName(QString::fromLatin1("vboxLayout"));
    // Creates one label in the panel, names it and appends it to the layout, so the order of the
    // calls below is the top-to-bottom order of the lines.
    const auto line = [this](const char* name) {
        auto* label = new QLabel(m_pLabelPanel);
        label->setObjectName(QString::fromLatin1(name));
        vboxLayout->addWidget(label);
        return label;
    };
    m_pLName = line("m_pLName");
    m_pLDateTime = line("m_pLDateTime");
    m_pLRange = line("m_pLRange");
    m_pLPoints = line("m_pLPoints");
    m_pLWideroam = line("m_pLWideroam");
    m_pLWideroamX = line("m_pLWideroamX");
    m_pLWideroamY = line("m_pLWideroamY");

    // These widgets are outside the panel's layout, so their rectangles are absolute in the form:
    // the title sits above the panel, and the serial number, dial and sensor labels form a column
    // left of it.
    m_pLTitle = new QLabel(form);
    m_pLTitle->setObjectName(QString::fromLatin1("m_pLTitle"));
    m_pLTitle->setGeometry(QRect(90, 10, 121, 20));
    m_pMeasurementProgress = new CJXMeasurementProgressWidget(form);
    m_pMeasurementProgress->setObjectName(QString::fromLatin1("m_pMeasurementProgress"));
    m_pMeasurementProgress->setGeometry(QRect(20, 110, 54, 41));
    m_pLSerialNumber = new QLabel(form);
    m_pLSerialNumber->setObjectName(QString::fromLatin1("m_pLSerialNumber"));
    m_pLSerialNumber->setGeometry(QRect(10, 70, 71, 28));
    m_pLSensorType = new QLabel(form);
    m_pLSensorType->setObjectName(QString::fromLatin1("m_pLSensorType"));
    m_pLSensorType->setGeometry(QRect(10, 190, 71, 28));
    m_pLSDValue = new QLabel(form);
    m_pLSDValue->setObjectName(QString::fromLatin1("m_pLSDValue"));
    m_pLSDValue->setGeometry(QRect(10, 210, 71, 28));

    retranslateUi(form);
}

void Ui_CSHMeasurementDetailsPopUp::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QString::fromLatin1("Form"));
}
