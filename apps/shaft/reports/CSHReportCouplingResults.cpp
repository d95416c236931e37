#include "apps/shaft/reports/CSHReportCouplingResults.h"

#include "apps/shaft/reports/CSHReportCouplingDescription.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "basemodel/CBBaseMeasurement.h"
#include "basemodel/SCouplingResult.h"
#include "common/CJXKorvathenSensor.h"
#include "common/CJXSingleton.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "reports/CPSPainter.h"
#include "shaftmodel/measurements/CBSensorBaseMeasurement.h"
#include "shaftmodel/measurements/CBTolerance.h"
#include "shaftmodel/measurements/CBToleranceMaxValue.h"
#include "shaftmodel/train/CBBaseCoupling.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBTrain.h"
#include "translate/CITranslator.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QString>
#include <QStringList>

namespace {

// Modes 1 to 5 map to their translated texts. Any other mode gives an empty string, which leaves
// the method empty in the header.
QString ResultsModeText(int mode)
{
    switch (mode) {
    case 1:
        return CITranslator::Str(1413);
    case 2:
        return CITranslator::Str(1414);
    case 3:
        return CITranslator::Str(1415);
    case 4:
        return CITranslator::Str(1416);
    case 5:
        return CITranslator::Str(1417);
    default:
        return QString();
    }
}

// What took a measurement: the method for readings typed in, else the sensor.
int ResultsDeviceText(const CBBaseMeasurement& measurement)
{
    const int type = int(measurement.GetMeasurementType());
    if (type == CBBaseMeasurement::MEASUREMENT_TYPE_DIAL_GAUGE)
        return 1417;
    if (type == CBBaseMeasurement::MEASUREMENT_TYPE_MANUAL)
        return 1418;
    // qobject_cast gives null for measurements that are not sensor measurements, and those take
    // the default id.
    const auto* sensor = qobject_cast<const CBSensorBaseMeasurement*>(&measurement);
    if (sensor
        && (type == CBBaseMeasurement::MEASUREMENT_TYPE_MOVE || type == CBBaseMeasurement::MEASUREMENT_TYPE_BRIXEL)) {
        if (sensor->GetSensorType() == CJXKorvathenSensor::SENSOR_TYPE_GYRENTA_VESK)
            return 3558;
        if (sensor->GetSensorType() == CJXKorvathenSensor::SENSOR_TYPE_GYRENTA)
            return 3251;
    }
    return 3252;
}

} // namespace

CSHReportCouplingResults::CSHReportCouplingResults(CBCoupling* coupling, CRElement* parent)
    : CRSectionTabular(QFont(), QColor(), 0, parent, 10, 10)
    , m_pCoupling(coupling)
{
}

CSHReportCouplingResults::~CSHReportCouplingResults() = default;

void CSHReportCouplingResults::GetTableLayout(long& columns, long& headerRows, long& footerRows,
    long& contentRows, long& rowHeight)
{
    contentRows = 0;
    // With no results, or no measurements, the table has headers only. With tolerances enabled,
    // the two extra rows 6 and 7 carry the evaluation pictures.
    if (m_pCoupling && m_pCoupling->AreResultsAvailable() && m_pCoupling->GetNumberOfMeasurements() > 0)
        contentRows = m_pCoupling->IsToleranceEnabled() ? 8 : 6;
    columns = 4;
    headerRows = 2;
    footerRows = 0;
    rowHeight = 16;
}

void CSHReportCouplingResults::InitializeColumns()
{
    SetColumnProperties(0, 190, 1);
    SetColumnProperties(1, 470, 1);
    SetColumnProperties(2, 150, 2);
    SetColumnProperties(3, 110, 1);
}

// Invalid results, and disabled tolerances or an undefined speed, each have one fixed picture.
// Otherwise the tolerance level selects one of three pictures (0, 2 or any other level), from a
// set chosen by tolerance kind, by whether separate vertical and horizontal limits are on, and by
// direction.
long CSHReportCouplingResults::GetEvaluationPictureId(int direction, bool invalid) const
{
    if (invalid)
        return 0x80050b5;
    if (!m_pCoupling->IsToleranceEnabled() || !m_pCoupling->GetRPM().IsDefined())
        return 0x800406b;
    const int level = m_pCoupling->IsInTolerances(EDirection(direction), RESULT_MEASURED_TO_TARGET);
    CBTolerance* tolerance = m_pCoupling->GetTolerance();
    const auto* maxValue = qobject_cast<CBToleranceMaxValue*>(tolerance);
    // Only a max-value tolerance of type 1 reaches the separate-limit sets; any other tolerance
    // uses the general set.
    if (!tolerance || tolerance->GetToleranceType() != 1 || !maxValue)
        return level == 0 ? 0x80050b4 : (level == 2 ? 0x80050b5 : 0x80050bf);
    if (!maxValue->IsSeparateVHTolerancesEnabled())
        return level == 0 ? 0x800406c : (level == 2 ? 0x800406e : 0x80050c0);
    // DrawRow passes direction 1 for row 6 and direction 0 for row 7.
    if (direction == 1)
        return level == 0 ? 0x8004072 : (level == 2 ? 0x8004074 : 0x80050c1);
    return level == 0 ? 0x800406f : (level == 2 ? 0x8004071 : 0x80050c2);
}

void CSHReportCouplingResults::DrawRow(CPSPainter& painter, ETableSection part, long row)
{
    // Without a controller instance, the labels use the non-vertical texts.
    const bool vertical = CJXSingleton<CSHTrainController>::CheckInstance()
        && CJXSingleton<CSHTrainController>::GetInstance()->IsVerticalTrain();
    CBTrain* train = m_pCoupling ? m_pCoupling->GetTrain() : nullptr;
    const long position = train ? train->GetPosition(m_pCoupling) : -1;
    if (position < 0)
        return;

    int used = 0;
    long lastUsed = -1;
    // Every kind of device that took a measurement of the average, in order.
    QStringList devices;
    // A null measurement ends the whole draw, so that row stays blank rather than showing partial
    // counts.
    for (long i = 0; i < m_pCoupling->GetNumberOfMeasurements(); ++i) {
        CBBaseMeasurement* measurement = m_pCoupling->GetMeasurementAt(i);
        if (!measurement)
            return;
        if (measurement->GetUsedToAverage()) {
            ++used;
            lastUsed = i;
            const QString device = CITranslator::Str(ResultsDeviceText(*measurement));
            if (!devices.contains(device))
                devices << device;
        }
    }

    QString method;
    bool sensor = false;
    bool invalid = false;
    // Three or more averaged measurements are described only by their count. With one or two, the
    // method comes from the last one averaged: for example, if measurements 0 and 3 are averaged,
    // lastUsed is 3.
    if (used >= 3) {
        method = CITranslator::Str(1420).arg(used, 0, 10, QLatin1Char(' '));
    } else if (used > 0) {
        CBBaseMeasurement* last = m_pCoupling->GetMeasurementAt(lastUsed);
        if (!last)
            return;
        const auto* sensorMeasurement = qobject_cast<CBSensorBaseMeasurement*>(last);
        const int sensorType = sensorMeasurement ? int(sensorMeasurement->GetSensorType()) : 0;
        // The switch uses the raw measurement type numbers, and unknown types leave the method
        // empty.
        switch (int(last->GetMeasurementType())) {
        case 1:
            method = CITranslator::Str(1417);
            break;
        case 2:
            method = CITranslator::Str(1418);
            break;
        case 3:
            method = CITranslator::Str(2785);
            break;
        case 4:
        case 5:
            method = ResultsModeText(last->GetMeasurementMode());
            break;
        case 6:
            // A type 6 measurement is invalid when its mode is 0. For sensor types other than 1
            // and 6, it is also invalid when either sensor distance is undefined. An invalid
            // result shows its own text instead of a mode.
            invalid = last->GetMeasurementMode() == 0;
            sensor = sensorType == 1 || sensorType == 6;
            if (!sensor
                && (!sensorMeasurement || !sensorMeasurement->GetDistanceFromSensorToCoupling().IsDefined()
                    || !sensorMeasurement->GetDistanceFromSensorToLaser().IsDefined()))
                invalid = true;
            method = invalid ? CITranslator::Str(2784) : ResultsModeText(last->GetMeasurementMode());
            break;
        default:
            break;
        }
    }

    const QString firstName = m_pCoupling->GetFirstValueName();
    const QString secondName = m_pCoupling->GetSecondValueName();
    const QString firstUnit = QStringLiteral("[") + m_pCoupling->GetFirstValueUnitName() + QStringLiteral("]");
    const QString secondUnit = QStringLiteral("[") + m_pCoupling->GetSecondValueUnitName() + QStringLiteral("]");

    QString vFirst, vSecond, hFirst, hSecond, ignoredFirst, ignoredSecond;
    double first = 0;
    double second = 0;
    // The measured-to-target strings are kept for display. The plain measured calls only have to
    // succeed, with their text going into the ignored strings. Any failure leaves the row blank.
    if (!m_pCoupling->GetResultInCurrentUnits(DIRECTION_Y, vFirst, vSecond, first, second, RESULT_MEASURED_TO_TARGET)
        || !m_pCoupling->GetResultInCurrentUnits(
            DIRECTION_Y, ignoredFirst, ignoredSecond, first, second, RESULT_MEASURED)
        || !m_pCoupling->GetResultInCurrentUnits(
            DIRECTION_X, hFirst, hSecond, first, second, RESULT_MEASURED_TO_TARGET)
        || !m_pCoupling->GetResultInCurrentUnits(
            DIRECTION_X, ignoredFirst, ignoredSecond, first, second, RESULT_MEASURED))
        return;
    if (invalid) {
        const QString unknown = QStringLiteral("???");
        vFirst = vSecond = hFirst = hSecond = unknown;
    }

    const bool results = m_pCoupling->AreResultsAvailable();
    if (part == TABLE_HEADER) {
        if (row == 0) {
            DrawCell(painter, 0, CSHReportCouplingDescription::GetCouplingLabel(position), false);
            // An invalid method is shown alone, and a valid one is wrapped in a format text.
            // Without results, the cell shows a text carrying the coupling number.
            if (results)
                DrawCell(painter, 1, invalid ? method : CITranslator::Str(1421).arg(method, 0, QLatin1Char(' ')),
                    false);
            else
                DrawCell(painter, 1, CITranslator::Str(2262).arg(position / 2 + 1, 0, 10, QLatin1Char(' ')), false);
        } else if (row == 1 && results) {
            DrawCell(painter, 0, CITranslator::Str(3365), false);
            DrawCell(painter, 1, devices.join(QStringLiteral(", ")), false);
        }
        return;
    }
    // When no measurement was averaged, content rows counted by GetTableLayout stay blank.
    if (part != TABLE_CONTENT || used == 0)
        return;
    // Only short-flex and spacer couplings fill the second-value rows 2 and 5.
    const bool twoValues = m_pCoupling->GetCouplingType() == CBBaseCoupling::CT_SHORT_FLEX
        || m_pCoupling->GetCouplingType() == CBBaseCoupling::CT_SPACER;
    const auto values = [&](const QString& name, const QString& value, const QString& unit) {
        DrawCell(painter, 1, name, false);
        DrawCell(painter, 2, value, false);
        DrawCell(painter, 3, unit, false);
    };
    switch (row) {
    case 0:
        DrawCell(painter, 0, vertical ? CITranslator::Str(2219) : CITranslator::Str(1409), false);
        break;
    case 1:
        values(firstName, vFirst, firstUnit);
        break;
    case 2:
        if (twoValues)
            values(secondName, vSecond, secondUnit);
        break;
    case 3:
        DrawCell(painter, 0, vertical ? CITranslator::Str(2220) : CITranslator::Str(1410), false);
        break;
    case 4:
        values(firstName, hFirst, firstUnit);
        break;
    case 5:
        if (twoValues)
            values(secondName, hSecond, secondUnit);
        break;
    case 6:
    case 7: {
        if (!m_pCoupling->GetTolerance())
            break;
        // Row 6 evaluates direction 1 and row 7 direction 0, each with its own vertical or
        // non-vertical label.
        const int direction = row == 6 ? 1 : 0;
        DrawCell(painter, 1,
            row == 6 ? (vertical ? CITranslator::Str(2409) : CITranslator::Str(2410)) : (vertical ? CITranslator::Str(2411) : CITranslator::Str(2412)), false);
        const QPixmap symbol = CDSDisplayScheme::GetPixmap(GetEvaluationPictureId(direction, invalid))
                                   .scaledToHeight(20, Qt::SmoothTransformation);
        // The symbol, scaled to 20 pixels high, is drawn at x = 120 on a white 150 by 28 picture,
        // which places it at the right edge. Closing the inner scope ends the QPainter before the
        // picture is passed to DrawCell.
        QPixmap picture(150, 28);
        picture.fill(Qt::white);
        {
            QPainter onPicture(&picture);
            onPicture.drawPixmap(120, 3, symbol);
        }
        DrawCell(painter, 2, picture);
        break;
    }
    default:
        break;
    }
}
