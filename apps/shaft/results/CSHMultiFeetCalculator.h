#pragma once

#include "basemodel/CBValue.h"
#include "basemodel/SCouplingResult.h"
#include "frame/popups/CJXPopUp.h"

#include <QMap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class CBMachine;
class CJXBDimensionsControl;
class QLabel;
class QPainter;
class QWidget;

// The correction at a further foot of a machine on more than two feet: the
// straight line of the machine's result through the distance the user enters.
class CSHMultiFeetCalculator : public CJXPopUp {
    Q_OBJECT
public:
    explicit CSHMultiFeetCalculator(QWidget* parent);
    ~CSHMultiFeetCalculator() override;

    // Runs modally for a machine of the screen's view.
    void Execute(CBMachine* machine, EDirection orientation);
    static bool ValidateDistance(void* value, void* context, QString& message);

    bool OnHardKey(int key) override;
    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnNumericKey(int key) override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;
    bool SetupSkin() override;

    EDirection GetOrientation() const { return m_eOrientation; }
    QString GetResultText() const;
    CBValue& GetDistance() { return m_Distance; }
    static bool HasRememberedDistance(CBMachine* machine);
    static double GetRememberedDistance(CBMachine* machine);
    static void ForgetDistances();

    static const QSize POPUP_SIZE;
    static const QPoint MACHNE_POSITION;
    static const QPoint LABEL_POSITION;
    static const QPoint LABEL_BACKGROUND_POSITION;
    static const QSize LABEL_SIZE;
    static const QPoint MACHINE_LABEL_POS;
    static const QRect MACHINE_DIMENSION_RECT;
    // The last distance per machine of the document, internal unit.
    static QMap<CBMachine*, double> s_aValues;

signals:
    void signalOrientationChanged(EDirection a_eOrientation);

private:
    void Init();
    void UpdateDrawing();
    bool Calculate();
    void EditDistance(int key);
    long GetMachinePixmapId(CBMachine* machine);
    void DrawOutlinedText(QPainter& painter, int width, int height, const QString& text);
    static void Remember(CBMachine* machine, double distance);
    // The distance between the document's and the mirrored view.
    void MirrorDistance();

    CBMachine* m_pViewMachine;
    CBMachine* m_pTrainMachine;
    CBValue m_Distance;
    EDirection m_eOrientation;
    CJXBDimensionsControl* m_pMachineDrawing;
    QLabel* m_pResultLabel;
};
