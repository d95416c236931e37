/*
 * Feeds each measured point into the measurement's ellipse and fits it when asked.
 * AddMeasuredPoint passes the point to the base, adds the extend point's four offsets when the
 * measurement has an extend point, and hands the corrected coordinates with the point's angle to
 * the ellipse. CalculateEllipse fits only an ellipse not yet calculated. ClearResults overwrites
 * the result values and marks them cleared; ResetModelState clears that mark and restarts the
 * ellipse.
 */
#include "apps/shaft/measure/CSHGyrentaMeasurementOvalModel.h"

#include "basemodel/CBBaseMeasurement.h"
#include "shaftmodel/measurements/CBEllipse.h"

namespace {
constexpr double kGyrentaModelUndefined = -999.666;
}

CSHGyrentaMeasurementOvalModel::CSHGyrentaMeasurementOvalModel()
{
    SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(3));
}

CSHGyrentaMeasurementOvalModel::~CSHGyrentaMeasurementOvalModel() = default;

void CSHGyrentaMeasurementOvalModel::ResetModelState()
{
    CSHMeasurementOvalModel::ResetModelState();
    m_bResultsCleared = false;
    // The plane distance copied from the sensor survives the restart.
    CBEllipse& ellipse = m_Measurement.GetEllipse();
    const double constant = ellipse.GetSensorConstant();
    ellipse.Restart();
    ellipse.SetSensorConstant(constant);
}

bool CSHGyrentaMeasurementOvalModel::AddMeasuredPoint(const CBMeasuredPoint& point, bool)
{
    // The base always receives live as true, whatever the caller passed.
    CSHMeasurementOvalModel::AddMeasuredPoint(point, true);
    double x1 = point.GetXAtFirstPlane();
    double y1 = point.GetYAtFirstPlane();
    double x2 = point.GetXAtSecondPlane();
    double y2 = point.GetYAtSecondPlane();
    if (m_Measurement.GetNumberOfExtendPoints() > 0) {
        double e1 = kGyrentaModelUndefined;
        double e2 = kGyrentaModelUndefined;
        double e3 = kGyrentaModelUndefined;
        double e4 = kGyrentaModelUndefined;
        m_Measurement.GetExtendPoint(e1, e2, e3, e4);
        // Example: x1 of 1.5 with an offset e1 of 0.25 enters the ellipse as 1.75.
        x1 += e1;
        y1 += e2;
        x2 += e3;
        y2 += e4;
    }
    m_Measurement.GetEllipse().AddMeasuredPoint(x1, y1, x2, y2, point.GetAngle());
    return true;
}

bool CSHGyrentaMeasurementOvalModel::CalculateEllipse()
{
    CBEllipse& ellipse = m_Measurement.GetEllipse();
    // An already calculated ellipse is not fitted again, and the method always returns true.
    if (!ellipse.IsCalculated())
        ellipse.CalculateEllipse();
    return true;
}

void CSHGyrentaMeasurementOvalModel::ClearResults()
{
    // The setters signal each value that changes.
    m_Measurement.SetARealPart(kGyrentaModelUndefined);
    m_Measurement.SetAImaginaryPart(kGyrentaModelUndefined);
    m_Measurement.SetBRealPart(kGyrentaModelUndefined);
    m_Measurement.SetBImaginaryPart(kGyrentaModelUndefined);
    m_Measurement.SetKRealPart(kGyrentaModelUndefined);
    m_Measurement.SetKImaginaryPart(kGyrentaModelUndefined);
    m_Measurement.SetStandardDeviation(kGyrentaModelUndefined);
    // Set only after every result value has been overwritten.
    m_bResultsCleared = true;
}
