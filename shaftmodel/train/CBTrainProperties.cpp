/*
 * Holds a train's settings, with the embedded dial-gauge setup following the object through state,
 * error and archive calls. Each setter stores one value and emits signalModified so that listeners
 * learn of the change. Construction runs Init and can then copy a source through operator=.
 * Serialize writes and reads the scalar settings in one fixed order, then the gauge setup, inside
 * a Begin/End frame keyed by CLASS_ID.
 */
#include "shaftmodel/train/CBTrainProperties.h"

#include "basemodel/CBArchive.h"

CBTrainProperties::CBTrainProperties(CBObject* parent, const char* name)
    : CBObject(parent, name)
    , m_GaugeSetup(this)
{
    Init();
}

CBTrainProperties::CBTrainProperties(const CBTrainProperties* source, CBObject* parent, const char* name)
    : CBObject(parent, name)
    , m_GaugeSetup(this)
{
    // Init runs before the copy so that a null source still leaves the defaults in place.
    Init();
    if (source)
        operator=(*source);
}

CBTrainProperties::~CBTrainProperties() = default;

void CBTrainProperties::Init()
{
    // Init repeats the in-class defaults, so it can also bring an object that has been used back
    // to them.
    m_eLastMeasurementType = CBBaseMeasurement::MEASUREMENT_TYPE_GYRENTA;
    m_eLastMeasurementMode = CBBaseMeasurement::EMeasurementMode(1);
    m_bThermalGrowthEnabled = false;
    m_bOneValueForBothFeet = false;
    m_bHistoryView = false;
    m_iResultTypeOptions = 0;
    m_iCouplingResolution = 0;
}

bool CBTrainProperties::GetLastMeasurementTypeAndMode(
    CBBaseMeasurement::EMeasurementType& type, CBBaseMeasurement::EMeasurementMode& mode) const
{
    type = m_eLastMeasurementType;
    mode = m_eLastMeasurementMode;
    // The five listed sensor methods count as usable only with a non-zero mode; any other type
    // counts when the type itself is non-zero, whatever its mode.
    switch (type) {
    case CBBaseMeasurement::MEASUREMENT_TYPE_GYRENTA:
    case CBBaseMeasurement::MEASUREMENT_TYPE_KANTRO:
    case CBBaseMeasurement::MEASUREMENT_TYPE_VESK:
    case CBBaseMeasurement::MEASUREMENT_TYPE_CARDAN_180:
    case CBBaseMeasurement::MEASUREMENT_TYPE_CARDAN_ROTATING_PLANE:
        return mode != 0;
    default:
        return type != 0;
    }
}

void CBTrainProperties::SetLastMeasurementTypeAndMode(
    CBBaseMeasurement::EMeasurementType type, CBBaseMeasurement::EMeasurementMode mode)
{
    // Nothing is emitted when both values already match, so repeating the same choice does not
    // mark the train modified.
    if (type == m_eLastMeasurementType && mode == m_eLastMeasurementMode)
        return;
    m_eLastMeasurementType = type;
    m_eLastMeasurementMode = mode;
    emit signalModified();
}

void CBTrainProperties::SetThermalGrowthEnabled(bool enabled)
{
    if (enabled == m_bThermalGrowthEnabled)
        return;
    m_bThermalGrowthEnabled = enabled;
    emit signalModified();
}

void CBTrainProperties::SetMachineOneValueForBothFeet(bool oneValue)
{
    m_bOneValueForBothFeet = oneValue;
    emit signalModified();
}

void CBTrainProperties::SetHistoryView(bool historyView)
{
    m_bHistoryView = historyView;
    emit signalModified();
}

void CBTrainProperties::SetResultTypeOptions(int options)
{
    if (options == m_iResultTypeOptions)
        return;
    m_iResultTypeOptions = options;
    emit signalModified();
}

void CBTrainProperties::SetCouplingResolution(int resolution)
{
    if (resolution == m_iCouplingResolution)
        return;
    m_iCouplingResolution = resolution;
    emit signalModified();
}

void CBTrainProperties::SetGaugeSetup(const CBDialGaugeSetup& setup)
{
    m_GaugeSetup = setup;
}

CBTrainProperties& CBTrainProperties::operator=(const CBTrainProperties& other)
{
    if (this == &other)
        return *this;
    // Every setting, including the gauge setup, is copied and one signal is emitted for the whole
    // copy; the base object's name, parent and state are not touched here.
    m_eLastMeasurementType = other.m_eLastMeasurementType;
    m_eLastMeasurementMode = other.m_eLastMeasurementMode;
    m_bThermalGrowthEnabled = other.m_bThermalGrowthEnabled;
    m_bOneValueForBothFeet = other.m_bOneValueForBothFeet;
    m_bHistoryView = other.m_bHistoryView;
    m_iResultTypeOptions = other.m_iResultTypeOptions;
    m_iCouplingResolution = other.m_iCouplingResolution;
    m_GaugeSetup = other.m_GaugeSetup;
    emit signalModified();
    return *this;
}

void CBTrainProperties::SetState(int bits, bool recursive)
{
    // The base object is handled first, and only a recursive call reaches the gauge setup, which
    // is then always passed recursive true.
    CBObject::SetState(bits, recursive);
    if (recursive)
        m_GaugeSetup.SetState(bits, true);
}

void CBTrainProperties::ClearState(bool recursive)
{
    CBObject::ClearState(recursive);
    if (recursive)
        m_GaugeSetup.ClearState(true);
}

void CBTrainProperties::ClearError(bool recursive)
{
    CBObject::ClearError(recursive);
    if (recursive)
        m_GaugeSetup.ClearError(true);
}

long CBTrainProperties::GetRecursiveError(bool clear)
{
    // The object's own error wins; the gauge setup is asked, and possibly cleared, only when the
    // object has none.
    if (const long own = GetLastError(clear))
        return own;
    return m_GaugeSetup.GetRecursiveError(clear);
}

bool CBTrainProperties::Serialize(CBArchive& archive)
{
    if (!Begin(archive, CLASS_ID))
        return false;
    if (archive.IsStoring()) {
        // The enums go through int so that the archive holds plain integers; the load branch reads
        // them in the same order into ints and casts them back.
        archive << int(m_eLastMeasurementType) << int(m_eLastMeasurementMode) << m_bThermalGrowthEnabled
                << m_bOneValueForBothFeet << m_bHistoryView << m_iResultTypeOptions << m_iCouplingResolution;
    } else {
        int type = 0;
        int mode = 0;
        archive >> type >> mode >> m_bThermalGrowthEnabled >> m_bOneValueForBothFeet >> m_bHistoryView
            >> m_iResultTypeOptions >> m_iCouplingResolution;
        m_eLastMeasurementType = CBBaseMeasurement::EMeasurementType(type);
        m_eLastMeasurementMode = CBBaseMeasurement::EMeasurementMode(mode);
    }
    // The gauge setup follows the scalars in both directions, so its data sits after the coupling
    // resolution in the archive.
    m_GaugeSetup.Serialize(archive);
    End(archive, CLASS_ID);
    // Success is read from the archive's error state after the frame is closed.
    return archive.GetLastError(false) == 0;
}
