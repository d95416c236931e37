#pragma once

#include "basemodel/CBValue.h"
#include "shaftmodel/train/CBFixation.h"

#include <QLinkedList>
#include <QList>
#include <QString>

class CBArchive;
class CBSupportPoint;

// The fixation of a machine that rests in a bearing about its shaft axis,
// with support points at angles about the axis that carry shims. The list
// of support points is kept in ascending order of angle.
class CBBearing : public CBFixation {
    Q_OBJECT
public:
    static const int CLASS_ID = 304000;
    // No bearing holds more support points, whatever the settings allow.
    static const int MAXIMUM_NUMBER_OF_SUPPORT_POINTS = 60;

    enum EBearingType : int {
        // Only the points from 90 to 270 degrees are in use.
        BEARING_TYPE_LOWER_HALF = 0,
        BEARING_TYPE_FULL = 1,
    };

    enum EComparisionFlag : int {
        COMPARE_INCLUDE_BOTH = 0,
        COMPARE_INCLUDE_HIGH = 1,
        COMPARE_EXCLUDE_BOTH = 2,
        COMPARE_INCLUDE_LOW = 3,
    };

    explicit CBBearing(QObject* parent = nullptr, const char* name = nullptr);
    CBBearing(const CBBearing* source, QObject* parent = nullptr, const char* name = nullptr);
    ~CBBearing() override;

    int GetClassID() const override { return CLASS_ID; }
    void SetState(int bits, bool recursive) override;
    void ClearState(bool recursive) override;
    bool Serialize(CBArchive& archive) override;
    EFixationType GetFixationType() const override { return FIXATION_TYPE_BEARING; }
    bool IsThermalGrowthAvailable() const override { return true; }
    void Flip() override;
    void ClearError(bool recursive) override;
    long GetRecursiveError(bool clear) override;
    virtual bool SerializeAngles(CBArchive& archive);

    CBBearing& operator=(const CBBearing& other);

    EBearingType GetBearingType() const { return m_eBearingType; }
    void SetBearingType(EBearingType type);
    static QString GetBearingTypeName(EBearingType type);
    static QLinkedList<EBearingType>& GetAvailableBearingTypes();

    CBValue& GetDiameter() { return m_Diameter; }
    // value in the display unit.
    void SetDiameter(double value, const QString& text);

    // Angles in degrees.
    CBSupportPoint* AddSupportPoint(double angle);
    bool SetSupportPoint(long index, double angle);
    bool DeleteSupportPoint(double angle);
    bool DeleteSupportPointsInRange(double low, double high, EComparisionFlag flag);
    void RemoveAllSupportPoints();
    void RemoveOneAngleOutsideBearing();

    // Counts and indexes refer to the points in use.
    long GetNumberOfSupportPoints() const;
    CBSupportPoint* GetSupportPoint(long index) const;
    bool GetSupportPointValue(double& angle, long index) const;
    // Every point of the list, in use or not.
    long GetNumberOfAllSupportPoints() const { return long(m_SupportPoints.count()); }
    CBSupportPoint* GetSupportPointAt(long position) const;

    double ModAngle(double angle) const;
    bool ValidateAngle(double& angle, CBSupportPoint* point, QString& message);
    bool CopyListOfSupportPoints(const CBBearing& source);

    // value1 * sin(angle) + value2 * cos(angle); the undefined value when
    // any argument is undefined.
    double GetOffsetAtBoltAngle(double angle, double value1, double value2) const;
    double GetOffsetAtBoltValue(long index, double value1, double value2) const;
    QString GetOffsetAtBoltString(long index, double value1, double value2) const;

    static bool ValidateDiameter(void* value, void* context, QString& message);

private:
    void Init();
    bool IsInUse(const CBSupportPoint* point) const;
    // Position in front of the first point with a greater angle.
    int InsertPosition(double angle) const;

    static QLinkedList<EBearingType> s_aBearingType;

    EBearingType m_eBearingType = BEARING_TYPE_LOWER_HALF;
    CBValue m_Diameter;
    QList<CBSupportPoint*> m_SupportPoints;
};
