#pragma once

#include "frame/popups/CJXTitledPopup.h"
#include "shaftmodel/train/CBMachine.h"

#include <QList>

class CBTrain;
class QPainter;
class QRect;

// The popup in which the user picks the kind of a machine: one machine
// picture at a time with the name of its type; up and down browse the
// types, left and right flip the picture.
class CSHMachineSelection : public CJXTitledPopup {
    Q_OBJECT
public:
    explicit CSHMachineSelection(QWidget* parent);
    ~CSHMachineSelection() override;

    bool OnJoystick(int key) override;
    bool OnHardKey(int key) override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;
    // Runs the popup for the machine and writes the choice into it.
    virtual void Select(CBTrain* train, CBMachine* machine);

protected:
    void ChoosePixmap();
    bool IsIndexValid() const { return m_nCurrentIndex >= 0 && m_nCurrentIndex < m_lstTypes.count(); }

    QList<CBMachine::EMachineType> m_lstTypes;
    int m_nCurrentIndex;
    long m_lPixmapId;
    bool m_bMirrored;
    bool m_bAccepted;
    bool m_bStatic;
};
