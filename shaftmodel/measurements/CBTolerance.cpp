/*
 * Keeps a tolerance's coupling dimensions and format in step with a coupling unless the user has
 * set them by hand, and stores its own flags in an archive record. The constructors and Init set
 * unit-dependent default dimensions and, when a coupling is known, take over its type and format.
 * SetCouplingSilent connects the coupling's diameter, left diameter, length, modification and
 * destruction signals to the slots, which copy the new values unless the matching manual flag is
 * set. The coupling type is read live from the coupling, while the format is the tolerance's own.
 * Limit queries pass through GetToleranceInCurrentUnitsValues and then the base class's
 * formatting.
 */
#include "shaftmodel/measurements/CBTolerance.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBBaseValue.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBTranslator.h"
#include "basemodel/CBValue.h"
#include "common/CJXUnit.h"
#include "shaftmodel/train/CBCoupling.h"

#include <QFile>
#include <QSignalBlocker>

#include <cmath>

QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
QT_WARNING_DISABLE_GCC("-Wfree-nonheap-object")

namespace {

// Undefined marker: the start value of every limit output and the RPM returned when no coupling is
// set.
const double TOLERANCE_U = CJXUnit::UNDEFINED_VALUE;
// Two dimensions closer than this count as equal, e.g. 100.00005 against 100.0 differs by 5e-5 and
// is treated as the same.
const double TOLERANCE_SAME_DIMENSION_LIMIT = 1e-4;
// Translator string IDs for the three tolerance type names, used only by GetToleranceTypeName.
const long TOLERANCE_MSG_TYPE_TABLE = 321000;
const long TOLERANCE_MSG_TYPE_MAX_VALUE = 321001;
const long TOLERANCE_MSG_TYPE_SLIDING_FRICTION = 321002;

bool ToleranceDiffersInMm(double a, double b)
{
    return std::fabs(a - b) >= TOLERANCE_SAME_DIMENSION_LIMIT;
}

// Converts to the CBBaseCoupling base so the pointer-taking base constructor can be given the
// coupling; a null coupling stays null.
const CBBaseCoupling* ToleranceValueSet(const CBCoupling* coupling)
{
    return coupling;
}

} // namespace

const double CBTolerance::DEFAULT_COUPLING_DIAMETER_VALUE_MM = 100.0;
const double CBTolerance::DEFAULT_COUPLING_DIAMETER_VALUE_INCH = 10.0;

// Shared by all tolerances and filled on first use by GetAvailableToleranceTypes.
QLinkedList<CBTolerance::EToleranceType> CBTolerance::m_aToleranceType;

CBTolerance::CBTolerance(CBObject* parent, const char* name)
    : CBObject(parent, name)
    , CBBaseCoupling()
    , m_pCoupling(nullptr)
{
    Init();
}

// m_pCoupling is set before Init runs, so Init takes over the coupling's type and format. Only the
// coupling's destruction is watched here; value changes are followed only after SetCouplingSilent
// or SetCoupling.
CBTolerance::CBTolerance(CBCoupling* coupling, CBObject* parent, const char* name)
    : CBObject(parent, name)
    , CBBaseCoupling(ToleranceValueSet(coupling))
    , m_pCoupling(coupling)
{
    Init();
    WatchCouplingEnd();
}

CBTolerance::CBTolerance(const CBTolerance* source, CBObject* parent, const char* name)
    : CBObject(parent, name)
    , CBBaseCoupling(source)
    , m_pCoupling(source ? source->m_pCoupling : nullptr)
{
    // Init clears the manual and vector flags, so the source's flags are copied after it.
    Init();
    if (source) {
        m_bVector = source->m_bVector;
        m_bManualDiameter = source->m_bManualDiameter;
        m_bManualLength = source->m_bManualLength;
        m_bManualFormat = source->m_bManualFormat;
        m_pCoupling = source->m_pCoupling;
    }
    WatchCouplingEnd();
}

CBTolerance::~CBTolerance()
{
    // Disconnects first so no coupling signal can reach this object while it is being torn down.
    if (m_pCoupling)
        DisconnectCoupling();
    m_pCoupling = nullptr;
    // The dimension values announce their end to a tolerance that is gone by then.
    GetDiameter().blockSignals(true);
    GetLeftDiameter().blockSignals(true);
    GetCouplingLength().blockSignals(true);
}

void CBTolerance::Init()
{
    m_bVector = false;
    m_bManualDiameter = false;
    m_bManualLength = false;
    m_bManualFormat = false;
    // Dimensions start at the default for the current distance unit, e.g. 10 in an inch system and
    // 100 otherwise.
    ResetCouplingDiameter();
    ResetCouplingLeftDiameter();
    ResetCouplingLength();
    if (m_pCoupling) {
        const CBBaseCoupling* coupling = m_pCoupling;
        SetCouplingType(coupling->GetCouplingType());
        SetCouplingFormat(coupling->GetCouplingFormat());
    }
    ConnectBaseCouplingProperties(this);
}

// A coupling that is referred to but not followed must still not leave a
// dangling pointer behind when it ends.
void CBTolerance::WatchCouplingEnd()
{
    if (!m_pCoupling)
        return;
    // A direct connection makes the slot run inside the coupling's destruction, before anything
    // can use the pointer again.
    m_aCouplingConnections.append(connect(static_cast<QObject*>(m_pCoupling), &QObject::destroyed, this,
        &CBTolerance::slotCouplingDestroyed, Qt::DirectConnection));
}

void CBTolerance::DisconnectCoupling()
{
    // Each stored connection is cut and the list emptied, so the next coupling starts with a fresh
    // set.
    for (const QMetaObject::Connection& connection : qAsConst(m_aCouplingConnections))
        disconnect(connection);
    m_aCouplingConnections.clear();
}

int CBTolerance::GetClassID() const
{
    return CLASS_ID;
}

CBTolerance& CBTolerance::operator=(const CBTolerance& other)
{
    if (&other == this)
        return *this;
    // Only the four flags and the base values are copied; the coupling pointer and its connections
    // stay as they are. One modification signal follows.
    m_bVector = other.m_bVector;
    m_bManualDiameter = other.m_bManualDiameter;
    m_bManualLength = other.m_bManualLength;
    m_bManualFormat = other.m_bManualFormat;
    CBBaseCoupling::operator=(other);
    emit signalModified();
    return *this;
}

QLinkedList<CBTolerance::EToleranceType>& CBTolerance::GetAvailableToleranceTypes()
{
    // Filled once, in the order table, max value, sliding friction; callers get a reference to
    // this shared list.
    if (m_aToleranceType.isEmpty()) {
        m_aToleranceType.append(TOLERANCE_TABLE);
        m_aToleranceType.append(TOLERANCE_MAX_VALUE);
        m_aToleranceType.append(TOLERANCE_SLIDING_FRICTION);
    }
    return m_aToleranceType;
}

QString CBTolerance::GetToleranceTypeName(EToleranceType type)
{
    switch (type) {
    case TOLERANCE_MAX_VALUE:
        return g_Translator.GetString(int(TOLERANCE_MSG_TYPE_MAX_VALUE));
    case TOLERANCE_SLIDING_FRICTION:
        return g_Translator.GetString(int(TOLERANCE_MSG_TYPE_SLIDING_FRICTION));
    // Any type not listed falls back to the table name.
    default:
        return g_Translator.GetString(int(TOLERANCE_MSG_TYPE_TABLE));
    }
}

void CBTolerance::SetVector(bool vector)
{
    // Emits only on a real change.
    if (vector == m_bVector)
        return;
    m_bVector = vector;
    emit signalModified();
}

// The coupling

void CBTolerance::SetCouplingSilent(CBCoupling* coupling)
{
    // Connections to a previous coupling are cut first. A null coupling leaves no connections and
    // a null pointer. Nothing is copied here; the slots act only on later changes.
    if (m_pCoupling)
        DisconnectCoupling();
    if (coupling) {
        CBBaseCoupling* values = coupling;
        m_aCouplingConnections.append(connect(&values->GetDiameter(), &CBBaseValue::signalModified, this,
            &CBTolerance::slotCouplingDiameterModified));
        m_aCouplingConnections.append(connect(&values->GetLeftDiameter(), &CBBaseValue::signalModified, this,
            &CBTolerance::slotCouplingLeftDiameterModified));
        m_aCouplingConnections.append(connect(&values->GetCouplingLength(), &CBBaseValue::signalModified,
            this, &CBTolerance::slotCouplingLengthModified));
        m_aCouplingConnections.append(connect(static_cast<CBObject*>(coupling), &CBObject::signalModified,
            this, &CBTolerance::slotCouplingFormatModified));
        m_aCouplingConnections.append(connect(static_cast<QObject*>(coupling), &QObject::destroyed, this,
            &CBTolerance::slotCouplingDestroyed, Qt::DirectConnection));
    }
    m_pCoupling = coupling;
}

void CBTolerance::SetCoupling(CBCoupling* coupling)
{
    SetCouplingSilent(coupling);
    if (!coupling)
        return;
    const CBBaseCoupling* values = coupling;
    {
        // Taking the coupling over is one change.
        const QSignalBlocker blocker(this);
        SetCouplingType(values->GetCouplingType());
        SetCouplingFormat(values->GetCouplingFormat());
    }
    emit signalModified();
}

CBBaseCoupling::ECouplingType CBTolerance::GetCouplingType() const
{
    // While a coupling is set its type wins over the stored one; the format below is always the
    // tolerance's own.
    if (m_pCoupling)
        return static_cast<const CBBaseCoupling*>(m_pCoupling)->GetCouplingType();
    return CBBaseCoupling::GetCouplingType();
}

CBBaseCoupling::ECouplingFormat CBTolerance::GetCouplingFormat() const
{
    return CBBaseCoupling::GetCouplingFormat();
}

double CBTolerance::GetRPM() const
{
    return m_pCoupling ? m_pCoupling->GetRPM().GetValue() : TOLERANCE_U;
}

void CBTolerance::slotCouplingDiameterModified()
{
    // The single diameter flag guards both the diameter and the left diameter, so setting either
    // by hand stops both from following.
    if (!m_pCoupling || m_bManualDiameter)
        return;
    const double value = static_cast<CBBaseCoupling*>(m_pCoupling)->GetDiameter().GetUnitValue();
    // An undefined or zero coupling value resets to the unit default, e.g. a zero diameter in an
    // inch system gives 10.
    if (value == TOLERANCE_U || value == 0.0)
        ResetCouplingDiameter();
    else
        SetDiameter(value, QStringLiteral(""));
}

void CBTolerance::slotCouplingLeftDiameterModified()
{
    if (!m_pCoupling || m_bManualDiameter)
        return;
    const double value = static_cast<CBBaseCoupling*>(m_pCoupling)->GetLeftDiameter().GetUnitValue();
    if (value == TOLERANCE_U || value == 0.0)
        ResetCouplingLeftDiameter();
    else
        SetLeftDiameter(value, QStringLiteral(""));
}

void CBTolerance::slotCouplingLengthModified()
{
    if (!m_pCoupling || m_bManualLength)
        return;
    const double value = static_cast<CBBaseCoupling*>(m_pCoupling)->GetCouplingLength().GetUnitValue();
    if (value == TOLERANCE_U || value == 0.0)
        ResetCouplingLength();
    else
        SetCouplingLength(value, QStringLiteral(""));
}

void CBTolerance::slotCouplingFormatModified()
{
    if (!m_pCoupling || m_bManualFormat)
        return;
    const ECouplingFormat format = static_cast<CBBaseCoupling*>(m_pCoupling)->GetCouplingFormat();
    // Sets the format only when it differs, so no change is reported for an identical value.
    if (format != GetCouplingFormat())
        SetCouplingFormat(format);
}

void CBTolerance::slotCouplingDestroyed()
{
    // The coupling is half gone: forget it without calling it.
    m_aCouplingConnections.clear();
    m_pCoupling = nullptr;
}

// Dimensions and format

void CBTolerance::SetManualCouplingDiameter(double value, const QString& text)
{
    // The flag is set before the value, so later coupling updates skip this dimension.
    m_bManualDiameter = true;
    SetDiameter(value, text);
    emit signalModified();
}

void CBTolerance::SetManualCouplingLeftDiameter(double value, const QString& text)
{
    m_bManualDiameter = true;
    SetLeftDiameter(value, text);
    emit signalModified();
}

void CBTolerance::SetManualCouplingLength(double value, const QString& text)
{
    m_bManualLength = true;
    SetCouplingLength(value, text);
    emit signalModified();
}

void CBTolerance::SetManualCouplingFormat(CBBaseCoupling::ECouplingFormat format)
{
    m_bManualFormat = true;
    SetCouplingFormat(format);
    emit signalModified();
}

void CBTolerance::ResetCouplingDiameter()
{
    SetDiameter(GetDefaultCouplingDiameterInCurrentUnits(), QStringLiteral(""));
}

void CBTolerance::ResetCouplingLeftDiameter()
{
    SetLeftDiameter(GetDefaultCouplingDiameterInCurrentUnits(), QStringLiteral(""));
}

void CBTolerance::ResetCouplingLength()
{
    SetCouplingLength(GetDefaultCouplingLengthInCurrentUnits(), QStringLiteral(""));
}

double CBTolerance::GetDefaultCouplingDiameterInCurrentUnits() const
{
    // Inch-mils and inch-thou systems get the inch default; every other unit system gets the
    // millimetre default.
    switch (CBBusinessSettings::GetInstance()->GetCurrentDistanceUnit()) {
    case CJXUnit::SYSTEM_INCH_MILS:
    case CJXUnit::SYSTEM_INCH_THOU:
        return DEFAULT_COUPLING_DIAMETER_VALUE_INCH;
    default:
        return DEFAULT_COUPLING_DIAMETER_VALUE_MM;
    }
}

double CBTolerance::GetDefaultCouplingLengthInCurrentUnits() const
{
    // The length default is the diameter default.
    return GetDefaultCouplingDiameterInCurrentUnits();
}

void CBTolerance::ClearManualFlags()
{
    // Only the flags are cleared; the dimensions keep their values until the coupling next reports
    // a change.
    m_bManualDiameter = false;
    m_bManualLength = false;
    m_bManualFormat = false;
}

bool CBTolerance::IsAnyManualFlagSet() const
{
    return m_bManualDiameter || m_bManualLength || m_bManualFormat;
}

bool CBTolerance::CheckIfDiameterAndLengthValuesAreDefault() const
{
    // Without a coupling nothing counts as default. A spacer also compares left diameter and
    // length, a cardan the length, every type the diameter and format.
    if (!m_pCoupling)
        return false;
    const CBBaseCoupling& coupling = *m_pCoupling;
    const ECouplingType type = GetCouplingType();
    if (type == CT_SPACER) {
        if (ToleranceDiffersInMm(GetLeftDiameter().GetValue(), coupling.GetLeftDiameter().GetValue()))
            return false;
        if (ToleranceDiffersInMm(GetCouplingLength().GetValue(), coupling.GetCouplingLength().GetValue()))
            return false;
    }
    if (type == CT_CARDAN
        && ToleranceDiffersInMm(GetCouplingLength().GetValue(), coupling.GetCouplingLength().GetValue()))
        return false;
    if (ToleranceDiffersInMm(GetDiameter().GetValue(), coupling.GetDiameter().GetValue()))
        return false;
    return GetCouplingFormat() == coupling.GetCouplingFormat();
}

// Limits in current units

bool CBTolerance::GetToleranceInCurrentUnitsValues(double& first, double& second, int level)
{
    // Outputs start undefined. Only the X direction is asked, at the given level, and this level
    // of the code always returns true.
    first = TOLERANCE_U;
    second = TOLERANCE_U;
    double firstValue = TOLERANCE_U;
    double secondValue = TOLERANCE_U;
    GetFirstValue(firstValue, DIRECTION_X, level);
    GetSecondValue(secondValue, DIRECTION_X, level);
    FormatResultUnitValues(firstValue, secondValue, first, second);
    return true;
}

bool CBTolerance::GetToleranceInCurrentUnits(QString& first, QString& second, int level)
{
    // Strings start empty and are filled only when the numeric query succeeds.
    first = CBBaseValue::EMPTY_STRING;
    second = CBBaseValue::EMPTY_STRING;
    double firstValue = TOLERANCE_U;
    double secondValue = TOLERANCE_U;
    if (!GetToleranceInCurrentUnitsValues(firstValue, secondValue, level))
        return false;
    FormatResultUnitPrecision(firstValue, secondValue, first, second);
    return true;
}

// Errors, changes, flipping

void CBTolerance::PropagateError(long kind, long messageID, const QString& method, const QString& text)
{
    SetError(kind, messageID, method, text);
}

void CBTolerance::EmitChangedSignal()
{
    emit signalModified();
}

void CBTolerance::Flip()
{
    // Only spacer couplings are mirrored.
    if (GetCouplingType() != CT_SPACER)
        return;
    // Diameters are swapped only when set by hand; followed diameters come from the coupling
    // anyway.
    if (m_bManualDiameter) {
        CBValue diameter;
        diameter = GetDiameter();
        GetDiameter() = GetLeftDiameter();
        GetLeftDiameter() = diameter;
    }
    // Left and right gap or angle formats trade places; any other format is kept.
    switch (GetCouplingFormat()) {
    case CF_GAP_OFFSET_LEFT:
        SetCouplingFormat(CF_GAP_OFFSET_RIGHT);
        break;
    case CF_GAP_OFFSET_RIGHT:
        SetCouplingFormat(CF_GAP_OFFSET_LEFT);
        break;
    case CF_ANGLE_OFFSET_LEFT:
        SetCouplingFormat(CF_ANGLE_OFFSET_RIGHT);
        break;
    case CF_ANGLE_OFFSET_RIGHT:
        SetCouplingFormat(CF_ANGLE_OFFSET_LEFT);
        break;
    default:
        break;
    }
}

// Documents and records

bool CBTolerance::SerializeHeader(QFile& file, bool loading)
{
    if (loading) {
        // The records that follow decide whether the document is good.
        m_ZorIrir.Load(file, true);
        return true;
    }
    // When saving, the current user name goes into the header before it is written.
    m_ZorIrir.SetFileHeaderUserName(CBBusinessSettings::GetInstance()->GetUserName());
    m_ZorIrir.Save(file, true);
    return true;
}

bool CBTolerance::Serialize(CBArchive& archive)
{
    // Subclasses wrap this record in their own; it keeps its own class ID.
    if (Begin(archive, CLASS_ID)) {
        if (CBBaseCoupling::Serialize(archive)) {
            if (archive.IsLoading()) {
                // Flags are cleared before reading. The read order, vector then diameter, length
                // and format, must match the write order below.
                ClearManualFlags();
                archive >> m_bVector >> m_bManualDiameter >> m_bManualLength >> m_bManualFormat;
            } else {
                archive << m_bVector << m_bManualDiameter << m_bManualLength << m_bManualFormat;
            }
            // The record is closed only when the base coupling record was handled.
            End(archive, CLASS_ID);
        }
    }
    return archive.GetLastError(false) == 0;
}

QT_WARNING_POP
