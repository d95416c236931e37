/*
 * Shows and edits the tolerance settings of the current coupling on a list of dimension fields:
 * speed and diameter, the table limits as read-only labels, and the user's maximum values.
 * UpdateControl rebuilds everything. Init resets the eight CBValue members and the flags,
 * LoadTolerances reads the coupling's tolerances and the profile's layout flags into them, and
 * then labels and editors are added at fixed pixel positions for the coupling type. Focus order
 * splits the fields into a table region (the first GetNumberOfTableToleranceFields elements) and a
 * user region, and moving between the two switches the coupling's tolerance type. Validators bound
 * to the user values check bounds per coupling format, and StoreTolerances writes those values
 * back as the X and Y maximum-value tolerance, warning and reloading when the model refuses them.
 */
#include "apps/shaft/results/CSHCouplingTolerancesControl.h"

#include "apps/shaft/train/CSHTrainController.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBMath.h"
#include "basemodel/CBTranslator.h"
#include "basemodel/CBValidator.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXBDimensionsListItem.h"
#include "shaftmodel/measurements/CBTolerance.h"
#include "shaftmodel/measurements/CBToleranceMaxValue.h"
#include "shaftmodel/measurements/CBToleranceTable.h"
#include "shaftmodel/train/CBBaseCoupling.h"
#include "shaftmodel/train/CBCoupling.h"
#include "translate/CITranslator.h"
#include "translate/TextNumbers.h"

#include <QChar>
#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QRect>

#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

// Index into the display scheme's fonts, cast to CDSDisplayScheme::EFont in Init.
const int kTolFont = 265;
// Business setting read as a bool: when true, angles are entered in degrees, otherwise in
// milliradians.
const long kTolSettingDegrees = 14;

// Translator message IDs that TolWithinBound fills with 0 and the bound: the angle one serves
// angle formats, the diameter one gap formats, and the offset one offset formats.
const long kTolMsgAngle = 301035;
const long kTolMsgDiameter = 301036;
const long kTolMsgOffset = 301037;

// Profile keys. A non-zero value of the first gives separate X and Y user rows. The spacer format
// selects spacer texts and the spacer diameter field. The last two give the starting numbers of
// new speed and diameter fields.
const char* const kTolNonSymmetricKey = "SH_USER_TOLERANCE_NONSYMMETRICAL";
const char* const kTolSpacerFormatKey = "SH_DETAILS_SPACER_FORMAT";
const char* const kTolDefaultRpmKey = "SH_DEFAULT_RPM_VALUE";
const char* const kTolDefaultDiameterKey = "SH_DEFAULT_DIAMETER_VALUE";

// Flags of the fields: the speed editor shows no unit, the diameter editor
// opens on its focus rectangle, user editors show the angle unit.
const int kTolSpeedFlags
    = CJXBDimensionsListItem::DIMENSION_NO_UNITS_LABEL | CJXBDimensionsListItem::DIMENSION_USE_FOCUS_RECT;
const int kTolDiameterFlags
    = CJXBDimensionsListItem::DIMENSION_EDITOR_AT_FOCUS_RECT | CJXBDimensionsListItem::DIMENSION_USE_FOCUS_RECT;
const int kTolUserFlags
    = CJXBDimensionsListItem::DIMENSION_COUPLING_ANGLE_UNIT | CJXBDimensionsListItem::DIMENSION_USE_FOCUS_RECT;

// Alignment codes passed as the last argument of AddLabel.
const int kTolLabelCentre = 0;
const int kTolLabelLeft = 1;
const int kTolLabelRight = 2;

// The table's two rows of limits, each named by its level with the smiley
// and the word of the tolerance table screen's columns, in their order:
// the wider (acceptable) limits above the tighter (excellent) ones.
const int kTolWiderRowTop = 40;
// With 18-pixel rows, the wider row spans y 40 to 57 and the tighter row y 59 to 76, one pixel
// apart.
const int kTolTighterRowTop = 59;
const int kTolRowHeight = 18;
const int kTolLevelSmileyLeft = 84;
const int kTolLevelSmileySize = 16;
const int kTolLevelWordLeft = 102;
const int kTolLevelWordRight = 160;
// Display-scheme pixmap IDs of the level smileys, drawn by CreateBackgroundPixmap.
const long kTolWiderSmiley = 0x08004067;
const long kTolTighterSmiley = 0x08004004;
// Text IDs of the level words, added as labels by UpdateControl.
const int kTolWiderWord = K4_TEXT(2514);
const int kTolTighterWord = K4_TEXT(2513);
// The limit columns right of the level names.
const int kTolFirstLimitLeft = 162;
// Two limit columns for two-value couplings; single-value couplings use one wider column that ends
// at kTolSingleLimitRight.
const int kTolFirstLimitRight = 234;
const int kTolSecondLimitLeft = 237;
const int kTolSecondLimitRight = 309;
const int kTolSingleLimitRight = 262;

// Null when no profile instance exists, so every profile read falls back to its default.
CSAApplicationProfile* TolProfile()
{
    return CSAApplicationProfile::CheckInstance() ? CSAApplicationProfile::GetInstance() : nullptr;
}

// Gives fallback when there is no profile, and also resets value when GetParam reports failure, so
// the result is either the stored number or fallback.
int TolProfileInt(const char* key, int fallback)
{
    int value = fallback;
    if (CSAApplicationProfile* profile = TolProfile())
        if (!profile->GetParam(key, value))
            value = fallback;
    return value;
}

double TolProfileDouble(const char* key, double fallback)
{
    double value = fallback;
    if (CSAApplicationProfile* profile = TolProfile())
        if (!profile->GetParam(key, value))
            value = fallback;
    return value;
}

// Null before the controller singleton exists; the callers treat that as "not rotated" or "not
// enabled".
CSHTrainController* TolController()
{
    return CJXSingleton<CSHTrainController>::CheckInstance() ? CJXSingleton<CSHTrainController>::GetInstance()
                                                               : nullptr;
}

bool TolViewRotated()
{
    CSHTrainController* controller = TolController();
    return controller && controller->IsViewRotated();
}

// Without business settings, angles are taken as milliradians.
bool TolDegrees()
{
    CBBusinessSettings* settings = CBBusinessSettings::GetInstance();
    return settings && settings->GetSettingBool(kTolSettingDegrees);
}

// Without business settings, distances are taken as metric.
bool TolMetric()
{
    CBBusinessSettings* settings = CBBusinessSettings::GetInstance();
    return !settings || settings->GetCurrentDistanceUnit() == CJXUnit::SYSTEM_METRIC;
}

// A length in millimetres as entered: millimetres, or mils in inch units.
double TolLengthBound(double millimetres)
{
    // Outside metric units the current-unit number is turned into mils, so a 100 mm bound becomes
    // about 3937 mils when the current unit is inch.
    double bound = CBValidator::DistanceInCurrentUnit(millimetres);
    if (!TolMetric())
        bound = CJXUnit::Inch2Mils(bound);
    return bound;
}

// 90 degrees in the unit the angles are entered in.
double TolRightAngleBound()
{
    // In milliradians, 90 degrees is pi/2 rad, about 1570.8 mrad.
    if (TolDegrees())
        return CBValidator::ANGLE_90;
    return CJXUnit::Rad2Mrad(CJXUnit::Degree2Rad(CBValidator::ANGLE_90));
}

// Linear search, so an empty list matches nothing.
bool TolFormatIs(int format, std::initializer_list<int> formats)
{
    for (int entry : formats)
        if (entry == format)
            return true;
    return false;
}

// 0 < value < bound, else the message with 0 and the bound filled in.
bool TolWithinBound(double value, double bound, long messageID, QString& message)
{
    // Both ends are exclusive: zero, negatives and a value equal to the bound all fail. The
    // callers accept zero before they get here.
    if (value > 0.0 && value < bound)
        return true;
    const QChar fill(' ');
    // Fills %1 with 0 and %2 with the bound in 'g' format with six significant digits, so a bound
    // of 1570.796 shows as 1570.8.
    message = g_Translator.GetString(int(messageID)).arg(0.0, 0, 'g', 6, fill).arg(bound, 0, 'g', 6, fill);
    return false;
}

// Range check shared by both validators, applied after any format bound.
bool TolInRange(double value, QString& message)
{
    return CBValidator::IsInRange(value, CBValidator::RANGE_BDOUBLE_NOT_NEGATIVE, message, true, true);
}

// The display-unit number of a user value as the model takes it: angles in
// milliradians.
double TolModelNumber(const CBValue& value, bool degrees)
{
    // Only defined angle values are converted. For example, 0.5 degrees becomes 0.5·pi/180 =
    // 0.008727 rad, which is 8.727 mrad. An undefined value keeps its marker unscaled.
    double number = value.GetUnitValue();
    if (degrees && value.GetRepresenting() == CBBaseValue::REPRESENTATION_ANGLE && value.IsDefined())
        number = CJXUnit::Rad2Mrad(CJXUnit::Degree2Rad(number));
    return number;
}

void TolSetAbsolute(CBValue& value, double number)
{
    // Stores the magnitude, so a limit of -0.05 shows as 0.05. The undefined marker is kept as it
    // is, because fabs would change it. The text is cleared.
    if (number == CJXUnit::UNDEFINED_VALUE)
        value.SetValueAndString(CJXUnit::UNDEFINED_VALUE, QString());
    else
        value.SetValueAndString(std::fabs(number), QString());
}

bool TolHasValue(const CBValue& value)
{
    // A value that rounds to zero counts as empty, the same as an undefined one.
    return value.IsDefined() && CBMath::RoundToZero(value.GetValue()) != 0.0;
}

QPixmap TolPicture(long id)
{
    // Starts as a null pixmap; the smiley drawing skips the picture when it is still null.
    QPixmap picture;
    CDSDisplayScheme::GetPixmap(id, picture);
    return picture;
}

// Couplings whose table limits the control shows.
bool TolShowsTableLimits(const CBBaseCoupling* set)
{
    // A null coupling maps to -1 and so to false. The four types listed are the ones for which
    // GetNumberOfTableToleranceFields returns a non-zero count.
    switch (set ? set->GetCouplingType() : -1) {
    case CBBaseCoupling::CT_SHORT_FLEX:
    case CBBaseCoupling::CT_SINGLE_PLAIN:
    case CBBaseCoupling::CT_CARDAN:
    case CBBaseCoupling::CT_SPACER:
        return true;
    default:
        return false;
    }
}

QRect TolRow(int left, int top, int right)
{
    // QRect corners are inclusive, so a row starting at y 40 ends at 57 and is exactly
    // kTolRowHeight pixels high.
    return QRect(QPoint(left, top), QPoint(right, top + kTolRowHeight - 1));
}

} // namespace

CSHCouplingTolerancesControl::CSHCouplingTolerancesControl(QWidget* parent, Qt::WindowFlags flags)
    : CJXBDimensionsControl(parent, flags)
    , m_bSymmetric(true)
    , m_bSpacerValueTexts(true)
    , m_bSpacerDiameter(true)
{
    // Init leaves the values undefined and the flags true; UpdateControl must run before the
    // control shows a coupling.
    Init();
}

CSHCouplingTolerancesControl::~CSHCouplingTolerancesControl() = default;

void CSHCouplingTolerancesControl::Init()
{
    // Auto advance is turned off because OnDimensionEditing moves focus itself and must not step
    // across the table/user boundary.
    SetAutoAdvance(false);
    SetDefaultFont(CDSDisplayScheme::EFont(kTolFont));
    m_bSymmetric = true;
    m_bSpacerValueTexts = true;
    m_bSpacerDiameter = true;
    // Removes the validators and resets the units and representation of all eight values.
    // UpdateControl binds the validators again, and LoadTolerances sets the real representation.
    for (CBValue* value : { &m_UserFirst, &m_UserSecond, &m_UserFirstY, &m_UserSecondY, &m_TableFirst1,
             &m_TableSecond1, &m_TableFirst2, &m_TableSecond2 }) {
        *value = CBValue();
        value->SetValidateMethod(nullptr, nullptr);
        value->UseAngleUnit(CJXUnit::ANGLE_MRAD);
        value->SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE_ROUNDED);
    }
    ClearValues();
}

void CSHCouplingTolerancesControl::ClearValues()
{
    // Changes only the numbers; the representation, precision and validator of each value stay as
    // set.
    for (CBValue* value : { &m_UserFirst, &m_UserSecond, &m_UserFirstY, &m_UserSecondY, &m_TableFirst1,
             &m_TableSecond1, &m_TableFirst2, &m_TableSecond2 })
        value->SetValueAndString(CJXUnit::UNDEFINED_VALUE, QString());
}

void CSHCouplingTolerancesControl::LoadTolerances()
{
    // Without a profile the control is symmetric with no spacer texts and no spacer diameter,
    // unlike Init, which leaves both spacer flags true.
    m_bSymmetric = true;
    m_bSpacerValueTexts = false;
    m_bSpacerDiameter = false;
    if (TolProfile()) {
        const int spacerFormat = TolProfileInt(kTolSpacerFormatKey, 0);
        // Spacer format 1 gives spacer texts and the diameter field; 2 or 3 give only the diameter
        // field; 0 or any other value gives neither.
        m_bSpacerValueTexts = spacerFormat == 1;
        m_bSpacerDiameter = spacerFormat >= 1 && spacerFormat <= 3;
        m_bSymmetric = TolProfileInt(kTolNonSymmetricKey, 0) == 0;
    }
    const CJXUnit::EAngleUnit angleUnit = TolDegrees() ? CJXUnit::ANGLE_DEGREE : CJXUnit::ANGLE_MRAD;

    // Index i pairs the first and second value of the same row: 0 is user X, 1 user Y, 2 the
    // tighter table limits, 3 the wider ones.
    CBValue* firstValues[4] = { &m_UserFirst, &m_UserFirstY, &m_TableFirst1, &m_TableFirst2 };
    CBValue* secondValues[4] = { &m_UserSecond, &m_UserSecondY, &m_TableSecond1, &m_TableSecond2 };
    // Representation follows the drawn coupling, while the other methods use the document-view
    // coupling.
    CBCoupling* displayed = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DRAWN);
    if (displayed) {
        CBBaseValue::ERepresentation first = CBBaseValue::REPRESENTATION_MILI_DISTANCE_ROUNDED;
        CBBaseValue::ERepresentation second = CBBaseValue::REPRESENTATION_MILI_DISTANCE_ROUNDED;
        const int format = displayed->GetCouplingFormat();
        // Angle formats with an offset get an angle first and a distance second;
        // angle-left/angle-right gets two angles; the gap and offset formats get two distances;
        // any other format keeps the rounded mili-distance from Init.
        if (TolFormatIs(format,
                { CBBaseCoupling::CF_ANGLE, CBBaseCoupling::CF_ANGLE_OFFSET, CBBaseCoupling::CF_ANGLE_OFFSET_LEFT,
                    CBBaseCoupling::CF_ANGLE_OFFSET_RIGHT })) {
            first = CBBaseValue::REPRESENTATION_ANGLE;
            second = CBBaseValue::REPRESENTATION_MILI_DISTANCE;
        } else if (format == CBBaseCoupling::CF_ANGLE_LEFT_ANGLE_RIGHT) {
            first = CBBaseValue::REPRESENTATION_ANGLE;
            second = CBBaseValue::REPRESENTATION_ANGLE;
        } else if (TolFormatIs(format,
                       { CBBaseCoupling::CF_GAP, CBBaseCoupling::CF_GAP_OFFSET,
                           CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT, CBBaseCoupling::CF_GAP_LEFT_GAP_RIGHT,
                           CBBaseCoupling::CF_GAP_OFFSET_LEFT, CBBaseCoupling::CF_GAP_OFFSET_RIGHT })) {
            first = CBBaseValue::REPRESENTATION_MILI_DISTANCE;
            second = CBBaseValue::REPRESENTATION_MILI_DISTANCE;
        }
        for (int i = 0; i < 4; ++i) {
            firstValues[i]->SetRepresenting(first);
            secondValues[i]->SetRepresenting(second);
        }
    }
    // Precision is set after the representation because GetValuePrecision chooses it by
    // representation.
    for (int i = 0; i < 4; ++i) {
        for (CBValue* value : { firstValues[i], secondValues[i] }) {
            value->UseAngleUnit(angleUnit);
            value->SetPrecision(GetValuePrecision(value));
        }
    }
    // Clearing first means a tolerance that is missing in the model shows as undefined. Without a
    // drawn coupling, all eight values stay undefined.
    ClearValues();
    if (!displayed)
        return;

    CBTolerance* maximum = displayed->GetTolerance(CBTolerance::TOLERANCE_MAX_VALUE);
    // The type check guards the static_cast to CBToleranceMaxValue below.
    if (maximum && maximum->GetToleranceType() == CBTolerance::TOLERANCE_MAX_VALUE) {
        double first = CJXUnit::UNDEFINED_VALUE;
        double second = CJXUnit::UNDEFINED_VALUE;
        maximum->GetToleranceInCurrentUnitsValues(first, second, 0);
        TolSetAbsolute(m_UserFirst, first);
        TolSetAbsolute(m_UserSecond, second);
        // Reset so that the Y values cannot inherit the X numbers if the Y read leaves them
        // untouched.
        first = second = CJXUnit::UNDEFINED_VALUE;
        static_cast<CBToleranceMaxValue*>(maximum)->GetYToleranceInCurrentUnitsValues(first, second, 0);
        TolSetAbsolute(m_UserFirstY, first);
        TolSetAbsolute(m_UserSecondY, second);
    }
    CBTolerance* table = displayed->GetTolerance(CBTolerance::TOLERANCE_TABLE);
    if (table && table->GetToleranceType() == CBTolerance::TOLERANCE_TABLE) {
        // Each text is trimmed and parsed on its own: " 0.05 " gives 0.05, while an empty or
        // non-numeric text leaves that limit undefined.
        QString texts[4];
        if (static_cast<CBToleranceTable*>(table)->GetTableToleranceInCurrentUnits(
                texts[0], texts[1], texts[2], texts[3])) {
            // Maps texts 0 to 3 to tighter first, tighter second, wider first and wider second.
            CBValue* targets[4] = { &m_TableFirst1, &m_TableSecond1, &m_TableFirst2, &m_TableSecond2 };
            for (int i = 0; i < 4; ++i) {
                bool number = false;
                const double value = texts[i].trimmed().toDouble(&number);
                TolSetAbsolute(*targets[i], number ? value : CJXUnit::UNDEFINED_VALUE);
            }
        }
    }
}

// Decimals: degrees use 3 at high resolution and 2 at standard; milliradians 2 or 1; metric
// distances 3 or 2; inch distances 2 at any resolution. A standard-resolution metric coupling
// therefore shows 2 decimals.
short CSHCouplingTolerancesControl::GetValuePrecision(CBValue* value) const
{
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT);
    const bool high = coupling && coupling->GetResolution() != CBBaseCoupling::RES_STANDARD;
    if (value && value->GetRepresenting() == CBBaseValue::REPRESENTATION_ANGLE) {
        if (TolDegrees())
            return high ? 3 : 2;
        return high ? 2 : 1;
    }
    if (TolMetric())
        return high ? 3 : 2;
    return 2;
}

// Counts the editors that AddCouplingFields adds before the user editors: speed and diameter for
// short flex, speed alone for single plain and cardan, and speed plus a diameter only when spacer
// diameter is enabled. Focus indices below this count form the table region.
int CSHCouplingTolerancesControl::GetNumberOfTableToleranceFields() const
{
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT);
    if (!coupling)
        return 0;
    switch (coupling->GetCouplingType()) {
    case CBBaseCoupling::CT_SHORT_FLEX:
        return 2;
    case CBBaseCoupling::CT_SINGLE_PLAIN:
    case CBBaseCoupling::CT_CARDAN:
        return 1;
    case CBBaseCoupling::CT_SPACER:
        return m_bSpacerDiameter ? 2 : 1;
    default:
        return 0;
    }
}

bool CSHCouplingTolerancesControl::IsTableToleranceFieldFocused() const
{
    // On a short flex coupling, element 1 (diameter) is in the table region and element 2 (the
    // first user value) is not. A negative focus index also counts as table.
    return GetFocusedElement() < GetNumberOfTableToleranceFields();
}

void CSHCouplingTolerancesControl::UpdateControl()
{
    // Init must run before LoadTolerances: it resets the flags and representations that
    // LoadTolerances then sets from the profile and the coupling.
    Init();
    SetBackgroundPixmap(QPixmap());
    RemoveDimensions();
    RemoveLabels();
    LoadTolerances();

    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT);
    // Without a coupling only the hint is refreshed, so the control stays empty.
    if (!coupling) {
        ShowFocusedLabelHint();
        return;
    }
    CBBaseCoupling* set = coupling;

    const QString firstUnit = set->GetFirstValueUnitName();
    const QString secondUnit = set->GetSecondValueUnitName();
    // For example, "[mm]" and "[mrad]" join to "[mm][mrad]", 10 characters, so both are shown. A
    // pair of 16 characters or more shows only the first unit.
    QString units = "[" + firstUnit + "]";
    if (firstUnit != secondUnit && !secondUnit.isEmpty()) {
        const QString both = units + "[" + secondUnit + "]";
        if (both.length() < 16)
            units = both;
    }

    // Validators get the coupling as their context and cast it back. They must be bound after
    // Init, which removes them.
    m_UserFirst.SetValidateMethod(ValidateFirstValue, set);
    m_UserFirstY.SetValidateMethod(ValidateFirstValue, set);
    m_UserSecond.SetValidateMethod(ValidateSecondValue, set);
    m_UserSecondY.SetValidateMethod(ValidateSecondValue, set);

    const QPoint none(0, 0);
    // The units (right-aligned) and the heading (left-aligned) share the same top rectangle.
    AddLabel(QRect(QPoint(10, 1), QPoint(309, 18)), none, nullptr, units, kTolLabelRight);
    AddLabel(QRect(QPoint(7, 21), QPoint(81, 38)), none, nullptr, CITranslator::Str(1406), kTolLabelCentre);
    AddLabel(QRect(QPoint(10, 1), QPoint(309, 18)), none, nullptr, CITranslator::Str(3225), kTolLabelLeft);
    AddLabel(QRect(QPoint(10, 107), QPoint(269, 124)), none, nullptr, CITranslator::Str(3226), kTolLabelLeft);
    // A symmetric layout has one heading for its single user row; otherwise there are two
    // headings, at y 140 and 159, for the X and Y rows.
    if (m_bSymmetric) {
        AddLabel(QRect(QPoint(7, 144), QPoint(81, 172)), none, nullptr, CITranslator::Str(3227), kTolLabelCentre);
    } else {
        AddLabel(QRect(QPoint(7, 140), QPoint(81, 168)), none, nullptr, CITranslator::Str(3528), kTolLabelCentre);
        AddLabel(QRect(QPoint(7, 159), QPoint(81, 187)), none, nullptr, CITranslator::Str(3529), kTolLabelCentre);
    }
    AddCouplingFields();
    // The level words go beside the smileys that CreateBackgroundPixmap draws for the same
    // coupling types.
    if (TolShowsTableLimits(set)) {
        AddLabel(TolRow(kTolLevelWordLeft, kTolWiderRowTop, kTolLevelWordRight), none, nullptr,
            CITranslator::Str(kTolWiderWord), kTolLabelLeft);
        AddLabel(TolRow(kTolLevelWordLeft, kTolTighterRowTop, kTolLevelWordRight), none, nullptr,
            CITranslator::Str(kTolTighterWord), kTolLabelLeft);
    }
    // Repaints after the fields change.
    update();
    ShowFocusedLabelHint();
}

void CSHCouplingTolerancesControl::AddCouplingFields()
{
    // Called from UpdateControl after its null check, so a current coupling exists here.
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT);
    CBBaseCoupling* set = coupling;
    const QPoint none(0, 0);
    // Starting numbers handed to the speed and diameter editors: 1500 and 100 unless the profile
    // stores others.
    const double defaultRpm = TolProfileDouble(kTolDefaultRpmKey, 1500.0);
    const double defaultDiameter = TolProfileDouble(kTolDefaultDiameterKey, 100.0);
    // The user rows: one 22 pixels high, or two of 18.
    const int row1Top = m_bSymmetric ? 150 : 148;
    const int row1Bottom = m_bSymmetric ? 171 : 165;
    const QRect firstColumn1(QPoint(87, row1Top), QPoint(171, row1Bottom));
    const QRect secondColumn1(QPoint(180, row1Top), QPoint(264, row1Bottom));
    const QRect firstColumn2(QPoint(87, 168), QPoint(171, 185));
    const QRect secondColumn2(QPoint(180, 168), QPoint(264, 185));

    // Element order: speed, optional diameter, first and second user value, then the Y pair when
    // non-symmetric. GetNumberOfTableToleranceFields depends on this order.
    const int type = set->GetCouplingType();
    if (type == CBBaseCoupling::CT_SHORT_FLEX || type == CBBaseCoupling::CT_SPACER) {
        const bool spacer = type == CBBaseCoupling::CT_SPACER;
        // The speed field's picture depends on whether the coupling is a spacer.
        AddDimension(QRect(QPoint(7, 41), QPoint(81, 78)), none, &coupling->GetRPM(), CITranslator::Str(3288),
            CITranslator::Str(1765), QString(), kTolSpeedFlags, TolPicture(spacer ? 0x801500c : 0x801500a),
            defaultRpm, none);
        // The first pair holds the tighter limits, the second the wider.
        AddLabel(TolRow(kTolFirstLimitLeft, 21, kTolFirstLimitRight), none, nullptr, set->GetFirstValueName(),
            kTolLabelCentre);
        AddLabel(TolRow(kTolFirstLimitLeft, kTolTighterRowTop, kTolFirstLimitRight), none, &m_TableFirst1,
            QString(), kTolLabelCentre);
        AddLabel(TolRow(kTolFirstLimitLeft, kTolWiderRowTop, kTolFirstLimitRight), none, &m_TableFirst2,
            QString(), kTolLabelCentre);
        AddLabel(TolRow(kTolSecondLimitLeft, 21, kTolSecondLimitRight), none, nullptr, set->GetSecondValueName(),
            kTolLabelCentre);
        AddLabel(TolRow(kTolSecondLimitLeft, kTolTighterRowTop, kTolSecondLimitRight), none, &m_TableSecond1,
            QString(), kTolLabelCentre);
        AddLabel(TolRow(kTolSecondLimitLeft, kTolWiderRowTop, kTolSecondLimitRight), none, &m_TableSecond2,
            QString(), kTolLabelCentre);
        // A spacer shows the diameter editor only when the profile's spacer format enables it. The
        // editor opens at its focus rectangle and carries the U+00D8 diameter sign.
        if (!spacer || m_bSpacerDiameter) {
            AddLabel(QRect(QPoint(7, 79), QPoint(171, 96)), none, nullptr, CITranslator::Str(1401), kTolLabelCentre);
            AddDimension(QRect(QPoint(181, 84), QPoint(260, 95)), QPoint(137, 88), &set->GetDiameter(),
                CITranslator::Str(3228), CITranslator::Str(1743), QString(QChar(0x00D8)), kTolDiameterFlags,
                TolPicture(0x8015008), defaultDiameter, none);
        }
        AddLabel(
            QRect(QPoint(84, 126), QPoint(173, 143)), none, nullptr, set->GetFirstValueName(), kTolLabelCentre);
        AddLabel(
            QRect(QPoint(177, 126), QPoint(266, 143)), none, nullptr, set->GetSecondValueName(), kTolLabelCentre);

        // Default hint texts, replaced for spacers: spacer texts when enabled, otherwise one
        // shared text for all four hints.
        QString firstHint = CITranslator::Str(2199);
        QString firstEditorHint = CITranslator::Str(3358);
        QString secondHint = CITranslator::Str(2202);
        QString secondEditorHint = CITranslator::Str(3359);
        // The focus picture depends on symmetry and, for spacers, on the spacer type.
        long focus = m_bSymmetric ? 0x8015009 : 0x8015014;
        if (spacer) {
            if (m_bSpacerValueTexts) {
                firstHint = CITranslator::Str(3289);
                firstEditorHint = CITranslator::Str(3361);
                secondHint = CITranslator::Str(3291);
                secondEditorHint = CITranslator::Str(3363);
            } else {
                firstHint = firstEditorHint = secondHint = secondEditorHint = CITranslator::Str(3530);
            }
            focus = m_bSymmetric ? 0x801500b : 0x8015015;
        }
        const QPixmap focusPicture = TolPicture(focus);
        AddDimension(
            firstColumn1, none, &m_UserFirst, firstHint, firstEditorHint, QString(), kTolUserFlags, focusPicture, 0.0, none);
        AddDimension(secondColumn1, none, &m_UserSecond, secondHint, secondEditorHint, QString(), kTolUserFlags,
            focusPicture, 0.0, none);
        // The Y editors exist only in the non-symmetric layout, matching the headings added in
        // UpdateControl.
        if (!m_bSymmetric) {
            AddDimension(firstColumn2, none, &m_UserFirstY, firstHint, firstEditorHint, QString(), kTolUserFlags,
                focusPicture, 0.0, none);
            AddDimension(secondColumn2, none, &m_UserSecondY, secondHint, secondEditorHint, QString(),
                kTolUserFlags, focusPicture, 0.0, none);
        }
    } else if (type == CBBaseCoupling::CT_SINGLE_PLAIN || type == CBBaseCoupling::CT_CARDAN) {
        // Single plain and cardan couplings get only the first value. m_UserSecond is still loaded
        // but has no editor here.
        AddDimension(QRect(QPoint(7, 41), QPoint(81, 78)), none, &coupling->GetRPM(), CITranslator::Str(3288),
            CITranslator::Str(1765), QString(), kTolSpeedFlags, TolPicture(0x8015007), defaultRpm, none);
        AddLabel(TolRow(kTolFirstLimitLeft, 21, kTolSingleLimitRight), none, nullptr, set->GetFirstValueName(),
            kTolLabelCentre);
        AddLabel(TolRow(kTolFirstLimitLeft, kTolTighterRowTop, kTolSingleLimitRight), none, &m_TableFirst1,
            QString(), kTolLabelCentre);
        AddLabel(TolRow(kTolFirstLimitLeft, kTolWiderRowTop, kTolSingleLimitRight), none, &m_TableFirst2,
            QString(), kTolLabelCentre);
        AddLabel(
            QRect(QPoint(84, 126), QPoint(263, 143)), none, nullptr, set->GetFirstValueName(), kTolLabelCentre);
        const QPixmap focusPicture = TolPicture(m_bSymmetric ? 0x8015006 : 0x8015013);
        AddDimension(QRect(QPoint(90, row1Top), QPoint(259, row1Bottom)), none, &m_UserFirst,
            CITranslator::Str(2751), CITranslator::Str(3360), QString(), kTolUserFlags, focusPicture, 0.0, none);
        if (!m_bSymmetric)
            AddDimension(QRect(QPoint(90, 168), QPoint(259, 185)), none, &m_UserFirstY, CITranslator::Str(2751),
                CITranslator::Str(3360), QString(), kTolUserFlags, focusPicture, 0.0, none);
    }
}

void CSHCouplingTolerancesControl::CreateBackgroundPixmap()
{
    // Starts transparent so that only the chosen picture and the smileys cover the widget.
    QPixmap background(size());
    background.fill(Qt::transparent);
    // Default picture, kept when the coupling has no tolerance or its tolerance type is neither
    // table nor maximum value.
    long id = 0x8015001;
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT);
    CBTolerance* tolerance = coupling ? coupling->GetTolerance() : nullptr;
    if (tolerance) {
        const int type = coupling->GetCouplingType();
        const bool cardan = type == CBBaseCoupling::CT_CARDAN;
        // A spacer without the diameter field gets its own picture, since its layout lacks the
        // diameter row.
        const bool spacerOnly = type == CBBaseCoupling::CT_SPACER && !m_bSpacerDiameter;
        switch (tolerance->GetToleranceType()) {
        case CBTolerance::TOLERANCE_TABLE:
            if (cardan)
                id = m_bSymmetric ? 0x8015000 : 0x801500d;
            else if (spacerOnly)
                id = m_bSymmetric ? 0x8015002 : 0x801500f;
            else
                id = m_bSymmetric ? 0x8015001 : 0x801500e;
            break;
        case CBTolerance::TOLERANCE_MAX_VALUE:
            if (cardan)
                id = m_bSymmetric ? 0x8015003 : 0x8015010;
            else if (spacerOnly)
                id = m_bSymmetric ? 0x8015005 : 0x8015012;
            else
                id = m_bSymmetric ? 0x8015004 : 0x8015011;
            break;
        default:
            break;
        }
    }
    {
        // The painter is scoped so that painting on the pixmap has finished before
        // SetBackgroundPixmap takes it.
        QPainter painter(&background);
        DrawCenteredPixmap(painter, id);
        if (TolShowsTableLimits(coupling)) {
            // The smileys of the level names, at the size of the tolerance
            // table screen's heading icons.
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            // (18 − 16) / 2 = 1, so the smileys sit at y 41 and 60, centred in their rows.
            const int inset = (kTolRowHeight - kTolLevelSmileySize) / 2;
            for (const auto& level : { std::make_pair(kTolWiderRowTop, kTolWiderSmiley),
                     std::make_pair(kTolTighterRowTop, kTolTighterSmiley) }) {
                const QPixmap smiley = TolPicture(level.second);
                if (!smiley.isNull())
                    painter.drawPixmap(QRect(kTolLevelSmileyLeft, level.first + inset, kTolLevelSmileySize,
                                           kTolLevelSmileySize),
                        smiley);
            }
        }
    }
    SetBackgroundPixmap(background);
}

void CSHCouplingTolerancesControl::ApplyToleranceType(bool table)
{
    // Without a coupling nothing is changed in the model, but the contents are still invalidated
    // and the signal is still emitted.
    if (CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT))
        CSHTrainController::SetToleranceType(
            coupling, table ? CBTolerance::TOLERANCE_TABLE : CBTolerance::TOLERANCE_MAX_VALUE);
    InvalidateContents();
    emit signalToleranceTypeChanged();
}

void CSHCouplingTolerancesControl::SetTableTolerances(bool table)
{
    // The table case focuses element 0 (speed). The other case uses GetNumberOfElements(), one
    // past the last index, which IsTableToleranceFieldFocused reads as outside the table region.
    m_iFocusedElement = table ? 0 : GetNumberOfElements();
    ApplyToleranceType(table);
}

void CSHCouplingTolerancesControl::FocusToleranceField()
{
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT);
    CBTolerance* tolerance = coupling ? coupling->GetTolerance() : nullptr;
    if (!tolerance)
        return;
    // A maximum-value tolerance focuses the first user editor: element 2 on a short flex coupling,
    // element 1 on a cardan.
    if (tolerance->GetToleranceType() == CBTolerance::TOLERANCE_TABLE)
        SetFocusedElement(0);
    else if (tolerance->GetToleranceType() == CBTolerance::TOLERANCE_MAX_VALUE)
        SetFocusedElement(GetNumberOfTableToleranceFields());
}

bool CSHCouplingTolerancesControl::OnJoystick(int key)
{
    // The region is read before the base class moves focus so that a crossing can be detected.
    const bool wasTable = IsTableToleranceFieldFocused();
    const bool handled = CJXBDimensionsControl::OnJoystick(key);
    const int focused = GetFocusedElement();
    if (focused >= 0) {
        const bool isTable = IsTableToleranceFieldFocused();
        // For example, on a short flex coupling, moving right from the diameter (1) to the first
        // user value (2) switches the coupling to maximum-value tolerances, and moving back
        // switches it to the table.
        if (isTable != wasTable)
            ApplyToleranceType(isTable);
    }
    return handled;
}

void CSHCouplingTolerancesControl::OnDimensionEditing(int index)
{
    // A user tolerance shows with the decimals typed (0.5, not 0.50) until
    // the control is filled from the model again.
    for (CBValue* value : { &m_UserFirst, &m_UserSecond, &m_UserFirstY, &m_UserSecondY })
        value->UsePrecisionAsEntered();
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT);
    if (coupling) {
        CBBaseCoupling* set = coupling;
        // Keeps the left diameter equal to the diameter after any edit.
        if (set->GetDiameter().GetValue() != set->GetLeftDiameter().GetValue())
            set->SetLeftDiameter(set->GetDiameter().GetUnitValue(), QString());
    }
    const int tableFields = GetNumberOfTableToleranceFields();
    // Editing speed or diameter rebuilds the control, so the table limits and layout are read
    // again from the model.
    if (index < tableFields)
        UpdateControl();
    // Steps right only inside one region: with four elements on a symmetric short flex, editing 0
    // moves to 1, editing 1 stays (moving would switch the tolerance type), editing 2 moves to 3,
    // and editing 3 stays.
    if (index + 1 < tableFields || (index >= tableFields && index + 1 < GetNumberOfElements()))
        OnJoystick(WIDGET_KEY_RIGHT);
    CJXBDimensionsControl::OnDimensionEditing(index);
}

void CSHCouplingTolerancesControl::EditCurrentDimension(int key)
{
    // Editing is refused in the rotated view; StoreTolerances skips it for the same reason.
    if (TolViewRotated()) {
        CJXHintWidget::ShowMessage(
            this, tr("You cannot edit tolerances when the view is rotated."), Qt::BottomLeftCorner, 2, false);
        return;
    }
    CJXBDimensionsControl::EditCurrentDimension(key);
}

bool CSHCouplingTolerancesControl::HasToleranceValues() const
{
    // Focus in the table region counts as having values, because the limits come from the table.
    if (IsTableToleranceFieldFocused())
        return true;
    if (TolHasValue(m_UserFirst))
        return true;
    if (!m_bSymmetric && TolHasValue(m_UserFirstY))
        return true;
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT);
    // Cardan couplings have no second value, so only the first user values count for them.
    if (coupling && coupling->GetCouplingType() == CBBaseCoupling::CT_CARDAN)
        return false;
    if (TolHasValue(m_UserSecond))
        return true;
    return !m_bSymmetric && TolHasValue(m_UserSecondY);
}

bool CSHCouplingTolerancesControl::IsFirstCouplingToleranceEnabled()
{
    CSHTrainController* controller = TolController();
    return controller && controller->IsToleranceEnabled(1);
}

bool CSHCouplingTolerancesControl::ValidateFirstValue(void* value, void* context, QString& message)
{
    if (!value)
        return false;
    // The value arrives as a pointer to a double; zero is accepted as "no tolerance" and skips
    // every bound.
    const double number = *static_cast<double*>(value);
    if (number == 0.0)
        return true;
    // Without a coupling only the general range check applies.
    if (!context)
        return TolInRange(number, message);
    CBBaseCoupling* set = static_cast<CBBaseCoupling*>(context);
    const bool shortFlex = set->GetCouplingType() == CBBaseCoupling::CT_SHORT_FLEX;
    const int format = set->GetCouplingFormat();
    if (TolFormatIs(format,
            { CBBaseCoupling::CF_ANGLE, CBBaseCoupling::CF_ANGLE_OFFSET, CBBaseCoupling::CF_ANGLE_LEFT_ANGLE_RIGHT,
                CBBaseCoupling::CF_ANGLE_OFFSET_LEFT, CBBaseCoupling::CF_ANGLE_OFFSET_RIGHT })) {
        // The bound is 90 degrees, halved for short flex: 45 degrees, or about 785.4 mrad. For
        // example, 50 degrees on a short flex fails with a message of 0 and 45.
        double bound = TolRightAngleBound();
        if (shortFlex)
            bound /= 2.0;
        if (!TolWithinBound(number, bound, kTolMsgAngle, message))
            return false;
    } else if (TolFormatIs(format,
                   { CBBaseCoupling::CF_GAP, CBBaseCoupling::CF_GAP_OFFSET, CBBaseCoupling::CF_GAP_LEFT_GAP_RIGHT,
                       CBBaseCoupling::CF_GAP_OFFSET_LEFT, CBBaseCoupling::CF_GAP_OFFSET_RIGHT })) {
        // The coupling diameter in entry units, halved for short flex: a 200 mm diameter allows up
        // to 100 mm on a short flex coupling.
        double bound = TolLengthBound(set->GetCouplingDiameter());
        if (shortFlex)
            bound /= 2.0;
        if (!TolWithinBound(number, bound, kTolMsgDiameter, message))
            return false;
    } else if (format == CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT) {
        // Offsets are bounded by 100 mm in the entry unit.
        if (!TolWithinBound(number, TolLengthBound(100.0), kTolMsgOffset, message))
            return false;
    }
    // A value that passes its format bound must still pass the range check.
    return TolInRange(number, message);
}

bool CSHCouplingTolerancesControl::ValidateSecondValue(void* value, void* context, QString& message)
{
    if (!value)
        return false;
    const double number = *static_cast<double*>(value);
    if (number == 0.0)
        return true;
    if (!context)
        return TolInRange(number, message);
    CBBaseCoupling* set = static_cast<CBBaseCoupling*>(context);
    // Second values get the bound of their format; the single-value formats CF_ANGLE and CF_GAP
    // accept any non-zero second value without further checks.
    switch (set->GetCouplingFormat()) {
    case CBBaseCoupling::CF_ANGLE:
    case CBBaseCoupling::CF_GAP:
        return true;
    case CBBaseCoupling::CF_ANGLE_LEFT_ANGLE_RIGHT:
        // This case returns straight from the angle bound, without the range check.
        return TolWithinBound(number, TolRightAngleBound(), kTolMsgAngle, message);
    case CBBaseCoupling::CF_GAP_LEFT_GAP_RIGHT:
        if (!TolWithinBound(number, TolLengthBound(set->GetCouplingDiameter()), kTolMsgDiameter, message))
            return false;
        break;
    case CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT:
        if (!TolWithinBound(number, TolLengthBound(100.0), kTolMsgOffset, message))
            return false;
        break;
    case CBBaseCoupling::CF_ANGLE_OFFSET:
    case CBBaseCoupling::CF_GAP_OFFSET:
    case CBBaseCoupling::CF_GAP_OFFSET_LEFT:
    case CBBaseCoupling::CF_GAP_OFFSET_RIGHT:
    case CBBaseCoupling::CF_ANGLE_OFFSET_LEFT:
    case CBBaseCoupling::CF_ANGLE_OFFSET_RIGHT:
        // Offset second values are bounded by the coupling diameter only on short flex couplings;
        // other types get just the range check.
        if (set->GetCouplingType() == CBBaseCoupling::CT_SHORT_FLEX
            && !TolWithinBound(number, TolLengthBound(set->GetCouplingDiameter()), kTolMsgOffset, message))
            return false;
        break;
    default:
        break;
    }
    return TolInRange(number, message);
}

void CSHCouplingTolerancesControl::StoreTolerances()
{
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT);
    // Nothing is stored without a coupling or in the rotated view, where editing is also refused.
    if (!coupling || TolViewRotated())
        return;
    CBTolerance* tolerance = coupling->GetTolerance(CBTolerance::TOLERANCE_MAX_VALUE);
    // Table tolerances have no user values, so only a maximum-value tolerance is written.
    if (!tolerance || tolerance->GetToleranceType() != CBTolerance::TOLERANCE_MAX_VALUE)
        return;
    auto* maximum = static_cast<CBToleranceMaxValue*>(tolerance);
    const bool degrees = TolDegrees();
    // User values are converted to the model's numbers, with angles in milliradians.
    double a = TolModelNumber(m_UserFirst, degrees);
    double b = TolModelNumber(m_UserSecond, degrees);
    // The X direction is written first; Y is written only when X is accepted.
    bool stored = maximum->SetValues(a, b, DIRECTION_X);
    if (stored) {
        // Reads the profile again rather than m_bSymmetric; a symmetric layout writes the X
        // numbers as Y as well.
        const bool symmetric = !TolProfile() || TolProfileInt(kTolNonSymmetricKey, 0) == 0;
        if (!symmetric) {
            a = TolModelNumber(m_UserFirstY, degrees);
            b = TolModelNumber(m_UserSecondY, degrees);
        }
        stored = maximum->SetValues(a, b, DIRECTION_Y);
    }
    if (stored)
        return;
    const long error = maximum->GetLastError(true);
    const QString reason = g_Translator.GetLastError(error, true);
    // Warns with the model's error text filled into %1, then rebuilds the control, so the rejected
    // entries are replaced by the model's values.
    CJXMessageBox::Warn(this, CITranslator::Str(2250).arg(reason, 0, QChar(' ')), -1, false);
    UpdateControl();
}
