#pragma once

#include "frame/widgets/CJXBValueEditorPopup.h"

class QWidget;

// The value editor as the dimensions control opens it: a function key keeps
// the entry and at once acts on the screen, Back gives the entry up, a long
// up or down press gives it up and goes on to the screen, and the
// calculator entry may be handed to an external editor.
class CJXBDimensionsEditorPopup : public CJXBValueEditorPopup {
    Q_OBJECT
public:
    CJXBDimensionsEditorPopup(QWidget* parent, bool externalEditor);
    ~CJXBDimensionsEditorPopup() override;

    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    void GetNumberFromCalculator() override;

    bool IsExternalEditor() const { return m_bExternalEditor; }

signals:
    // a_rValue holds -999.666; a receiver writes the number to use into it.
    void signalExternalEditorRequested(double& a_rValue);

private:
    bool m_bExternalEditor = false;
};
