#pragma once

#include "basemodel/CBValue.h"
#include "frame/widgets/CJXBDimensionsControl.h"

#include <Qt>

class CBCoupling;
class QWidget;

// The tolerance of the current coupling: the table section (speed, diameter
// and the table's limits, read-only) above the user section (maximum values,
// one pair or one pair per direction). Moving the focus between the
// sections switches the coupling's tolerance type.
class CSHCouplingTolerancesControl : public CJXBDimensionsControl {
    Q_OBJECT
public:
    CSHCouplingTolerancesControl(QWidget* parent, Qt::WindowFlags flags);
    ~CSHCouplingTolerancesControl() override;

    virtual void UpdateControl();

    void FocusToleranceField();
    // True while a table field is focused or any user value is defined and
    // not 0.
    bool HasToleranceValues() const;
    static bool IsFirstCouplingToleranceEnabled();
    // true: table tolerance, focus on field 0; false: user tolerance, focus
    // on the last user field.
    void SetTableTolerances(bool table);
    void StoreTolerances();

    bool OnJoystick(int key) override;

    int GetNumberOfTableToleranceFields() const;

    bool m_bSymmetric;
    CBValue m_UserFirst;
    CBValue m_UserSecond;
    CBValue m_UserFirstY;
    CBValue m_UserSecondY;
    CBValue m_TableFirst1;
    CBValue m_TableSecond1;
    CBValue m_TableFirst2;
    CBValue m_TableSecond2;

signals:
    void signalToleranceTypeChanged();

private:
    void Init();
    void ClearValues();
    void LoadTolerances();
    bool IsTableToleranceFieldFocused() const;
    void ApplyToleranceType(bool table);
    static CBCoupling* Coupling();
    static bool HasSecondValue(CBCoupling* coupling);
};
