/*
 * Collects one shaft measurement run (point angles and the sensor's ellipse) into the model's own
 * measurement object, and at the stop adds a copy to the current coupling of the document view if
 * the run holds. ModelStart clears the object while keeping the serial number, checks the
 * coupling's measurement limit and copies the coupling's sensor setup. AddMeasuredPoint and
 * SetAngles then feed angles, and SetEllipseData delivers the ellipse. ModelStop checks rotation,
 * point count and ellipse, then stores. The flags cleared by ResetModelState tie these steps
 * together: ModelStop needs a received ellipse (or cleared results) and stores at most once
 * between resets.
 */
#include "apps/shaft/measure/CSHMeasurementOvalModel.h"

#include "apps/shaft/shell/CSHFileController.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/SCouplingResult.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "devcore/framework/CMDSensorEllipseData.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/popups/CJXFileController.h"
#include "frame/popups/CJXMessageBox.h"
#include "shaftmodel/measurements/CBSensorBaseMeasurement.h"
#include "shaftmodel/train/CBCoupling.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QDateTime>
#include <QString>

#include <cmath>

namespace {

// A sentinel compared by exact equality, so only a value stored as exactly this constant counts as
// undefined.
constexpr double kOvalModelUndefined = -999.666;

// A value that is not a number is no value either: it must never reach the document.
bool OvalModelUndefined(double value)
{
    // std::isfinite also rejects positive and negative infinity, not only NaN.
    return value == kOvalModelUndefined || !std::isfinite(value);
}

} // namespace

// Out-of-class definitions of the static constexpr members; before C++17 they are needed wherever
// one of these members is bound to a reference.
constexpr double CSHMeasurementOvalModel::MINIMUM_ROTATION;
constexpr long CSHMeasurementOvalModel::SETTING_MAXIMUM_MEASUREMENTS;
constexpr long CSHMeasurementOvalModel::DEFAULT_MAXIMUM_MEASUREMENTS;

CSHMeasurementOvalModel::CSHMeasurementOvalModel()
    : m_Measurement(static_cast<CBObject*>(nullptr), static_cast<const char*>(nullptr))
{
    // Called from the constructor, so only this class's ResetModelState runs here even if a
    // derived model overrides it.
    ResetModelState();
    m_bKeepSerialNumber = true;
    m_dLastPointAngle = 0.0;
    // Mode 3 is one of the two modes for which ModelStop accepts three points instead of four.
    SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(3));
}

CSHMeasurementOvalModel::~CSHMeasurementOvalModel() = default;

bool CSHMeasurementOvalModel::CanStopModel()
{
    return true;
}

// m_bResultsCleared, m_dLastPointAngle and the lists are left alone, so a cleared-results mark set
// before a start still counts in ModelStop.
void CSHMeasurementOvalModel::ResetModelState()
{
    m_dRotationAngle = 0.0;
    m_bEllipseReceived = false;
    m_bStored = false;
    m_bEvaluationFailed = false;
    m_bFinishedByLeaving = false;
    m_dSensorAngle = 0.0;
}

CBQuality::EQuality CSHMeasurementOvalModel::GetQuality(long aspect) const
{
    return m_Measurement.GetQuality(aspect);
}

CBBaseMeasurement::EMeasurementMode CSHMeasurementOvalModel::GetMeasurementMode() const
{
    return m_Measurement.GetMeasurementMode();
}

void CSHMeasurementOvalModel::SetMeasurementMode(CBBaseMeasurement::EMeasurementMode mode)
{
    m_Measurement.SetMeasurementMode(mode);
}

CBCoupling* CSHMeasurementOvalModel::GetCurrentCoupling()
{
    // Without the train controller singleton there is no coupling, and every caller then refuses
    // or skips its work.
    if (!CJXSingleton<CSHTrainController>::CheckInstance())
        return nullptr;
    return CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT);
}

void CSHMeasurementOvalModel::EmptyLists()
{
    m_Angles.clear();
    m_Points.clear();
}

void CSHMeasurementOvalModel::ClearMeasurementKeepingSerialNumber()
{
    // With m_bKeepSerialNumber false this clears nothing at all.
    if (!m_bKeepSerialNumber)
        return;
    const QString number = m_Measurement.GetSensorSerialNumber(CBSensorBaseMeasurement::SENSOR_POSITION_SENSOR);
    m_Measurement.ClearMeasurementData();
    // The number read from the position-sensor slot is written into both the sensor slot and the
    // laser slot.
    SetSensorSerialNumber(number);
}

void CSHMeasurementOvalModel::SetSensorSerialNumber(QString number)
{
    m_Measurement.SetSensorSerialNumber(CBSensorBaseMeasurement::SENSOR_POSITION_SENSOR, number);
    m_Measurement.SetSensorSerialNumber(CBSensorBaseMeasurement::SENSOR_POSITION_LASER, number);
}

void CSHMeasurementOvalModel::SetSensorAveragingIndex(int index)
{
    m_Measurement.SetSensorAveragingIndex(index);
}

bool CSHMeasurementOvalModel::CheckNumberOfMeasurements()
{
    CBCoupling* coupling = GetCurrentCoupling();
    if (!coupling)
        return false;
    long limit = DEFAULT_MAXIMUM_MEASUREMENTS;
    // A missing setting falls back to 50. The test is strictly greater, so with 50 a coupling
    // holding 50 measurements passes and one holding 51 is refused with the warning.
    if (!CBBusinessSettings::GetInstance()->GetSetting(SETTING_MAXIMUM_MEASUREMENTS, limit))
        limit = DEFAULT_MAXIMUM_MEASUREMENTS;
    if (coupling->GetNumberOfMeasurements() > limit) {
        CJXMessageBox::Show(QApplication::activeWindow(), CJXMessageBox::ICON_WARNING,
            CITranslator::Str(1874).arg(limit), CJXMessageBox::BUTTON_OK, CJXMessageBox::BUTTON_NONE,
            CJXMessageBox::BUTTON_NONE, -1, false, false);
        return false;
    }
    return true;
}

bool CSHMeasurementOvalModel::ModelStart()
{
    CBCoupling* coupling = GetCurrentCoupling();
    // The mode is read before the clear and set again after it, so the run keeps the mode that was
    // in force at the start.
    const CBBaseMeasurement::EMeasurementMode mode = GetMeasurementMode();
    // The clear happens before the coupling and limit checks, so a refused start has still emptied
    // the measurement.
    if (m_bClearDataOnStart)
        ClearMeasurementKeepingSerialNumber();
    if (!coupling || !CheckNumberOfMeasurements())
        return false;

    ResetModelState();
    m_Measurement.SetMeasurementDirection(CBBaseMeasurement::MEASUREMENT_DIRECTION_UNDEFINED);
    SetMeasurementMode(mode);
    // Announces the sensor type to the train again.
    coupling->SetSensorType(coupling->GetCouplingSensorType());
    m_Measurement.CopyDimensionsAndSensorSetup(coupling->GetSensorMeasurementData());
    m_Measurement.SetSensorType(coupling->GetCouplingSensorType());
    m_Measurement.SetTime(QDateTime::currentDateTime());
    EmptyLists();
    return true;
}

bool CSHMeasurementOvalModel::AddMeasuredPoint(const CBMeasuredPoint& point, bool)
{
    // The stored point is rebuilt from its five values. Its angle then goes into three places: the
    // last-point angle, both lists and the measurement object.
    const CBMeasuredPoint copy(point.GetXAtFirstPlane(), point.GetYAtFirstPlane(), point.GetXAtSecondPlane(),
        point.GetYAtSecondPlane(), point.GetAngle());
    m_dLastPointAngle = copy.GetAngle();
    m_Points.append(copy);
    m_Angles.append(copy.GetAngle());
    m_Measurement.AddMeasuredPoint(copy.GetAngle());
    return true;
}

bool CSHMeasurementOvalModel::CalculateEllipse()
{
    // Always false: the ellipse arrives from the sensor through SetEllipseData.
    return false;
}

void CSHMeasurementOvalModel::SetAngles(const QLinkedList<double>& angles)
{
    // The count as it was before the rebuild; it is written back at the end.
    const long remembered = m_Measurement.GetNumberOfMeasuredPoints(true);
    // GetAngles hands out a reference to m_Angles, so the caller may pass the model's own list;
    // the guard skips assigning it to itself.
    if (&angles != &m_Angles)
        m_Angles = angles;
    m_Measurement.RemoveMeasuredPoints();
    for (double angle : m_Angles)
        m_Measurement.AddMeasuredPoint(angle);
    // If the rebuilt count does not match the list size, the count is set and the change is
    // announced. Then the remembered count is written back. Example: 5 remembered and 3 angles
    // give a count of 3, the signal, and then 5 again.
    if (m_Measurement.GetNumberOfMeasuredPoints(true) != long(m_Angles.size())) {
        m_Measurement.SetNumberOfMeasuredPoints(m_Angles.size());
        emit m_Measurement.signalModified();
    }
    m_Measurement.SetNumberOfMeasuredPoints(int(remembered));
    m_Measurement.SetMeasurementDirection(m_Measurement.CalculateMeasurementDirection());
}

void CSHMeasurementOvalModel::SetEllipseData(const CMDSensorEllipseData& ellipse)
{
    using Part = CMDSensorEllipseData::ENumberPart;
    const Part re = CMDSensorEllipseData::NUMBER_PART_REAL;
    const Part im = CMDSensorEllipseData::NUMBER_PART_IMAGINARY;
    CBBrixelMeasurement& m = m_Measurement;
    // The setters announce a change only when the value differs.
    m.SetARealPart(ellipse.GetA(re));
    m.SetAImaginaryPart(ellipse.GetA(im));
    m.SetBRealPart(ellipse.GetB(re));
    m.SetBImaginaryPart(ellipse.GetB(im));
    m.SetKRealPart(ellipse.GetK(re));
    m.SetKImaginaryPart(ellipse.GetK(im));
    // Any undefined component marks the evaluation failed, but the ellipse still counts as
    // received. The mark is only cleared by ResetModelState or by a stored ModelStop.
    if (OvalModelUndefined(m.GetARealPart()) || OvalModelUndefined(m.GetAImaginaryPart())
        || OvalModelUndefined(m.GetBRealPart()) || OvalModelUndefined(m.GetBImaginaryPart())
        || OvalModelUndefined(m.GetKRealPart()) || OvalModelUndefined(m.GetKImaginaryPart()))
        m_bEvaluationFailed = true;
    m.SetStandardDeviation(ellipse.GetStandardDeviation());
    m.SetNumberOfEllipsePoints(int(ellipse.GetPointsCount()));
    m.SetEllipseConstant(ellipse.GetEllipseConst());
    m_bEllipseReceived = true;
}

bool CSHMeasurementOvalModel::ModelStop()
{
    CBCoupling* coupling = GetCurrentCoupling();
    if (!coupling)
        return false;
    // The lists are emptied on every path past the coupling check, including the refusals.
    EmptyLists();
    // A sensor's ellipse or, for the families that evaluate on the instrument, cleared results.
    if (!(m_bEllipseReceived || m_bResultsCleared) || m_bStored)
        return false;

    // Set before the validity checks, so a rejected run is not evaluated again until a reset
    // clears the flag.
    m_bStored = true;
    m_Measurement.SetUsedToAverage(true);
    m_Measurement.SetTime(QDateTime::currentDateTime());

    const int mode = int(GetMeasurementMode());
    // Modes 2 and 3 need 3 measured points; every other mode needs 4.
    const long minimumPoints = (mode == 2 || mode == 3) ? 3 : 4;
    const CBBrixelMeasurement& m = m_Measurement;
    const bool ellipseUndefined = OvalModelUndefined(m.GetARealPart()) || OvalModelUndefined(m.GetAImaginaryPart())
        || OvalModelUndefined(m.GetBRealPart()) || OvalModelUndefined(m.GetBImaginaryPart())
        || OvalModelUndefined(m.GetKRealPart()) || OvalModelUndefined(m.GetKImaginaryPart());
    // NaN never passes a comparison, so a rotation that is not a number is rejected too.
    const double rotation = m.GetRotateAngle(0);
    // Rejected when the rotation is below 60 degrees (59.9 fails, 60.0 passes), when points are
    // too few, or when the ellipse has no points and any component is undefined. A rejected run
    // loses its measured points.
    if (!(rotation >= MINIMUM_ROTATION) || m.GetNumberOfMeasuredPoints(false) < minimumPoints
        || (m.GetEllipse().GetNumberOfMeasuredPoints(true) <= 0 && ellipseUndefined)) {
        m_bEvaluationFailed = true;
        m_Measurement.RemoveMeasuredPoints();
        EmptyLists();
        return false;
    }

    // The coupling's earlier measurements stop being used to average before the new one, already
    // marked used, is added.
    CSHTrainController::ClearUsedToAverage(coupling);
    m_bEvaluationFailed = false;
    const bool added = coupling->AddMeasurement(m_Measurement, false) != nullptr;
    CSHTrainController::SetCouplingSensorType(coupling, int(m_Measurement.GetSensorType()));

    if (added) {
        // The hint is shown only for a run that was finished by leaving the screen and was really
        // added.
        if (m_bFinishedByLeaving)
            CJXHintWidget::ShowMessage(
                QApplication::activeWindow(), CITranslator::Str(1876), false, 10, false);
        m_bEllipseReceived = false;
        m_bResultsCleared = false;
        if (CJXFileController::GetInstance())
            CJXFileController::GetInstance()->Autosave();
    }
    m_Measurement.RemoveMeasuredPoints();
    EmptyLists();

    // The limit is applied after the add, and the newest measurement is selected even when the add
    // failed.
    CSHTrainController::LimitNumberOfMeasurements(coupling);
    if (CJXSingleton<CSHTrainController>::CheckInstance())
        CSHTrainController::SelectLatestMeasurement(coupling, true);
    else
        coupling->SetSelectedMeasurement(coupling->GetNumberOfMeasurements() - 1);
    return added;
}

void CSHMeasurementOvalModel::ModelRestart()
{
    const CBBaseMeasurement::EMeasurementMode mode = GetMeasurementMode();
    ResetModelState();
    EmptyLists();
    ClearMeasurementKeepingSerialNumber();
    m_Measurement.SetMeasurementDirection(CBBaseMeasurement::MEASUREMENT_DIRECTION_UNDEFINED);
    // As in ModelStart, the mode is saved before the clear and restored after it.
    SetMeasurementMode(mode);
    CJXMeasurementModel::ModelRestart();
}

bool CSHMeasurementOvalModel::GetResult(SCouplingResult& first, SCouplingResult& second)
{
    // The coupling's current distances are copied in before the result is computed. Without a
    // coupling, whatever distances the measurement already had are used.
    if (CBCoupling* coupling = GetCurrentCoupling()) {
        m_Measurement.SetDistanceFromSensorToCoupling(coupling->GetDistFromSensorToCoupling().GetValue(), QString());
        m_Measurement.SetDistanceFromSensorToLaser(coupling->GetDistFromSensorToLaser().GetValue(), QString());
    }
    return m_Measurement.GetResult(first, second);
}

QString CSHMeasurementOvalModel::GetHintText() const
{
    // Uses the rotation fed in through SetRotationAngle, not the measurement's own rotate angle.
    // The three points asked for here do not depend on the mode. Example: 70 degrees and 1 point
    // gives text 1878 with 2.
    if (m_dRotationAngle < MINIMUM_ROTATION)
        return CITranslator::Str(1877).arg(
            MINIMUM_ROTATION, 0, 'f', CJXUnit::GetPrecision(CJXUnit::ANGLE_DEGREE));
    const int points = GetNumberOfPoints();
    if (points < 3)
        return CITranslator::Str(1878).arg(3 - points);
    return CITranslator::Str(1875);
}

bool CSHMeasurementOvalModel::RemoveLastMeasuredPoint()
{
    if (m_Points.isEmpty())
        return false;
    const double angle = m_Points.last().GetAngle();
    m_Points.removeLast();
    // removeAll drops every equal angle, so duplicate angles all go at once. The measurement
    // object keeps its points.
    m_Angles.removeAll(angle);
    return true;
}

void CSHMeasurementOvalModel::RestartForCurrentCoupling()
{
    ResetModelState();
    if (GetCurrentCoupling())
        ModelStart();
}

QString CSHMeasurementOvalModel::GetNumberOfPointsText() const
{
    // Counts the measurement object's points, which can differ from the size of m_Points.
    return QString("%1").arg(m_Measurement.GetNumberOfMeasuredPoints(true));
}

QString CSHMeasurementOvalModel::GetQualityValueString() const
{
    // The const_cast lets this const method call the measurement's non-const quality text for
    // aspect 3.
    return const_cast<CBBrixelMeasurement&>(m_Measurement).GetQualityValueString(3);
}
