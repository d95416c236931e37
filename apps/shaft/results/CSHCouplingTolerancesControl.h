#pragma once

#include "basemodel/CBValue.h"
#include "frame/widgets/CJXBDimensionsControl.h"

#include <QString>
#include <Qt>

class QWidget;

// The tolerance of the current coupling on a picture of its type: the speed
// (and diameter) with the table limits at that speed above, the maximum
// values the user enters below. Moving the focus between the two sections
// switches the coupling between table and maximum-value tolerance.
class CSHCouplingTolerancesControl : public CJXBDimensionsControl {
    Q_OBJECT
public:
    explicit CSHCouplingTolerancesControl(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSHCouplingTolerancesControl() override;

    bool OnJoystick(int key) override;
    void CreateBackgroundPixmap() override;
    void EditCurrentDimension(int key) override;
    void OnDimensionEditing(int index) override;

    // Removes every field and adds them again for the current coupling.
    virtual void UpdateControl();

    // Focus on the first field of the section of the active tolerance type.
    void FocusToleranceField();
    // true: speed field and table tolerance; false: last user field and
    // maximum values.
    void SetTableTolerances(bool table);
    // Writes the user values into the coupling's maximum-value tolerance.
    void StoreTolerances();
    bool HasToleranceValues() const;

    static bool IsFirstCouplingToleranceEnabled();

    // Value-editor callbacks: value points at the number in the field's
    // display unit, context at the coupling's value set.
    static bool ValidateFirstValue(void* value, void* context, QString& message);
    static bool ValidateSecondValue(void* value, void* context, QString& message);

signals:
    void signalToleranceTypeChanged();

private:
    void Init();
    void ClearValues();
    void LoadTolerances();
    short GetValuePrecision(CBValue* value) const;
    bool IsTableToleranceFieldFocused() const;
    int GetNumberOfTableToleranceFields() const;
    void ApplyToleranceType(bool table);
    void AddCouplingFields();

    bool m_bSymmetric;
    bool m_bSpacerValueTexts;
    bool m_bSpacerDiameter;
    CBValue m_UserFirst;
    CBValue m_UserSecond;
    CBValue m_UserFirstY;
    CBValue m_UserSecondY;
    CBValue m_TableFirst1;
    CBValue m_TableSecond1;
    CBValue m_TableFirst2;
    CBValue m_TableSecond2;
};
