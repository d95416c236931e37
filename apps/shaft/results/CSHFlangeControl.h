#pragma once

#include "basemodel/CBValue.h"
#include "frame/widgets/CJXBDimensionsControl.h"

#include <Qt>

class CBFlange;
class QWidget;

// The flange of the current machine with its bolts, the bolt count, the
// flange size and the bolt-pattern size as entry fields. An entered count
// makes the flange generate that many bolts.
class CSHFlangeControl : public CJXBDimensionsControl {
    Q_OBJECT
public:
    CSHFlangeControl(QWidget* parent, Qt::WindowFlags flags);
    ~CSHFlangeControl() override;

    void Init();
    void UpdateControl();
    // Warns with text 1703 when the flange refuses the count or it is not
    // above 0; then shows the flange's own count.
    void SetNumberOfBolts(int count);
    void RegenerateBolts(int count);

    void CreateBackgroundPixmap() override;
    void OnDimensionEditing(int a_iIndex) override;

    CBValue& GetBoltsNumber() { return m_BoltsNumber; }

    static bool ValidateBoltsNumber(void* value, void* context, QString& message);
    // Fixation 0 of the current machine when it is a flange.
    static CBFlange* CurrentFlange();

private:
    CBValue m_BoltsNumber;
};
