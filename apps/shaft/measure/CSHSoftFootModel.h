#pragma once

#include "basemodel/CBMeasuredPoint.h"
#include "shaftmodel/train/CBMachine.h"

#include <QPointer>

class CBLumovexSoftfootCalculator;

// The two taken readings of the foot being measured (bolt tight, bolt
// loosened) and the live calculator of the current sensor family that turns
// them, and every live reading between them, into the foot's soft-foot value.
class CSHSoftFootModel {
public:
    CSHSoftFootModel();
    virtual ~CSHSoftFootModel();

    CSHSoftFootModel(const CSHSoftFootModel&) = delete;
    CSHSoftFootModel& operator=(const CSHSoftFootModel&) = delete;

    void Init();
    // The default family: the coupling's distance from sensor to laser.
    void SetMachine(CBMachine* machine, double sensorToLaser);
    // The rotating-shaft sensors: the sensor constant and a second value.
    void SetMachine(CBMachine* machine, double sensorConstant, double secondGeometryValue);
    // A running calculator is bound again with the new constant.
    void SetSensorConstant(double constant);
    double GetSensorConstant() const { return m_dSensorConstant; }
    // Feet 1 to 4; other numbers leave the foot key as it is.
    void SetFoot(int foot);
    void CreateCalculator();

    bool Restart();
    bool Stop();
    bool Reset();
    // Taken readings (live false) become the reference, then the closing
    // reading; every reading feeds the calculator.
    bool AddMeasuredPoint(const CBMeasuredPoint& point, bool live);
    bool IsComplete() const;
    bool IsStarted() const;

    const CBMeasuredPoint& GetFirstPoint() const { return m_FirstPoint; }
    const CBMeasuredPoint& GetSecondPoint() const { return m_SecondPoint; }
    CBLumovexSoftfootCalculator* GetCalculator() const { return m_pCalculator; }
    int GetFootLocation() const { return m_eFootLocation; }
    int GetFootIndex() const { return m_iFootIndex; }
    CBMachine* GetMachine() const { return m_pMachine; }

private:
    void DeleteCalculator(bool stop);

    CBMeasuredPoint m_FirstPoint;
    CBMeasuredPoint m_SecondPoint;
    CBLumovexSoftfootCalculator* m_pCalculator;
    int m_eFootLocation;
    int m_iFootIndex;
    // The document may drop the machine while the screen is open.
    QPointer<CBMachine> m_pMachine;
    double m_dSensorToLaser;
    double m_dSensorConstant;
    double m_dSecondGeometryValue;
};
