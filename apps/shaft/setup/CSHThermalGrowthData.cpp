/*
 * Holds the calculator's inputs and turns them into a thermal growth. The material table, chosen
 * material, both temperatures and the length are static, so every instance sees and edits the same
 * values and they persist between popups; only the growth position belongs to an instance. The
 * first constructed instance builds the materials and gives each shared value its representation
 * and validator. The chosen material's record computes the growth, which is reported in mm or mils
 * according to the distance unit and can be aimed at the X or Y thermal growth of the first or
 * last fixation of the current machine in the document train.
 */
#include "apps/shaft/setup/CSHThermalGrowthData.h"

#include "apps/shaft/train/CSHTrainController.h"
#include "basemodel/CBBaseValue.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBValidator.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"
#include "shaftmodel/train/CBTrainElement.h"
#include "translate/CITranslator.h"

namespace {

// One table row holds the text id of a material name and that material's expansion coefficient.
struct SGrowthMaterial {
    int text;
    double coefficient; // per °C
};

// Row order gives the material index stored in s_iIdxMaterial.
const SGrowthMaterial kGrowthMaterials[CSHThermalGrowthData::MATERIAL_COUNT] = {
    { 3297, 22.5e-6 },
    { 3298, 19.8e-6 },
    { 3299, 11.34e-6 },
    { 3300, 10.62e-6 },
    { 3301, 12.96e-6 },
    { 3302, 1.224e-6 },
    { 3303, 13.14e-6 },
    { 3304, 17.64e-6 },
    { 3305, 81.0e-6 },
    { 3306, 99.0e-6 },
    { 3307, 18.4e-6 },
};

// Bounds for the single record each material gets, followed by the accepted input ranges per unit
// system. The inch and Fahrenheit bounds are converted before use because the stored values are in
// millimetres and degrees Celsius.
const double kGrowthRecordLower = 0.0;
const double kGrowthRecordUpper = 100.0;
const double kGrowthCelsiusMin = -100.0;
const double kGrowthCelsiusMax = 500.0;
const double kGrowthFahrenheitMin = -150.0;
const double kGrowthFahrenheitMax = 900.0;
const double kGrowthLengthMmMin = 1.0;
const double kGrowthLengthMmMax = 100000.0;
const double kGrowthLengthInchMin = 0.04;
const double kGrowthLengthInchMax = 4000.0;

} // namespace

// These are shared by all instances; index 0 selects the first table row until another is chosen.
std::vector<CJXMaterialThermalGrowthData> CSHThermalGrowthData::s_aMaterials;
bool CSHThermalGrowthData::s_bInitialized = false;
int CSHThermalGrowthData::s_iIdxMaterial = 0;
CBValue CSHThermalGrowthData::s_InitialTemperature;
CBValue CSHThermalGrowthData::s_TargetTemperature;
CBValue CSHThermalGrowthData::s_Length;

// Later instances only set their name, because BuildMaterials sets s_bInitialized and so the
// material build and value setup happen once.
CSHThermalGrowthData::CSHThermalGrowthData(QObject* parent, const char* name)
    : QObject(parent)
    , m_iGrowthPosition(POSITION_NONE)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    if (s_bInitialized)
        return;
    BuildMaterials();
    s_InitialTemperature.SetRepresenting(CBBaseValue::REPRESENTATION_TEMPERATURE);
    s_TargetTemperature.SetRepresenting(CBBaseValue::REPRESENTATION_TEMPERATURE);
    s_Length.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    s_InitialTemperature.SetValidateMethod(&CSHThermalGrowthData::ValidateTemperature, this);
    s_TargetTemperature.SetValidateMethod(&CSHThermalGrowthData::ValidateTemperature, this);
    s_Length.SetValidateMethod(&CSHThermalGrowthData::ValidateLength, this);
}

CSHThermalGrowthData::~CSHThermalGrowthData() = default;

void CSHThermalGrowthData::BuildMaterials()
{
    // Translated once: the names keep the language of this moment.
    s_aMaterials = std::vector<CJXMaterialThermalGrowthData>();
    // Each material gets exactly one record, from kGrowthRecordLower to kGrowthRecordUpper, with
    // its coefficient.
    for (const SGrowthMaterial& row : kGrowthMaterials) {
        CJXMaterialThermalGrowthData material;
        material.m_strName = CITranslator::Str(row.text);
        material.AddRecord(CJXMaterialThermalGrowthRecord(kGrowthRecordLower, kGrowthRecordUpper, row.coefficient));
        s_aMaterials.push_back(material);
    }
    s_bInitialized = true;
}

// Returns null when there is no train controller or no document train; otherwise returns whatever
// the train holds at the controller's current index.
CBTrainElement* CSHThermalGrowthData::GetCurrentElement()
{
    CSHTrainController* trains = CJXSingleton<CSHTrainController>::GetInstance();
    CBTrain* train = trains ? CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT) : nullptr;
    if (!train)
        return nullptr;
    return train->GetElementAt(trains->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT));
}

CBMachine* CSHThermalGrowthData::GetCurrentMachine()
{
    CBTrainElement* element = GetCurrentElement();
    if (!element || element->GetElementType() != CBTrainElement::ELEMENT_TYPE_MACHINE)
        return nullptr;
    return static_cast<CBMachine*>(element);
}

// First positions need one fixation and take index 0, while last positions need two and take the
// final index. So with three fixations the last is index 2, and a single fixation has no last. Any
// other position gives null.
CBFixation* CSHThermalGrowthData::GetFixation(CBMachine* machine, int position)
{
    if (!machine)
        return nullptr;
    const long count = machine->GetNumberOfFixations();
    switch (position) {
    case POSITION_FIRST_HORIZONTAL:
    case POSITION_FIRST_VERTICAL:
        return count >= 1 ? machine->GetFixationAt(0) : nullptr;
    case POSITION_LAST_HORIZONTAL:
    case POSITION_LAST_VERTICAL:
        return count >= 2 ? machine->GetFixationAt(count - 1) : nullptr;
    default:
        return nullptr;
    }
}

int CSHThermalGrowthData::GetMaterialCount() const { return int(s_aMaterials.size()); }

int CSHThermalGrowthData::GetMaterialIndex() const { return s_iIdxMaterial; }

// Not range-checked here: an out-of-range index makes GetMaterialName return an empty string and
// CalculateGrowth return undefined.
void CSHThermalGrowthData::SetMaterialIndex(int index) { s_iIdxMaterial = index; }

QString CSHThermalGrowthData::GetMaterialName(int index) const
{
    if (index < 0 || index >= GetMaterialCount())
        return QString();
    return s_aMaterials[size_t(index)].m_strName;
}

CBValue* CSHThermalGrowthData::GetInitialTemperature() { return &s_InitialTemperature; }

CBValue* CSHThermalGrowthData::GetTargetTemperature() { return &s_TargetTemperature; }

CBValue* CSHThermalGrowthData::GetLength() { return &s_Length; }

// Null when there is no current machine, no fixation at the position, or a fixation without
// thermal growth. Horizontal positions map to the X growth and vertical positions to the Y growth.
CBValue* CSHThermalGrowthData::GetThermalGrowthValue()
{
    CBFixation* fixation = GetFixation(GetCurrentMachine(), m_iGrowthPosition);
    if (!fixation || !fixation->IsThermalGrowthAvailable())
        return nullptr;
    switch (m_iGrowthPosition) {
    case POSITION_FIRST_HORIZONTAL:
    case POSITION_LAST_HORIZONTAL:
        return &fixation->GetXThermalGrowth();
    case POSITION_FIRST_VERTICAL:
    case POSITION_LAST_VERTICAL:
        return &fixation->GetYThermalGrowth();
    default:
        return nullptr;
    }
}

// Without business settings, the unit falls back to metric here and to Celsius below.
CJXUnit::ESystemDistanceUnit CSHThermalGrowthData::LengthUnit()
{
    CBBusinessSettings* settings = CBBusinessSettings::GetInstance();
    return settings ? settings->GetCurrentDistanceUnit() : CJXUnit::SYSTEM_METRIC;
}

CJXUnit::ETemperatureUnit CSHThermalGrowthData::TemperatureUnit()
{
    CBBusinessSettings* settings = CBBusinessSettings::GetInstance();
    return settings ? settings->GetCurrentTemperatureUnit() : CJXUnit::TEMPERATURE_CELSIUS;
}

// Undefined if any input is undefined or the material index is out of range. The material computes
// in millimetres, and any non-metric unit converts the result to mils, so 0.1 mm becomes about
// 3.94 mils.
double CSHThermalGrowthData::CalculateGrowth() const
{
    if (!s_InitialTemperature.IsDefined() || !s_TargetTemperature.IsDefined() || !s_Length.IsDefined())
        return CJXUnit::UNDEFINED_VALUE;
    if (s_iIdxMaterial < 0 || s_iIdxMaterial >= GetMaterialCount())
        return CJXUnit::UNDEFINED_VALUE;
    const double growth = s_aMaterials[size_t(s_iIdxMaterial)].CalculateThermalGrowth(
        s_InitialTemperature.GetValue(), s_TargetTemperature.GetValue(), s_Length.GetValue());
    if (LengthUnit() == CJXUnit::SYSTEM_METRIC)
        return growth;
    return CJXUnit::Mm2Mils(growth);
}

// An undefined growth prints the empty-value text; in either case a space and the results unit
// follow, with the precision set by the unit.
QString CSHThermalGrowthData::GetGrowthString() const
{
    const CJXUnit::ESystemDistanceUnit unit = LengthUnit();
    const double growth = CalculateGrowth();
    QString text = growth == CJXUnit::UNDEFINED_VALUE
        ? CBBaseValue::EMPTY_STRING
        : QString::number(growth, 'f', CJXUnit::GetResultsPrecision(unit));
    return text + QLatin1Char(' ') + CJXUnit::GetResultsUnit(unit);
}

// A null pointer passes. The value is held in °C, so the Fahrenheit limits are converted first:
// −150 to 900 °F accepts about −101.1 to 482.2 °C.
bool CSHThermalGrowthData::ValidateTemperature(void* value, void*, QString& message)
{
    if (!value)
        return true;
    const double celsius = *static_cast<double*>(value);
    if (TemperatureUnit() == CJXUnit::TEMPERATURE_CELSIUS)
        return CBValidator::IsInRange(celsius, kGrowthCelsiusMin, kGrowthCelsiusMax, message, true, true,
            CBBaseValue::REPRESENTATION_TEMPERATURE);
    return CBValidator::IsInRange(celsius, CJXUnit::Fahrenheit2Celsius(kGrowthFahrenheitMin),
        CJXUnit::Fahrenheit2Celsius(kGrowthFahrenheitMax), message, true, true,
        CBBaseValue::REPRESENTATION_TEMPERATURE);
}

// Length is held in millimetres, so in inches the accepted range is 0.04 to 4000 in converted by
// Inch2Mm, about 1.016 to 101600 mm.
bool CSHThermalGrowthData::ValidateLength(void* value, void*, QString& message)
{
    if (!value)
        return true;
    const double mm = *static_cast<double*>(value);
    if (LengthUnit() == CJXUnit::SYSTEM_METRIC)
        return CBValidator::IsInRange(
            mm, kGrowthLengthMmMin, kGrowthLengthMmMax, message, true, true, CBBaseValue::REPRESENTATION_DISTANCE);
    return CBValidator::IsInRange(mm, CJXUnit::Inch2Mm(kGrowthLengthInchMin), CJXUnit::Inch2Mm(kGrowthLengthInchMax),
        message, true, true, CBBaseValue::REPRESENTATION_DISTANCE);
}
