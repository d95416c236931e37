/*
 * Builds and styles the XY value panel. setupUi lays out a column of eight name labels beside a
 * grid of values and units, Init then gives every label a fixed size and font, and the screen
 * fills in the texts. Row r of the names column and row r of the grid hold the same quantity, in
 * the order X, Y, angle, temperature, serial number, calibration date, software version,
 * averaging. Bit r of the mask given to SetVisibilityMask shows or hides that row. ResetContent
 * empties only the values, so names and units remain between readings.
 */
#include "devscreens/CMSXYViewControl.h"

#include "frame/widgets/CDSDisplayScheme.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSize>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Creates an unstyled label parented to the panel and gives it its member's name as object name;
// size and font come later from Init through XyControlStyle.
QLabel* XyControlLabel(QWidget* parent, const char* name)
{
    QLabel* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Every value starts where the serial number and the firmware start, the
// numbers too: one column of values beside the names.
const Qt::Alignment kXyControlValueAlignment = Qt::AlignLeft | Qt::AlignVCenter;

// Names, values and units of a row share one height, so that a value stands
// beside its name in whichever rows are shown.
const int XY_CONTROL_ROW_HEIGHT = 22;

// Width and height are both fixed, so the layouts cannot stretch a label. With no indent a text
// starts at the label's left edge, which keeps names and values in straight columns.
void XyControlStyle(QLabel* label, int width, int font)
{
    label->setFixedSize(width, XY_CONTROL_ROW_HEIGHT);
    label->setIndent(0);
    label->setFont(CDSDisplayScheme::GetFont(font));
}

} // namespace

// Names are added in row order, but grid labels are created in scattered order. Only the row and
// column arguments of addWidget decide where a grid label lands, so a new row needs the same row
// index in the names column and in the grid.
void Ui_CMSXYViewControl::setupUi(QWidget* CMSXYViewControl)
{
    if (CMSXYViewControl->objectName().isEmpty())
        CMSXYViewControl->setObjectName(QStringLiteral("CMSXYViewControl"));
    CMSXYViewControl->resize(317, 206);
    // Zero spacing and margins keep the names column and the grid touching, so the fixed label
    // widths from Init alone set the column positions.
    hboxLayout = new QHBoxLayout(CMSXYViewControl);
    hboxLayout->setSpacing(0);
    hboxLayout->setContentsMargins(0, 0, 0, 0);
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    vboxLayout = new QVBoxLayout();
    vboxLayout->setSpacing(0);
    vboxLayout->setContentsMargins(0, 0, 0, 0);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    m_pLXPositionName = XyControlLabel(CMSXYViewControl, "m_pLXPositionName");
    vboxLayout->addWidget(m_pLXPositionName);
    m_pLYPositionName = XyControlLabel(CMSXYViewControl, "m_pLYPositionName");
    vboxLayout->addWidget(m_pLYPositionName);
    m_pLAngleName = XyControlLabel(CMSXYViewControl, "m_pLAngleName");
    vboxLayout->addWidget(m_pLAngleName);
    m_pLTemperatureName = XyControlLabel(CMSXYViewControl, "m_pLTemperatureName");
    vboxLayout->addWidget(m_pLTemperatureName);
    m_pLSerialNumberName = XyControlLabel(CMSXYViewControl, "m_pLSerialNumberName");
    vboxLayout->addWidget(m_pLSerialNumberName);
    m_pLCalibrationDateName = XyControlLabel(CMSXYViewControl, "m_pLCalibrationDateName");
    vboxLayout->addWidget(m_pLCalibrationDateName);
    m_pLSoftwareVersionName = XyControlLabel(CMSXYViewControl, "m_pLSoftwareVersionName");
    vboxLayout->addWidget(m_pLSoftwareVersionName);
    m_pLAveragingName = XyControlLabel(CMSXYViewControl, "m_pLAveragingName");
    vboxLayout->addWidget(m_pLAveragingName);
    // A fixed-width spacer closes the names column below the averaging name.
    spacerItem = new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
    vboxLayout->addItem(spacerItem);
    hboxLayout->addLayout(vboxLayout);

    gridLayout = new QGridLayout();
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_pLYPositionValue = XyControlLabel(CMSXYViewControl, "m_pLYPositionValue");
    m_pLYPositionValue->setAlignment(kXyControlValueAlignment);
    // Position, angle and temperature values span columns 0 and 1 and leave column 2 to their
    // unit. The serial number, date, version and averaging values span all three columns because
    // those rows have no unit label.
    gridLayout->addWidget(m_pLYPositionValue, 1, 0, 1, 2);
    m_pLAveragingValue = XyControlLabel(CMSXYViewControl, "m_pLAveragingValue");
    gridLayout->addWidget(m_pLAveragingValue, 7, 0, 1, 3);
    m_pLSoftwareVersionValue = XyControlLabel(CMSXYViewControl, "m_pLSoftwareVersionValue");
    gridLayout->addWidget(m_pLSoftwareVersionValue, 6, 0, 1, 3);
    m_pLXPositionUnit = XyControlLabel(CMSXYViewControl, "m_pLXPositionUnit");
    gridLayout->addWidget(m_pLXPositionUnit, 0, 2, 1, 1);
    m_pLCalibrationDateValue = XyControlLabel(CMSXYViewControl, "m_pLCalibrationDateValue");
    gridLayout->addWidget(m_pLCalibrationDateValue, 5, 0, 1, 3);
    m_pLYPositionUnit = XyControlLabel(CMSXYViewControl, "m_pLYPositionUnit");
    gridLayout->addWidget(m_pLYPositionUnit, 1, 2, 1, 1);
    m_pLTemperatureUnit = XyControlLabel(CMSXYViewControl, "m_pLTemperatureUnit");
    gridLayout->addWidget(m_pLTemperatureUnit, 3, 2, 1, 1);
    m_pLXPositionValue = XyControlLabel(CMSXYViewControl, "m_pLXPositionValue");
    m_pLXPositionValue->setAlignment(kXyControlValueAlignment);
    gridLayout->addWidget(m_pLXPositionValue, 0, 0, 1, 2);
    m_pLSerialNumberValue = XyControlLabel(CMSXYViewControl, "m_pLSerialNumberValue");
    gridLayout->addWidget(m_pLSerialNumberValue, 4, 0, 1, 3);
    m_pLAngleUnit = XyControlLabel(CMSXYViewControl, "m_pLAngleUnit");
    gridLayout->addWidget(m_pLAngleUnit, 2, 2, 1, 1);
    m_pLAngleValue = XyControlLabel(CMSXYViewControl, "m_pLAngleValue");
    m_pLAngleValue->setAlignment(kXyControlValueAlignment);
    gridLayout->addWidget(m_pLAngleValue, 2, 0, 1, 2);
    m_pLTemperatureValue = XyControlLabel(CMSXYViewControl, "m_pLTemperatureValue");
    m_pLTemperatureValue->setAlignment(kXyControlValueAlignment);
    gridLayout->addWidget(m_pLTemperatureValue, 3, 0, 1, 2);
    // The rows stay at the top, level with the names; the rest stays empty.
    gridLayout->setVerticalSpacing(0);
    // Row 8 takes all the spare height, so rows 0 to 7 keep their fixed height at the top of the
    // grid.
    gridLayout->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Expanding), 8, 0, 1, 3);
    hboxLayout->addLayout(gridLayout);

    retranslateUi(CMSXYViewControl);
    // The form keeps at least 317 by 206, but grows if the layouts' minimum size hint is larger.
    CMSXYViewControl->resize(QSize(317, 206).expandedTo(CMSXYViewControl->minimumSizeHint()));
}

void Ui_CMSXYViewControl::retranslateUi(QWidget* CMSXYViewControl)
{
    // Only the window title is translated here; the form sets no row texts, so the names stay
    // empty until the screen fills them.
    CMSXYViewControl->setWindowTitle(QCoreApplication::translate("CMSXYViewControl", "Form"));
}

CMSXYViewControl::CMSXYViewControl(QWidget* parent, Qt::WindowFlags flags)
    : CJXWidget(parent, flags)
{
    // All widget building happens in Init, so the panel is complete when the constructor returns.
    Init();
}

CMSXYViewControl::~CMSXYViewControl() = default;

void CMSXYViewControl::Init()
{
    // setupUi must run first: the loops below style the labels it creates, and those members are
    // null until then.
    setupUi(this);
    const int valueFont = 265;
    const int nameFont = 9;
    // Widths by kind: 60 for values that share their row with a unit, 110 for values without a
    // unit, 55 for names and 50 for units.
    for (QLabel* label : { m_pLXPositionValue, m_pLYPositionValue, m_pLAngleValue, m_pLTemperatureValue })
        XyControlStyle(label, 60, valueFont);
    for (QLabel* label :
        { m_pLSerialNumberValue, m_pLCalibrationDateValue, m_pLSoftwareVersionValue, m_pLAveragingValue })
        XyControlStyle(label, 110, valueFont);
    for (QLabel* label : { m_pLXPositionName, m_pLYPositionName, m_pLAngleName, m_pLTemperatureName,
             m_pLSerialNumberName, m_pLCalibrationDateName, m_pLSoftwareVersionName, m_pLAveragingName })
        XyControlStyle(label, 55, nameFont);
    for (QLabel* label : { m_pLXPositionUnit, m_pLYPositionUnit, m_pLAngleUnit, m_pLTemperatureUnit })
        XyControlStyle(label, 50, nameFont);
}

void CMSXYViewControl::ResetContent()
{
    // No placeholder is written; every value simply becomes an empty string.
    for (QLabel* label : { m_pLXPositionValue, m_pLYPositionValue, m_pLAngleValue, m_pLTemperatureValue,
             m_pLSerialNumberValue, m_pLCalibrationDateValue, m_pLSoftwareVersionValue, m_pLAveragingValue })
        label->setText(QString());
}

void CMSXYViewControl::SetVisibilityMask(unsigned long mask)
{
    QLabel* const values[] = { m_pLXPositionValue, m_pLYPositionValue, m_pLAngleValue, m_pLTemperatureValue,
        m_pLSerialNumberValue, m_pLCalibrationDateValue, m_pLSoftwareVersionValue, m_pLAveragingValue };
    QLabel* const names[] = { m_pLXPositionName, m_pLYPositionName, m_pLAngleName, m_pLTemperatureName,
        m_pLSerialNumberName, m_pLCalibrationDateName, m_pLSoftwareVersionName, m_pLAveragingName };
    QLabel* const units[] = { m_pLXPositionUnit, m_pLYPositionUnit, m_pLAngleUnit, m_pLTemperatureUnit };
    // Bit r of the mask maps to array index r, which matches the ROW_ enum. For example, 0x13 sets
    // bits 0, 1 and 4 and shows the X, Y and serial number rows. Only the low eight bits are read.
    for (int row = 0; row < 8; ++row)
        values[row]->setVisible((mask >> row) & 1UL);
    for (int row = 0; row < 8; ++row)
        names[row]->setVisible((mask >> row) & 1UL);
    // Only the first four rows have unit labels, so bits 4 to 7 affect names and values alone.
    for (int row = 0; row < 4; ++row)
        units[row]->setVisible((mask >> row) & 1UL);
}

// Paints nothing; the child labels draw the whole panel.
void CMSXYViewControl::PaintWidget(QPainter&, const QRect&) { }
