#include "apps/shaft/results/CSHCouplingTolerancesControl.h"

#include "apps/shaft/train/CSHTrainController.h"
#include "common/CJXSingleton.h"
#include "frame/app/CSAApplicationProfile.h"
#include "shaftmodel/measurements/CBTolerance.h"
#include "shaftmodel/measurements/CBToleranceMaxValue.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBTrain.h"
#include "translate/CITranslator.h"

#include <QPixmap>
#include <QPoint>
#include <QRect>

namespace {

const char* const kTolerancesControlSymmetryKey = "SH_USER_TOLERANCE_NONSYMMETRICAL";

bool TolerancesControlSymmetric()
{
    if (!CSAApplicationProfile::CheckInstance())
        return true;
    int value = 0;
    return !CSAApplicationProfile::GetInstance()->GetParam(kTolerancesControlSymmetryKey, value) || value == 0;
}

CBToleranceMaxValue* TolerancesControlMaximum(CBCoupling* coupling)
{
    return coupling ? dynamic_cast<CBToleranceMaxValue*>(coupling->GetTolerance(CBTolerance::TOLERANCE_MAX_VALUE))
                    : nullptr;
}

bool TolerancesControlDefinedNonZero(const CBValue& value)
{
    return value.IsDefined() && value.GetValue() != 0.0;
}

} // namespace

CSHCouplingTolerancesControl::CSHCouplingTolerancesControl(QWidget* parent, Qt::WindowFlags flags)
    : CJXBDimensionsControl(parent, flags)
    , m_bSymmetric(true)
{
    Init();
}

CSHCouplingTolerancesControl::~CSHCouplingTolerancesControl() = default;

void CSHCouplingTolerancesControl::Init()
{
    for (CBValue* value : { &m_UserFirst, &m_UserSecond, &m_UserFirstY, &m_UserSecondY, &m_TableFirst1,
             &m_TableSecond1, &m_TableFirst2, &m_TableSecond2 })
        value->SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE);
}

CBCoupling* CSHCouplingTolerancesControl::Coupling()
{
    if (!CJXSingleton<CSHTrainController>::GetInstance())
        return nullptr;
    return CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT);
}

bool CSHCouplingTolerancesControl::HasSecondValue(CBCoupling* coupling)
{
    const CBBaseCoupling::ECouplingType type = coupling->GetCouplingType();
    return type != CBBaseCoupling::CT_SINGLE_PLAIN && type != CBBaseCoupling::CT_CARDAN;
}

void CSHCouplingTolerancesControl::ClearValues()
{
    for (CBValue* value : { &m_UserFirst, &m_UserSecond, &m_UserFirstY, &m_UserSecondY, &m_TableFirst1,
             &m_TableSecond1, &m_TableFirst2, &m_TableSecond2 })
        value->SetUndefined();
}

void CSHCouplingTolerancesControl::LoadTolerances()
{
    ClearValues();
    CBCoupling* coupling = Coupling();
    if (!coupling)
        return;
    if (CBToleranceMaxValue* maximum = TolerancesControlMaximum(coupling)) {
        double first = 0.0;
        double second = 0.0;
        if (maximum->GetFirstValue(first, DIRECTION_X, 0))
            m_UserFirst.SetValueAndString(first, QString());
        if (maximum->GetSecondValue(second, DIRECTION_X, 0))
            m_UserSecond.SetValueAndString(second, QString());
        if (maximum->GetFirstValue(first, DIRECTION_Y, 0))
            m_UserFirstY.SetValueAndString(first, QString());
        if (maximum->GetSecondValue(second, DIRECTION_Y, 0))
            m_UserSecondY.SetValueAndString(second, QString());
    }
    if (CBTolerance* table = coupling->GetTolerance(CBTolerance::TOLERANCE_TABLE)) {
        double value = 0.0;
        if (table->GetFirstValue(value, DIRECTION_X, 0))
            m_TableFirst1.SetValueAndString(value, QString());
        if (table->GetSecondValue(value, DIRECTION_X, 0))
            m_TableSecond1.SetValueAndString(value, QString());
        if (table->GetFirstValue(value, DIRECTION_X, 1))
            m_TableFirst2.SetValueAndString(value, QString());
        if (table->GetSecondValue(value, DIRECTION_X, 1))
            m_TableSecond2.SetValueAndString(value, QString());
    }
}

int CSHCouplingTolerancesControl::GetNumberOfTableToleranceFields() const
{
    CBCoupling* coupling = Coupling();
    if (!coupling)
        return 0;
    return coupling->GetCouplingType() == CBBaseCoupling::CT_SHORT_FLEX ? 2 : 1;
}

void CSHCouplingTolerancesControl::UpdateControl()
{
    SetBackgroundPixmap(QPixmap());
    RemoveDimensions();
    RemoveLabels();
    CBCoupling* coupling = Coupling();
    if (!coupling) {
        ShowFocusedLabelHint();
        return;
    }
    m_bSymmetric = TolerancesControlSymmetric();
    LoadTolerances();
    // Upper section: speed (and diameter of a short-flex coupling), the table's limits.
    AddDimension(QRect(), QPoint(70, 40), &coupling->GetRPM(), CITranslator::Str(2539), CITranslator::Str(2539));
    if (coupling->GetCouplingType() == CBBaseCoupling::CT_SHORT_FLEX)
        AddDimension(
            QRect(), QPoint(250, 40), &coupling->GetDiameter(), CITranslator::Str(2540), CITranslator::Str(2540));
    AddLabel(QRect(), QPoint(70, 70), &m_TableFirst1, QString());
    AddLabel(QRect(), QPoint(250, 70), &m_TableSecond1, QString());
    AddLabel(QRect(), QPoint(70, 90), &m_TableFirst2, QString());
    AddLabel(QRect(), QPoint(250, 90), &m_TableSecond2, QString());
    // Lower section: the maximum values, one row or one per direction.
    const bool second = HasSecondValue(coupling);
    AddDimension(QRect(), QPoint(70, 150), &m_UserFirst, CITranslator::Str(3272), CITranslator::Str(3272));
    if (second)
        AddDimension(QRect(), QPoint(250, 150), &m_UserSecond, CITranslator::Str(3272), CITranslator::Str(3272));
    if (!m_bSymmetric) {
        AddDimension(QRect(), QPoint(70, 180), &m_UserFirstY, CITranslator::Str(3272), CITranslator::Str(3272));
        if (second)
            AddDimension(
                QRect(), QPoint(250, 180), &m_UserSecondY, CITranslator::Str(3272), CITranslator::Str(3272));
    }
    update();
    ShowFocusedLabelHint();
}

bool CSHCouplingTolerancesControl::IsTableToleranceFieldFocused() const
{
    const int focused = GetLastFocusedElement();
    return focused >= 0 && focused < GetNumberOfTableToleranceFields();
}

void CSHCouplingTolerancesControl::FocusToleranceField()
{
    CBCoupling* coupling = Coupling();
    if (!coupling)
        return;
    const bool table = coupling->GetToleranceType() == CBTolerance::TOLERANCE_TABLE;
    SetFocusedElement(table ? 0 : GetNumberOfTableToleranceFields());
}

bool CSHCouplingTolerancesControl::HasToleranceValues() const
{
    if (GetFocusedElement() < 0 || IsTableToleranceFieldFocused())
        return true;
    return TolerancesControlDefinedNonZero(m_UserFirst) || TolerancesControlDefinedNonZero(m_UserSecond)
        || TolerancesControlDefinedNonZero(m_UserFirstY) || TolerancesControlDefinedNonZero(m_UserSecondY);
}

bool CSHCouplingTolerancesControl::IsFirstCouplingToleranceEnabled()
{
    CBTrain* train = CJXSingleton<CSHTrainController>::GetInstance()
        ? CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT)
        : nullptr;
    CBCoupling* coupling = train ? qobject_cast<CBCoupling*>(train->GetElementAt(1)) : nullptr;
    return coupling && coupling->IsToleranceEnabled();
}

void CSHCouplingTolerancesControl::ApplyToleranceType(bool table)
{
    CBCoupling* coupling = Coupling();
    if (!coupling)
        return;
    const CBTolerance::EToleranceType type = table ? CBTolerance::TOLERANCE_TABLE : CBTolerance::TOLERANCE_MAX_VALUE;
    if (coupling->GetToleranceType() == type)
        return;
    CSHTrainController::SetToleranceType(coupling, type);
    emit signalToleranceTypeChanged();
}

void CSHCouplingTolerancesControl::SetTableTolerances(bool table)
{
    ApplyToleranceType(table);
    SetFocusedElement(table ? 0 : qMax(0, GetNumberOfElements() - 1));
}

void CSHCouplingTolerancesControl::StoreTolerances()
{
    CBToleranceMaxValue* maximum = TolerancesControlMaximum(Coupling());
    if (!maximum)
        return;
    const auto number = [](const CBValue& value) { return value.IsDefined() ? value.GetValue() : 0.0; };
    maximum->SetValues(number(m_UserFirst), number(m_UserSecond), DIRECTION_X);
    if (m_bSymmetric)
        maximum->SetValues(number(m_UserFirst), number(m_UserSecond), DIRECTION_Y);
    else
        maximum->SetValues(number(m_UserFirstY), number(m_UserSecondY), DIRECTION_Y);
}

bool CSHCouplingTolerancesControl::OnJoystick(int key)
{
    if (!CJXBDimensionsControl::OnJoystick(key))
        return false;
    // The focused section is the coupling's tolerance type.
    ApplyToleranceType(IsTableToleranceFieldFocused());
    return true;
}
