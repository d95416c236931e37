/*
 * Fills and runs a full-screen popup with the details of one stored measurement. Exec stores the
 * measurement, clears the flags and runs the modal loop. The first paint then calls PrepareTexts
 * once, which reads a move or Brixel measurement into the labels and the dial and sets
 * m_bTextsPrepared; PaintSkin draws nothing until that flag is set. Keys end the run, except that
 * the digit 7 followed by joystick right shows the standard deviation hint. For any other
 * measurement type, and for a Brixel mode that has no name, PrepareTexts calls CloseNotAvailable,
 * which leaves the loop from a queued call and then says that no details exist.
 */
#include "apps/shaft/measure/CSHMeasurementDetailsPopUp.h"

#include "apps/shaft/train/CSHTrainController.h"
#include "basemodel/CBBaseEllipse.h"
#include "basemodel/CBBaseMeasurement.h"
#include "basemodel/CBBaseValue.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBMath.h"
#include "basemodel/CBValue.h"
#include "basemodel/SCouplingResult.h"
#include "common/CJXKorvathenSensor.h"
#include "common/CJXUnit.h"
#include "frame/app/CJXDateTime.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXSensorApplication.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXMeasurementProgressWidget.h"
#include "shaftmodel/measurements/CBBrixelMeasurement.h"
#include "shaftmodel/measurements/CBMoveMeasurement.h"
#include "shaftmodel/measurements/CBSensorBaseMeasurement.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QColor>
#include <QLabel>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <cmath>

namespace {

// Marks a value as not defined. DetailsDefined rejects it along with NaN and infinities, and the
// stored deviation passes it through without the division by 100.
constexpr double kDetailsUndefined = -999.666;

QString DetailsText(int number)
{
    return CITranslator::Str(number);
}

// The alignment comes in as a plain int of Qt alignment flags and is cast back to Qt::Alignment.
void DetailsLabelFont(QLabel* label, int font, int alignment)
{
    label->setFont(CDSDisplayScheme::GetFont(font));
    label->setAlignment(Qt::Alignment(alignment));
}

bool DetailsDefined(double value)
{
    return std::isfinite(value) && value != kDetailsUndefined;
}

// The standard deviation to show of a measurement; undefined when none.
double DetailsDisplayDeviation(double deviation)
{
    if (!DetailsDefined(deviation))
        return kDetailsUndefined;
    // Mm2Mils takes millimetres, so deviations are held in millimetres and are shown in mils for
    // any distance unit that is not metric.
    if (CBBusinessSettings::GetInstance()->GetCurrentDistanceUnit() != CJXUnit::SYSTEM_METRIC)
        return CJXUnit::Mm2Mils(deviation);
    return deviation;
}

} // namespace

// Takes the parent's full size, or 320 by 240 without a parent, then places the labels and the
// dial at fixed positions. The dial is set to paint empty until PrepareTexts fills it.
CSHMeasurementDetailsPopUp::CSHMeasurementDetailsPopUp(QWidget* parent)
    : CJXPopUp(parent)
{
    setFont(CDSDisplayScheme::GetFont(9));
    setupUi(this);
    if (parent)
        setGeometry(0, 0, parent->width(), parent->height());
    else
        setGeometry(0, 0, 320, 240);
    m_pLabelPanel->setGeometry(150, 52, 159, 160);
    m_pLTitle->setGeometry(50, 28, 218, 30);
    DetailsLabelFont(m_pLTitle, 0x109, 0x104);
    m_pMeasurementProgress->setGeometry(0, 30, 206, 175);
    m_pMeasurementProgress->SetControlPosition(93, 102, 40);
    m_pMeasurementProgress->RepaintEmptyWidget(true);
    m_pLSerialNumber->setGeometry(20, 60, 120, 20);
    DetailsLabelFont(m_pLSerialNumber, 0x109, 0x184);
    m_pLSensorType->setGeometry(20, 49, 120, 20);
    DetailsLabelFont(m_pLSensorType, 0x109, 0x184);
    m_pLSDValue->setGeometry(20, 185, 120, 20);
    DetailsLabelFont(m_pLSDValue, 0x109, 0x184);
}

CSHMeasurementDetailsPopUp::~CSHMeasurementDetailsPopUp() = default;

QSize CSHMeasurementDetailsPopUp::sizeHint() const
{
    return QSize(320, 240);
}

// Clearing both flags lets a reused popup rebuild its texts for the new measurement on its first
// paint and queue a new close if needed. The status text added here is restored in ModalExit.
int CSHMeasurementDetailsPopUp::Exec(CBBaseMeasurement* measurement)
{
    if (!measurement)
        return ShowDetailsNotAvailable();
    m_bTextsPrepared = false;
    m_bClosing = false;
    m_pMeasurement = measurement;
    CJXStatusBarWidget::AddMessage(DetailsText(2376));
    return ModalExec();
}

void CSHMeasurementDetailsPopUp::ModalExit(int a_iResult)
{
    // The keys and CloseNotAvailable both leave through here, so the status message that Exec
    // added is restored once the base has ended the run.
    CJXModalWindow::ModalExit(a_iResult);
    CJXStatusBarWidget::RestoreMessage();
}

int CSHMeasurementDetailsPopUp::ShowDetailsNotAvailable()
{
    return CJXMessageBox::Info(QApplication::activeWindow(), DetailsText(2744), 30, false);
}

void CSHMeasurementDetailsPopUp::CloseNotAvailable()
{
    // The flag keeps repeated paints from queueing more than one close. The QPointer makes the
    // queued call do nothing if the popup is destroyed before the event loop runs it.
    if (m_bClosing)
        return;
    m_bClosing = true;
    const QPointer<CSHMeasurementDetailsPopUp> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        self->ModalExit(0);
        self->ShowDetailsNotAvailable();
    });
}

bool CSHMeasurementDetailsPopUp::OnHardKey(int key)
{
    // Enter, Back and Clear close the popup and consume the key. The menu keys also close it but
    // return false, which leaves the key unhandled here.
    switch (key) {
    case WIDGET_KEY_ENTER:
    case WIDGET_KEY_BACK:
    case WIDGET_KEY_CLEAR:
        ModalExit(0);
        return true;
    case WIDGET_KEY_MENU:
    case WIDGET_KEY_HARD_LONG_MENU:
        ModalExit(0);
        return false;
    default:
        return CJXWidget::OnHardKey(key);
    }
}

bool CSHMeasurementDetailsPopUp::OnJoystick(int key)
{
    // The flag is read and then cleared before the key is checked, so any joystick key disarms the
    // hint. Right directly after 7 shows the hint and keeps the popup open. Left, or right without
    // 7, closes it. All other directions are consumed and do nothing.
    const bool armed = m_bStdDevHintArmed;
    m_bStdDevHintArmed = false;
    if (key == WIDGET_KEY_RIGHT && armed)
        ShowStandardDeviationHint();
    else if (key == WIDGET_KEY_LEFT || key == WIDGET_KEY_RIGHT)
        ModalExit(0);
    return true;
}

bool CSHMeasurementDetailsPopUp::OnJoystickLong(int)
{
    return true;
}

bool CSHMeasurementDetailsPopUp::OnNumericKey(int key)
{
    // Any other digit disarms the hint, so only a 7 pressed directly before joystick right shows
    // it.
    m_bStdDevHintArmed = key == WIDGET_KEY_NUMERIC_SEVEN;
    return true;
}

void CSHMeasurementDetailsPopUp::ShowStandardDeviationHint()
{
    // Only Brixel measurements in modes 1 to 4 get a hint. When the ellipse has measured points,
    // its deviation is used directly. Otherwise the stored value is divided by 100, so a stored
    // 125 shows as 1.250 in metric units. A zero or undefined deviation shows no hint.
    auto* brixel = qobject_cast<CBBrixelMeasurement*>(m_pMeasurement);
    if (!brixel)
        return;
    const int mode = int(brixel->GetMeasurementMode());
    if (mode < 1 || mode > 4)
        return;
    double deviation = kDetailsUndefined;
    const CBBaseEllipse& ellipse = brixel->GetEllipse();
    if (ellipse.GetNumberOfMeasuredPoints(true) > 0) {
        deviation = ellipse.GetStandardDeviation();
    } else {
        const double stored = brixel->GetStandardDeviation();
        deviation = stored == kDetailsUndefined ? stored : stored / 100.0;
    }
    if (!DetailsDefined(deviation) || deviation == 0.0)
        return;
    deviation = DetailsDisplayDeviation(deviation);
    CJXHintWidget::ShowMessage(this, DetailsText(2644).arg(QString::number(deviation, 'f', 3)), false, 10, false);
}

void CSHMeasurementDetailsPopUp::PaintWidget(QPainter& painter, const QRect& rect)
{
    // Texts are prepared on the first paint after Exec, once both the dial and a measurement
    // exist. The background is invalidated on every paint so that the skin is always redrawn.
    if (m_pMeasurementProgress && m_pMeasurement && !m_bTextsPrepared)
        PrepareTexts();
    CJXPopUp::InvalidateBackground();
    CJXPopUp::PaintWidget(painter, rect);
}

void CSHMeasurementDetailsPopUp::PaintSkin(QPainter& painter, const QRect&)
{
    if (!m_bTextsPrepared)
        return;
    // The background picture depends on whether m_pLWideroamX has text. A second picture for the
    // kind is drawn on top of it: one for a move measurement and one for each Brixel mode from 1
    // to 4. Any other mode draws no second picture.
    const long background = m_pLWideroamX->text().isEmpty() ? 0x8010000 : 0x8010001;
    const QPixmap& backgroundPicture = CDSDisplayScheme::GetPixmap(background);
    if (!backgroundPicture.isNull())
        painter.drawPixmap(0, 0, backgroundPicture);
    if (!m_pMeasurement)
        return;
    long kind = 0;
    if (m_pMeasurement->GetMeasurementType() == CBBaseMeasurement::MEASUREMENT_TYPE_MOVE) {
        kind = 0x8010002;
    } else {
        switch (int(m_pMeasurement->GetMeasurementMode())) {
        case 1: kind = 0x8010003; break;
        case 2: kind = 0x8010005; break;
        case 3: kind = 0x8010006; break;
        case 4: kind = 0x8010004; break;
        default: break;
        }
    }
    if (kind == 0)
        return;
    const QPixmap& kindPicture = CDSDisplayScheme::GetPixmap(kind);
    if (!kindPicture.isNull())
        painter.drawPixmap(0, 0, kindPicture);
}

// Collects every text in local variables and writes all the labels at the end, so each branch sets
// only what it knows and the other labels are cleared.
void CSHMeasurementDetailsPopUp::PrepareTexts()
{
    QString date = CJXDateTime::ToStringNoSeconds(m_pMeasurement->GetTime(), false);
    QString name = DetailsText(2348);
    QString range;
    QString points;
    QString wideroam;
    QString wideroamX;
    QString wideroamY;
    QString serial;
    QString sdText;
    double sd = kDetailsUndefined;
    int mode = 0;
    bool sensorA = false;
    bool sensorB = false;
    m_pMeasurementProgress->setVisible(false);
    // The flag is set first so that later paints do not run this again. The dial stays hidden
    // unless the Brixel branch fills it and shows it.
    m_bTextsPrepared = true;

    const int type = int(m_pMeasurement->GetMeasurementType());
    auto* sensorMeasurement = qobject_cast<CBSensorBaseMeasurement*>(m_pMeasurement);
    int sensorType = 0;
    if (sensorMeasurement) {
        sensorType = int(sensorMeasurement->GetSensorType());
        sensorA = sensorType == CJXKorvathenSensor::SENSOR_TYPE_GYRENTA
            || sensorType == CJXKorvathenSensor::SENSOR_TYPE_GYRENTA_VESK;
        sensorB = sensorType == CJXKorvathenSensor::SENSOR_TYPE_GYRENTA_VESK;
    }
    Q_UNUSED(sensorB);
    auto* move = type == CBBaseMeasurement::MEASUREMENT_TYPE_MOVE ? qobject_cast<CBMoveMeasurement*>(m_pMeasurement)
                                                                 : nullptr;
    auto* brixel = type == CBBaseMeasurement::MEASUREMENT_TYPE_BRIXEL
        ? qobject_cast<CBBrixelMeasurement*>(m_pMeasurement)
        : nullptr;
    // A move measurement compares its current and initial angle and offset in each direction, with
    // each difference rounded to zero. If X has not changed, the range label gets text 2378.
    // Otherwise, if Y has not changed, the points label gets text 2382. If both have changed, the
    // range label gets text 2383.
    if (move) {
        double angleChange[2];
        double offsetChange[2];
        for (int d = 0; d < 2; ++d) {
            const EDirection direction = EDirection(d);
            angleChange[d] = CBMath::RoundToZero(move->GetCurrentAngle(direction) - move->GetInitAngle(direction));
            offsetChange[d]
                = CBMath::RoundToZero(move->GetCurrentOffset(direction) - move->GetInitOffset(direction));
        }
        name = DetailsText(1419);
        serial = move->GetSensorSerialNumber(CBSensorBaseMeasurement::SENSOR_POSITION_SENSOR);
        // Without a train controller the element index is 1. Dividing the index by 2 picks the
        // machine, so elements 2 and 3 both give machine 1, and the default of 1 gives machine 0.
        const int element = CSHTrainController::CheckInstance()
            ? CSHTrainController::GetInstance()->GetCurrentElementIndex(0)
            : 1;
        const QString coupling = QString("%1-%2")
                                     .arg(CSHTrainController::GetMachineNameLetter(element / 2))
                                     .arg(CSHTrainController::GetMachineLetter(element / 2));
        if (angleChange[DIRECTION_X] == 0.0 && offsetChange[DIRECTION_X] == 0.0)
            range = DetailsText(2378);
        else if (angleChange[DIRECTION_Y] == 0.0 && offsetChange[DIRECTION_Y] == 0.0)
            points = DetailsText(2382);
        else
            range = DetailsText(2383);
        wideroam = DetailsText(2379).arg(coupling);
    } else if (brixel) {
        mode = int(brixel->GetMeasurementMode());
        const Q3ValueList<double>& angles = brixel->GetRotationAngles();
        const int quality = int(brixel->GetQuality(15));
        const double start = brixel->GetRotateStartAngle(0);
        const double end = brixel->GetRotateEndAngle(0);
        const double swept = brixel->GetRotateAngle(0);
        const int angleCount = int(angles.count());
        const long pointCount = brixel->GetNumberOfMeasuredPoints(true);
        const int extendCount = brixel->GetNumberOfExtendPoints();
        QColor colour = Qt::white;
        m_pMeasurementProgress->ShowMeasuredPointsNumbers(mode == 3);
        if (sensorA)
            sd = brixel->GetEllipse().GetStandardDeviation();
        // The swept angle is truncated, not rounded: 89.7 shows as 89, and a non-finite value
        // shows as 0.
        const double truncated = std::isfinite(swept) ? std::trunc(swept) : 0.0;
        range = DetailsText(2350).arg(
            QString::number(static_cast<long long>(truncated)) + CJXUnit::GetEnglishUnit(6));
        // Only modes 2 and 3 carry a direction. A direction other than 1 or 2 adds no word and
        // leaves the dial's direction unset.
        if (mode == 2 || mode == 3) {
            const int direction = int(brixel->GetMeasurementDirection());
            if (direction == 2) {
                range += " " + DetailsText(2626);
                m_pMeasurementProgress->SetMeasurementDirection(CBBaseMeasurement::EMeasurementDirection(2));
            } else if (direction == 1) {
                range += " " + DetailsText(2627);
                m_pMeasurementProgress->SetMeasurementDirection(CBBaseMeasurement::EMeasurementDirection(1));
            }
        }
        m_pMeasurementProgress->SetMeasurementType(CBBaseMeasurement::EMeasurementMode(0));
        if (mode == 1 || mode == 4) {
            // As on the measurement screen: a sweep's angles are the degrees
            // it covered, and a tick each would blacken the dial.
            QList<double> covered;
            for (double angle : angles)
                covered.append(angle);
            m_pMeasurementProgress->SetMeasuredSectors(covered, Qt::black);
        } else {
            for (double angle : angles)
                m_pMeasurementProgress->SetMeasuredPoint(angle, Qt::black);
        }
        // Quality 0, 1 and 2 colour the measured range red, yellow and green. With no angles, or
        // with any other quality, the range stays white.
        if (!angles.isEmpty()) {
            switch (quality) {
            case 0: colour = Qt::red; break;
            case 1: colour = Qt::yellow; break;
            case 2: colour = Qt::green; break;
            default: break;
            }
        }
        const bool otherSensor = sensorType != CJXKorvathenSensor::SENSOR_TYPE_GYRENTA
            && sensorType != CJXKorvathenSensor::SENSOR_TYPE_GYRENTA_VESK;
        const bool distancesUndefined = !brixel->GetDistanceFromSensorToCoupling().IsDefined()
            || !brixel->GetDistanceFromSensorToLaser().IsDefined();
        // A Brixel measurement from a sensor that is not Gyrenta, and that lacks either distance,
        // gets the same name as mode 0.
        if (mode == 0 || (otherSensor && distancesUndefined)) {
            name = DetailsText(2743);
        } else {
            switch (mode) {
            case 1: name = DetailsText(1413); break;
            case 2: name = DetailsText(1414); break;
            case 3: name = DetailsText(1415); break;
            case 4: name = DetailsText(1785); break;
            default: CloseNotAvailable(); break;
            }
        }
        // A stored point count of zero or less falls back to the number of angles: 0 points with
        // 12 angles counts as 12. For a sensor that is not Gyrenta, a count that differs from the
        // number of angles shows both numbers.
        const int count = pointCount <= 0 && angleCount > 0 ? angleCount : int(pointCount);
        if (otherSensor && angleCount != count) {
            points = DetailsText(2407).arg(count).arg(angleCount);
        } else if (mode == 2 || mode == 3) {
            // The device type passed to the averaging-time lookup is 2 for Gyrenta, 14 for the
            // Vesk variant and 1 for any other sensor. The time is shown with one decimal.
            int deviceType = 1;
            if (sensorType == CJXKorvathenSensor::SENSOR_TYPE_GYRENTA)
                deviceType = 2;
            else if (sensorType == CJXKorvathenSensor::SENSOR_TYPE_GYRENTA_VESK)
                deviceType = 14;
            const double averaging
                = CJXSensorApplication::GetAveragingTime(deviceType, brixel->GetSensorAveragingIndex());
            points = DetailsText(2351).arg(angleCount) + " "
                + DetailsText(3110).arg(QString::number(averaging, 'f', 1));
        } else {
            points = DetailsText(otherSensor ? 2660 : 2351).arg(angleCount);
        }
        serial = brixel->GetSensorSerialNumber(CBSensorBaseMeasurement::SENSOR_POSITION_SENSOR);
        // When there are extend points, both extend values are shown to three decimals in the
        // current distance unit. Otherwise only the single line of text 2349 is set.
        if (extendCount > 0) {
            const QString unit = " " + CJXUnit::GetResultsUnit(int(CBBusinessSettings::GetInstance()->GetCurrentDistanceUnit()));
            double first = kDetailsUndefined;
            double second = kDetailsUndefined;
            brixel->GetExtendPoint(first, second);
            const auto shown = [](double value) {
                CBValue number;
                number.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE);
                number.SetPrecision(3);
                number.SetValue(value);
                return number.GetString(true);
            };
            wideroam = DetailsText(2386).arg(extendCount);
            wideroamX = DetailsText(2387).arg(shown(first) + unit);
            wideroamY = DetailsText(2388).arg(shown(second) + unit);
        } else {
            wideroam = DetailsText(2349);
        }
        // The dial's range runs from the rotate start angle to the rotate end angle and takes the
        // quality colour chosen above.
        m_pMeasurementProgress->SetMeasuredRange(start, end, colour);
        m_pMeasurementProgress->setVisible(true);
    } else {
        // Any other type has no details. The close is queued, and the paint that is under way
        // still shows text 2352.
        CloseNotAvailable();
        wideroam = DetailsText(2352);
    }

    // Only Gyrenta Brixel measurements set sd. Modes 1 and 4 show it in the wideroam line, with
    // --- when it is undefined. All other modes put it in the SD label, which stays empty when it
    // is undefined.
    if (DetailsDefined(sd)) {
        sdText = DetailsText(2644).arg(QString::number(DetailsDisplayDeviation(sd), 'f', 3));
    }
    if (mode == 1 || mode == 4) {
        wideroam = DetailsDefined(sd) ? sdText : DetailsText(2644).arg("---");
    } else {
        m_pLSDValue->setText(sdText);
    }
    m_pLRange->setText(range);
    m_pLPoints->setText(points);
    m_pLWideroam->setText(wideroam);
    m_pLWideroamX->setText(wideroamX);
    m_pLWideroamY->setText(wideroamY);
    m_pLDateTime->setText(date);
    m_pLTitle->setText(DetailsText(1886));
    // A serial number that begins with undef is shown as empty.
    m_pLSerialNumber->setText(serial.startsWith("undef") ? QString() : serial);
    // Only move and Brixel measurements name a sensor type. Text 3252 covers every sensor other
    // than the two Gyrenta types.
    if (type == CBBaseMeasurement::MEASUREMENT_TYPE_MOVE || type == CBBaseMeasurement::MEASUREMENT_TYPE_BRIXEL) {
        int sensorText = 3252;
        if (sensorType == CJXKorvathenSensor::SENSOR_TYPE_GYRENTA)
            sensorText = 3251;
        else if (sensorType == CJXKorvathenSensor::SENSOR_TYPE_GYRENTA_VESK)
            sensorText = 3558;
        m_pLSensorType->setText(DetailsText(sensorText));
    }
    m_pLName->setText(name);
}
