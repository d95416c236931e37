/*
 * Extends the fixation with a flange: outline and bolt-pattern sizes per direction, their shapes,
 * a mount type, a centre point and a list of bolt points the flange creates and deletes. Size
 * input runs through SetSize, which converts to millimetres, fills undefined sizes and then calls
 * SetSizes. SetSizes adjusts the other set of sizes, recursively, so the bolt pattern fits inside
 * the outline, and the bolts are then generated again with the same count. Moving the centre moves
 * every bolt by the opposite amount. State, error and serialize calls first handle the fixation
 * part and then each bolt.
 */
#include "shaftmodel/train/CBFlange.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBTranslator.h"
#include "basemodel/CBValidator.h"
#include "common/CJXUnit.h"
#include "shaftmodel/train/CBBoltPoint.h"

#include <cmath>

namespace {

const long kFlangeSettingBolts = 11;
const long kFlangeMessageShapeName = 309000;
const long kFlangeMessageOtherShapeName = 309003;
const long kFlangeMessageMountTypeName = 309004;
const long kFlangeMessageOtherMountTypeName = 309006;
const long kFlangeMessageBoltLimit = 309007;
const long kFlangeMessageTooManyBolts = 309008;
const long kFlangeMessageNoBolt = 309009;
const long kFlangeMessageBoltIndex = 309014;
// A bolt record holds at least its own head and those of its shimmed point
// and its point.
const qint64 kFlangeBoltRecordMinimum = 36;
// The size rules settle after a few exchanges; this only stops a runaway.
const int kFlangeSizeDepthLimit = 16;

bool FlangeIsMetric()
{
    // No settings instance counts as metric.
    CBBusinessSettings* settings = CBBusinessSettings::GetInstance();
    return !settings || settings->GetCurrentDistanceUnit() == CJXUnit::SYSTEM_METRIC;
}

int FlangeDirectionIndex(EDirection direction)
{
    return direction == DIRECTION_Y ? 1 : 0;
}

// A null value pointer fails with the no-value message; otherwise the range check decides, with
// the minimum always included.
bool FlangeValidateRange(void* value, QString& message, CBValidator::ERange range, bool maxIncluded)
{
    if (!value) {
        message = g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    return CBValidator::IsInRange(*static_cast<double*>(value), range, message, true, maxIncluded);
}

} // namespace

QLinkedList<CBFlange::EShape> CBFlange::m_aShape;
QLinkedList<CBFlange::EMountType> CBFlange::m_aMountType;

CBFlange::CBFlange(QObject* parent, const char* name)
    : CBFixation(parent, name)
{
    // Every new flange starts with eight generated bolts.
    Init();
}

CBFlange::CBFlange(const CBFlange* source, QObject* parent, const char* name)
    : CBFixation(source, parent, name)
{
    // Init still generates the default bolts; CopyListOfBolts then replaces them with copies of
    // the source's bolts.
    Init();
    if (source) {
        CopyData(*source);
        CopyListOfBolts(*source);
    }
}

CBFlange::~CBFlange()
{
    // Bolts are deleted explicitly, so the list holds no pointers once the flange is gone.
    RemoveAllBolts();
}

void CBFlange::Init()
{
    const bool metric = FlangeIsMetric();
    // The centre starts at the origin.
    m_Center(0.0, 0.0, QString(), QString());
    for (int d = 0; d < 2; ++d) {
        m_aFlangeSize[d].SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
        m_aFlangeSize[d].SetValidateMethod(&CBFlange::ValidateSize, this);
        // Values are set before the connections below are made, so initialisation does not mark
        // the flange as modified.
        m_aFlangeSize[d].SetValueAndString(metric ? INITAL_SIZE_MM : INITAL_SIZE_INCH, QString());
        m_aBoltsSize[d].SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
        m_aBoltsSize[d].SetValidateMethod(&CBFlange::ValidateSize, this);
        m_aBoltsSize[d].SetValueAndString(metric ? INITAL_SIZE_BOLTS_MM : INITAL_SIZE_BOLTS_INCH, QString());
    }
    for (CBValue& size : m_aBoltsSize)
        connect(&size, &CBValue::signalModified, this, &CBObject::slotModified);
    for (CBValue& size : m_aFlangeSize)
        connect(&size, &CBValue::signalModified, this, &CBObject::slotModified);
    connect(&m_Center.GetX(), &CBValue::signalModified, this, &CBObject::slotModified);
    connect(&m_Center.GetY(), &CBValue::signalModified, this, &CBObject::slotModified);
    // GenerateBolts builds the pattern from the sizes set just above, so those must be in place
    // first.
    GenerateBolts(8);
}

// Copies shapes, sizes, modes, centre and starting angle, but not the bolts and not the fixation
// data.
void CBFlange::CopyData(const CBFlange& source)
{
    m_Center = source.m_Center;
    for (int d = 0; d < 2; ++d) {
        m_aFlangeSize[d] = source.m_aFlangeSize[d];
        m_aBoltsSize[d] = source.m_aBoltsSize[d];
    }
    m_eFlangeShape = source.m_eFlangeShape;
    m_eBoltsShape = source.m_eBoltsShape;
    m_eMountType = source.m_eMountType;
    m_eDisplayMode = source.m_eDisplayMode;
    m_eManualInputMode = source.m_eManualInputMode;
    m_dStartingAngle = source.m_dStartingAngle;
}

CBFlange& CBFlange::operator=(const CBFlange& other)
{
    if (this == &other)
        return *this;
    CopyData(other);
    CopyListOfBolts(other);
    // The base assignment comes last, so its signalModified follows the completed flange copy.
    CBFixation::operator=(other);
    return *this;
}

CBValue& CBFlange::GetFlangeSize(EDirection direction)
{
    return m_aFlangeSize[FlangeDirectionIndex(direction)];
}

CBValue& CBFlange::GetBoltsSize(EDirection direction)
{
    return m_aBoltsSize[FlangeDirectionIndex(direction)];
}

// Only a real change of shape reapplies each defined outline size, letting SetSizes refit the bolt
// pattern to the new shape.
void CBFlange::SetFlangeShape(EShape shape)
{
    if (shape == m_eFlangeShape)
        return;
    m_eFlangeShape = shape;
    for (EDirection d : { DIRECTION_X, DIRECTION_Y }) {
        // An undefined outline sets no limit.
        if (GetFlangeSize(d).IsDefined())
            SetSizes(true, GetFlangeSize(d).GetValue(), QString(), d);
    }
}

void CBFlange::SetBoltsShape(EShape shape)
{
    if (shape == m_eBoltsShape)
        return;
    m_eBoltsShape = shape;
    // Changing the bolt shape also reapplies the outline sizes, since the outline governs the fit.
    for (EDirection d : { DIRECTION_X, DIRECTION_Y }) {
        if (GetFlangeSize(d).IsDefined())
            SetSizes(true, GetFlangeSize(d).GetValue(), QString(), d);
    }
}

void CBFlange::SetMountType(EMountType type)
{
    if (type == m_eMountType)
        return;
    m_eMountType = type;
    emit signalModified();
}

void CBFlange::SetXYDisplay(EDisplayMode mode)
{
    if (mode == m_eDisplayMode)
        return;
    m_eDisplayMode = mode;
    emit signalModified();
}

bool CBFlange::SetFlangeSize(double value, const QString& text, EDirection direction)
{
    // Unlike the bolt setter, an unchanged outline value and text return success at once.
    if (GetFlangeSize(direction).IsEqual(value, text))
        return true;
    return SetSize(true, value, text, direction);
}

bool CBFlange::SetBoltsSize(double value, const QString& text, EDirection direction)
{
    return SetSize(false, value, text, direction);
}

bool CBFlange::SetSize(bool isFlange, double value, const QString& text, EDirection direction)
{
    CBValue& size = isFlange ? GetFlangeSize(direction) : GetBoltsSize(direction);
    // Setting either size to undefined deletes all bolts, because no pattern can be placed without
    // it.
    if (value == CJXUnit::UNDEFINED_VALUE) {
        size.SetUndefined();
        RemoveAllBolts();
        return true;
    }
    // Inch input is converted, so everything from here on works in millimetres.
    const double millimetres = FlangeIsMetric() ? value : CJXUnit::Inch2Mm(value);
    SetEmptySizes(millimetres, text);
    SetSizes(isFlange, millimetres, text, direction);
    // Bolts that exist are generated again with the same count to fit the new sizes; without bolts
    // nothing is generated.
    if (GetNumberOfBolts() > 0)
        return GenerateBolts(GetNumberOfBolts());
    return true;
}

void CBFlange::SetEmptySizes(double millimetres, const QString& /*text*/)
{
    if (millimetres == CJXUnit::UNDEFINED_VALUE)
        return;
    // Every undefined outline or bolt size takes the new value, so a first input defines all four
    // sizes.
    for (CBValue* size : { &m_aFlangeSize[0], &m_aFlangeSize[1], &m_aBoltsSize[0], &m_aBoltsSize[1] }) {
        if (!size->IsDefined())
            *size = millimetres;
    }
}

void CBFlange::SetSizes(bool isFlange, double millimetres, const QString& text, EDirection direction)
{
    // Each call that adjusts the other set of sizes goes one level deeper. At the depth limit a
    // call returns without setting anything.
    if (m_iSizeDepth >= kFlangeSizeDepthLimit)
        return;
    ++m_iSizeDepth;
    const int index = FlangeDirectionIndex(direction);
    const double root2 = std::sqrt(2.0);
    bool both = true;
    double bound = millimetres;
    bool apply = true;
    // For an outline, the bound is the largest bolt size that fits. A circle around a rectangle
    // pattern divides by √2. A polygon divides by √2 around a circle pattern and by 2 around a
    // rectangle pattern. Any other outline shape changes no bolt sizes.
    if (isFlange) {
        m_aFlangeSize[index] = millimetres;
        switch (m_eFlangeShape) {
        case SHAPE_CIRCLE:
            bound = m_eBoltsShape == SHAPE_RECTANGLE ? millimetres / root2 : millimetres;
            break;
        case SHAPE_RECTANGLE:
            // For a rectangle outline only the bolt size in the same direction is compared.
            both = false;
            break;
        case SHAPE_POLYGON:
            if (m_eBoltsShape == SHAPE_CIRCLE)
                bound = millimetres / root2;
            else if (m_eBoltsShape == SHAPE_RECTANGLE)
                bound = millimetres / 2.0;
            break;
        default:
            apply = false;
            break;
        }
        // Example: a polygon outline of 300 with a rectangle pattern gives a bound of 150. A bolt
        // size of 180 is cut to 150, and that call's bound of 2 × 150 = 300 is not above the
        // outline, so the adjusting stops.
        for (EDirection d : { DIRECTION_X, DIRECTION_Y }) {
            if (!apply || (!both && d != direction))
                continue;
            if (GetBoltsSize(d).GetValue() > bound)
                SetSizes(false, bound, text, d);
        }
    } else {
        // For bolts, the bound is the smallest outline that still holds the pattern; a larger
        // outline is never shrunk.
        both = false;
        switch (m_eBoltsShape) {
        case SHAPE_CIRCLE:
            m_aBoltsSize[index] = millimetres;
            if (m_eFlangeShape == SHAPE_POLYGON)
                bound = millimetres * root2;
            break;
        case SHAPE_RECTANGLE:
            m_aBoltsSize[index] = millimetres;
            if (m_eFlangeShape == SHAPE_CIRCLE) {
                // The pattern becomes a square.
                m_aBoltsSize[1 - index] = millimetres;
                bound = millimetres * root2;
                both = true;
            } else if (m_eFlangeShape == SHAPE_POLYGON) {
                bound = 2.0 * millimetres;
            }
            break;
        // A polygon pattern keeps the bound equal to its own size, so the outline is only raised
        // to at least that value.
        case SHAPE_POLYGON:
            m_aBoltsSize[index] = millimetres;
            break;
        default:
            apply = false;
            break;
        }
        // An unknown bolt shape stores nothing and triggers no outline adjustment.
        for (EDirection d : { DIRECTION_X, DIRECTION_Y }) {
            if (!apply || (!both && d != direction))
                continue;
            if (GetFlangeSize(d).GetValue() < bound)
                SetSizes(true, bound, text, d);
        }
    }
    --m_iSizeDepth;
}

void CBFlange::SetCenterXValue(double value, const QString& text)
{
    SetCenterValue(value, text, DIRECTION_X);
}

void CBFlange::SetCenterYValue(double value, const QString& text)
{
    SetCenterValue(value, text, DIRECTION_Y);
}

void CBFlange::SetCenterValue(double value, const QString& text, EDirection direction)
{
    CBValue& coordinate = direction == DIRECTION_X ? m_Center.GetX() : m_Center.GetY();
    if (coordinate.IsEqual(value, text))
        return;
    // Only a move from one defined value to another shifts the bolts; defining or clearing the
    // centre leaves them in place.
    const bool shift = coordinate.IsDefined() && value != CJXUnit::UNDEFINED_VALUE;
    // The difference is taken from GetUnitValue, the same kind of value the new value is given in.
    const double change = shift ? value - coordinate.GetUnitValue() : 0.0;
    if (direction == DIRECTION_X)
        m_Center.SetX(value, text);
    else
        m_Center.SetY(value, text);
    if (shift) {
        CBPoint delta;
        delta(direction == DIRECTION_X ? change : 0.0, direction == DIRECTION_Y ? change : 0.0, QString(),
            QString());
        CorrectByCenterChange(delta);
    }
    emit signalModified();
}

// Bolts are moved against the centre. Example: centre X going from 5 to 8 gives a change of 3, so
// a bolt at X 10 becomes 7. A signal is sent for each bolt.
void CBFlange::CorrectByCenterChange(CBPoint& change)
{
    for (CBBoltPoint* bolt : m_Bolts) {
        *bolt -= change;
        emit signalModified();
    }
}

CBBoltPoint* CBFlange::GetBoltAt(long index) const
{
    // Out-of-range indexes give null rather than an error.
    if (index < 0 || index >= GetNumberOfBolts())
        return nullptr;
    return m_Bolts[int(index)];
}

CBBoltPoint* CBFlange::AddBolt(double first, double second, bool cartesian)
{
    const char* method = "AddBolt";
    // Two limits apply, the configured count first and then the fixed maximum. The first one
    // reached decides which error is recorded.
    const long limit = CBBusinessSettings::GetInstance()->GetSettingLong(kFlangeSettingBolts);
    if (GetNumberOfBolts() >= limit) {
        SetError(KIND_LIMIT, kFlangeMessageBoltLimit, method,
            g_Translator.GetString(int(kFlangeMessageBoltLimit)).arg(limit));
        return nullptr;
    }
    if (GetNumberOfBolts() >= MAXIMUM_NUMBER_OF_BOLTS) {
        SetError(KIND_NOT_ALLOWED, kFlangeMessageTooManyBolts, method, "");
        return nullptr;
    }
    auto* bolt = new CBBoltPoint();
    connect(bolt, &CBObject::signalModified, this, &CBObject::slotChildModified);
    bolt->SetXYMode(cartesian);
    // In cartesian mode the two numbers are X and Y; otherwise they are angle and radius.
    if (cartesian) {
        bolt->SetX(first, QString());
        bolt->SetY(second, QString());
    } else {
        bolt->SetAngle(first, QString());
        bolt->SetRadious(second, QString());
    }
    m_Bolts.append(bolt);
    emit signalModified();
    return bolt;
}

bool CBFlange::DeleteBoltAt(int index)
{
    // A bad index records a limit error carrying the index and leaves the list unchanged.
    if (index < 0 || index >= m_Bolts.count()) {
        SetError(KIND_LIMIT, kFlangeMessageBoltIndex, "DeleteBoltAt",
            g_Translator.GetString(int(kFlangeMessageBoltIndex)).arg(index));
        return false;
    }
    // takeAt removes the entry before the bolt is deleted, so the list never holds a dangling
    // pointer.
    delete m_Bolts.takeAt(index);
    emit signalModified();
    return true;
}

void CBFlange::RemoveAllBolts()
{
    qDeleteAll(m_Bolts);
    m_Bolts.clear();
    emit signalModified();
}

bool CBFlange::CopyListOfBolts(const CBFlange& source)
{
    // Copying from itself returns early, because clearing first would delete the very bolts to be
    // copied.
    if (&source == this)
        return true;
    RemoveAllBolts();
    for (const CBBoltPoint* bolt : source.m_Bolts) {
        // Each copy is parented to this flange and reports through slotModified.
        auto* copy = new CBBoltPoint(bolt, this);
        connect(copy, &CBObject::signalModified, this, &CBObject::slotModified);
        m_Bolts.append(copy);
    }
    emit signalModified();
    return true;
}

void CBFlange::Flip()
{
    CBFixation::Flip();
    // Flipping negates the X of the centre and of every bolt. Undefined coordinates are left
    // undefined, and Y is never changed.
    CBValue& centreX = m_Center.GetX();
    if (centreX.IsDefined())
        m_Center.SetX(-centreX.GetUnitValue(), QString());
    for (CBBoltPoint* bolt : m_Bolts) {
        CBValue& x = bolt->GetX();
        if (x.IsDefined())
            bolt->SetX(-x.GetUnitValue(), QString());
    }
}

// With recursive set, state changes reach every bolt as well.
void CBFlange::SetState(int bits, bool recursive)
{
    CBFixation::SetState(bits, recursive);
    if (recursive) {
        for (CBBoltPoint* bolt : m_Bolts)
            bolt->SetState(bits, true);
    }
}

void CBFlange::ClearState(bool recursive)
{
    CBFixation::ClearState(recursive);
    if (recursive) {
        for (CBBoltPoint* bolt : m_Bolts)
            bolt->ClearState(true);
    }
}

void CBFlange::ClearError(bool recursive)
{
    CBFixation::ClearError(recursive);
    if (recursive) {
        for (CBBoltPoint* bolt : m_Bolts)
            bolt->ClearError(true);
    }
}

long CBFlange::GetRecursiveError(bool clear)
{
    // The flange's own error wins. Otherwise the first bolt with a nonzero error decides, and 0
    // means no error anywhere.
    if (const long own = GetLastError(clear))
        return own;
    for (CBBoltPoint* bolt : m_Bolts) {
        if (const long error = bolt->GetRecursiveError(clear))
            return error;
    }
    return 0;
}

QString CBFlange::GetShapeName(EShape shape)
{
    // Names for the listed shapes come from a base message plus the shape value; any other value
    // gets a fixed fallback message.
    if (shape >= SHAPE_CIRCLE && shape <= SHAPE_POLYGON)
        return g_Translator.GetString(int(kFlangeMessageShapeName + shape));
    return g_Translator.GetString(int(kFlangeMessageOtherShapeName));
}

QString CBFlange::GetMountTypeName(EMountType type)
{
    // Only the first two mount types have computed names; every other value gets the fallback
    // name.
    if (type == MOUNT_TYPE_0 || type == MOUNT_TYPE_1)
        return g_Translator.GetString(int(kFlangeMessageMountTypeName + type));
    return g_Translator.GetString(int(kFlangeMessageOtherMountTypeName));
}

QLinkedList<CBFlange::EShape>& CBFlange::GetAvailableShapes()
{
    // Lazily filled static list, returned as a modifiable reference shared by all callers.
    if (m_aShape.isEmpty())
        m_aShape << SHAPE_CIRCLE << SHAPE_RECTANGLE << SHAPE_POLYGON;
    return m_aShape;
}

QLinkedList<CBFlange::EMountType>& CBFlange::GetAvailableMountTypes()
{
    // Mount type 2 has a name but is not offered.
    if (m_aMountType.isEmpty())
        m_aMountType << MOUNT_TYPE_0 << MOUNT_TYPE_1;
    return m_aMountType;
}

bool CBFlange::ValidateSize(void* value, void* /*context*/, QString& message)
{
    return FlangeValidateRange(value, message, CBValidator::RANGE_DIMENSION_POSITIVE, true);
}

bool CBFlange::ValidateXYCoordinate(void* value, void* /*context*/, QString& message)
{
    return FlangeValidateRange(value, message, CBValidator::RANGE_BDOUBLE, true);
}

// The upper angle bound is excluded, unlike the size and coordinate checks.
bool CBFlange::ValidateAngle(void* value, void* /*context*/, QString& message)
{
    return FlangeValidateRange(value, message, CBValidator::RANGE_ANGLE_0_360, false);
}

bool CBFlange::Serialize(CBArchive& archive)
{
    // Without the fixation's part the record stays open.
    if (!Begin(archive, CLASS_ID))
        return false;
    if (!CBFixation::Serialize(archive))
        return false;
    // Store and load must keep the same order: fixation part, four enums, centre, bolts, both size
    // tables, then input mode and starting angle.
    if (archive.IsStoring()) {
        archive << int(m_eFlangeShape) << int(m_eBoltsShape) << int(m_eMountType) << int(m_eDisplayMode);
        m_Center.SavePoint(archive);
        SerializeBoltPoints(archive);
        archive.WriteBValueTable(m_aFlangeSize, 2);
        archive.WriteBValueTable(m_aBoltsSize, 2);
        archive << int(m_eManualInputMode) << m_dStartingAngle;
    } else {
        // Enums travel as ints and are read into locals that start with the current values.
        int flangeShape = m_eFlangeShape;
        int boltsShape = m_eBoltsShape;
        int mountType = m_eMountType;
        int displayMode = m_eDisplayMode;
        archive >> flangeShape >> boltsShape >> mountType >> displayMode;
        m_eFlangeShape = EShape(flangeShape);
        m_eBoltsShape = EShape(boltsShape);
        m_eMountType = EMountType(mountType);
        m_eDisplayMode = EDisplayMode(displayMode);
        m_Center.LoadPoint(archive);
        SerializeBoltPoints(archive);
        archive.ReadBValueTable(m_aFlangeSize, 2);
        archive.ReadBValueTable(m_aBoltsSize, 2);
        int manualInput = 0;
        archive >> manualInput >> m_dStartingAngle;
        // A loaded input mode outside the known range falls back to MANUAL_INPUT_3.
        m_eManualInputMode = manualInput >= MANUAL_INPUT_CONFIRMED && manualInput <= MANUAL_INPUT_4
            ? EManualInputMode(manualInput)
            : MANUAL_INPUT_3;
    }
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}

bool CBFlange::SerializeBoltPoints(CBArchive& archive)
{
    // An archive already in error is left untouched.
    if (archive.GetLastError(false) != 0)
        return false;
    if (archive.IsStoring()) {
        archive << int(m_Bolts.count());
        for (CBBoltPoint* bolt : m_Bolts)
            bolt->Serialize(archive);
        return archive.GetLastError(false) == 0;
    }
    // Loading always replaces the current bolts, even when the count read is refused.
    RemoveAllBolts();
    int count = 0;
    archive >> count;
    // Refuse a count the record cannot hold before reading any bolt.
    if (count < 0 || count > archive.GetLastObjectUnreadBytes() / kFlangeBoltRecordMinimum)
        return false;
    // Example: 360 unread bytes allow at most 360 / 36 = 10 bolts.
    for (int i = 0; i < count && archive.GetLastError(false) == 0; ++i) {
        // Each record is read into a stack scratch bolt first, so a failed read adds nothing to
        // the list.
        CBBoltPoint scratch;
        if (!scratch.Serialize(archive))
            return false;
        // The stored bolt is a copy parented to this flange.
        auto* bolt = new CBBoltPoint(&scratch, this);
        // Changes on a bolt read from a file mark the flange like any other.
        connect(bolt, &CBObject::signalModified, this, &CBObject::slotModified);
        m_Bolts.append(bolt);
    }
    return archive.GetLastError(false) == 0;
}
