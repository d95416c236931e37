#pragma once

#include "basemodel/CBBusinessSettingsModel.h"
#include "common/CJXUnit.h"

#include <QMutex>
#include <QString>

// The process-wide access to the application's settings: every question goes
// to the installed model, and fixed defaults answer while none is installed.
// Callers take s_LockPrivate, create the instance when s_pInstancePrivate is
// null, release the lock and use s_pInstancePrivate.
class CBBusinessSettings {
public:
    static CBBusinessSettings* s_pInstancePrivate;
    static QMutex s_LockPrivate;

    static const double ANGLE_DEGREE_QUALITY_SUFFICIENT;
    static const double ANGLE_DEGREE_QUALITY_GOOD;

    CBBusinessSettings();
    virtual ~CBBusinessSettings();

    // The instance, created on first use under s_LockPrivate.
    static CBBusinessSettings* GetInstance();
    virtual long GetClassID() const;

    // Takes the model over; refused (false) while one is installed.
    bool SetModel(CBBusinessSettingsModel* model);
    void DeleteModel();

    CJXUnit::EAngleUnit GetCurrentAngleUnit();
    CJXUnit::ETemperatureUnit GetCurrentTemperatureUnit();
    CJXUnit::ESystemDistanceUnit GetCurrentDistanceUnit();
    QString GetUserName() const;
    QString GetDeviceID() const;
    QString GetTolerancesDirectory() const;
    QString GetDefaultToleranceFileName(int couplingType, int frequency);
    char GetFloatingPoint() const;

    bool GetSetting(long id, long& value) const;
    bool GetSetting(long id, double& value) const;
    bool GetSetting(long id, bool& value) const;
    long GetSettingLong(long id) const;
    double GetSettingDouble(long id) const;
    bool GetSettingBool(long id) const;

    // "ID1", "ID2", ... counted from the start of the program.
    QString GetNewID() const;

    // Measured points and rotation (degrees) a measurement needs for a
    // quality level (0 none, 1 sufficient, 2 good); modes as numbered by the
    // measurement classes.
    static int GetNumberOfMeasuredPoints(int mode, int quality);
    static double GetRotateAngle(int mode, int quality);
    static double GetAngleDegreeQualitySufficient();
    static double GetAngleDegreeQualityGood();

private:
    void Init();

    CBBusinessSettingsModel* m_pModel;
    static long s_lNextId;
};
