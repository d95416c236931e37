#pragma once

#include "basemodel/CBPoint.h"
#include "basemodel/CBValue.h"
#include "basemodel/SCouplingResult.h"
#include "compat/Q3ValueList.h"
#include "shaftmodel/train/CBFixation.h"

#include <QLinkedList>
#include <QList>
#include <QString>

class CBArchive;
class CBBoltPoint;

// The fixation of a machine that is bolted face to face onto another body
// instead of standing on feet: the flange outline, the bolt pattern inside
// it and the bolts. Bolt positions are relative to the pattern's centre.
// A flange stands alone on its machine.
class CBFlange : public CBFixation {
    Q_OBJECT
public:
    static const int CLASS_ID = 309000;
    static const int MAXIMUM_NUMBER_OF_BOLTS = 99;
    static const int INITAL_SIZE_MM = 1200;
    static const int INITAL_SIZE_INCH = 30;
    static const int INITAL_SIZE_BOLTS_MM = 1000;
    static const int INITAL_SIZE_BOLTS_INCH = 25;

    enum EShape : int {
        SHAPE_CIRCLE = 0,
        SHAPE_RECTANGLE = 1,
        // A diamond whose diagonals are the two sizes.
        SHAPE_POLYGON = 2,
    };
    enum EMountType : int {
        MOUNT_TYPE_0 = 0,
        // Reverses the sign of the angles used for bolt offsets.
        MOUNT_TYPE_1 = 1,
        MOUNT_TYPE_2 = 2,
    };
    enum EManualInputMode : int {
        // The flange data have been entered and confirmed.
        MANUAL_INPUT_CONFIRMED = 1,
        MANUAL_INPUT_2 = 2,
        MANUAL_INPUT_3 = 3,
        MANUAL_INPUT_4 = 4,
    };
    enum EDisplayMode : int {
        DISPLAY_MODE_0 = 0,
    };
    // The reference of bolt offsets.
    enum EResultMode : int {
        RESULT_MODE_HIGHEST_POINT = 0,
        RESULT_MODE_LOWEST_POINT = 1,
        RESULT_MODE_CENTER = 2,
        RESULT_MODE_LOWEST_BOLT = 3,
        RESULT_MODE_HIGHEST_BOLT = 4,
    };
    // Which coordinate ValidateBoltInFlange checks.
    enum EBoltCoordinate : int {
        BOLT_COORDINATE_X = 0,
        BOLT_COORDINATE_Y = 1,
        BOLT_COORDINATE_ANGLE = 2,
        BOLT_COORDINATE_RADIUS = 3,
    };
    struct SBoltInFlangeContext {
        EBoltCoordinate coordinate;
        CBFlange* flange;
        CBBoltPoint* bolt;
    };

    explicit CBFlange(QObject* parent = nullptr, const char* name = nullptr);
    CBFlange(const CBFlange* source, QObject* parent = nullptr, const char* name = nullptr);
    ~CBFlange() override;

    int GetClassID() const override { return CLASS_ID; }
    void SetState(int bits, bool recursive) override;
    void ClearState(bool recursive) override;
    bool Serialize(CBArchive& archive) override;
    EFixationType GetFixationType() const override { return FIXATION_TYPE_FLANGE; }
    bool IsThermalGrowthAvailable() const override { return false; }
    void Flip() override;
    void ClearError(bool recursive) override;
    long GetRecursiveError(bool clear) override;
    virtual bool SerializeBoltPoints(CBArchive& archive);

    CBFlange& operator=(const CBFlange& other);

    EShape GetFlangeShape() const { return m_eFlangeShape; }
    EShape GetBoltsShape() const { return m_eBoltsShape; }
    void SetFlangeShape(EShape shape);
    void SetBoltsShape(EShape shape);
    EMountType GetMountType() const { return m_eMountType; }
    void SetMountType(EMountType type);
    EDisplayMode GetXYDisplay() const { return m_eDisplayMode; }
    void SetXYDisplay(EDisplayMode mode);
    EManualInputMode GetManualInputFlag() const { return m_eManualInputMode; }
    void SetManualInputFlag(EManualInputMode mode) { m_eManualInputMode = mode; }
    // Radians.
    double GetStartingAngle() const { return m_dStartingAngle; }
    void SetStartingAngle(double angle) { m_dStartingAngle = angle; }

    CBValue& GetFlangeSize(EDirection direction);
    CBValue& GetBoltsSize(EDirection direction);
    CBValue& GetCenterXValue() { return m_Center.GetX(); }
    CBValue& GetCenterYValue() { return m_Center.GetY(); }

    // value in the display unit; bolts are regenerated with the same count.
    bool SetFlangeSize(double value, const QString& text, EDirection direction);
    bool SetBoltsSize(double value, const QString& text, EDirection direction);
    void SetEmptySizes(double millimetres, const QString& text);
    void SetSizes(bool isFlange, double millimetres, const QString& text, EDirection direction);

    // value in the display unit; the bolts keep their place on the face.
    void SetCenterXValue(double value, const QString& text);
    void SetCenterYValue(double value, const QString& text);
    void CorrectByCenterChange(CBPoint& change);

    long GetNumberOfBolts() const { return long(m_Bolts.count()); }
    CBBoltPoint* GetBoltAt(long index) const;
    // first and second in the display unit.
    CBBoltPoint* AddBolt(double first, double second, bool cartesian);
    bool DeleteBoltAt(int index);
    void RemoveAllBolts();
    bool CopyListOfBolts(const CBFlange& source);

    // Bolt pattern geometry; sizes in millimetres.
    bool GenerateBolts(long count);
    bool GenerateShapeCircle(bool metric, long count, double sizeX, double sizeY);
    bool GenerateShapeRectangle(bool metric, long count, double sizeX, double sizeY);
    bool GenerateShapePolygon(bool metric, long count, double sizeX, double sizeY);

    // Axial offsets at the bolts in millimetres for the tilt angles of the
    // machine in radians; the undefined value when they cannot be computed.
    double GetBoltOffsetValue(long index, double angleX, double angleY, EResultMode mode) const;
    double CalculateGlobalBoltOffset(
        double angleX, double angleY, EResultMode mode, const Q3ValueList<double>& rawOffsets) const;
    QString GetBoltOffsetString(long index, double angleX, double angleY, EResultMode mode) const;

    static QString GetShapeName(EShape shape);
    static QString GetMountTypeName(EMountType type);
    static QLinkedList<EShape>& GetAvailableShapes();
    static QLinkedList<EMountType>& GetAvailableMountTypes();

    static bool ValidateSize(void* value, void* context, QString& message);
    static bool ValidateXYCoordinate(void* value, void* context, QString& message);
    static bool ValidateAngle(void* value, void* context, QString& message);
    // context: an SBoltInFlangeContext.
    static bool ValidateBoltInFlange(void* value, void* context, QString& message);

private:
    void Init();
    void CopyData(const CBFlange& source);
    void SetCenterValue(double value, const QString& text, EDirection direction);
    bool SetSize(bool isFlange, double value, const QString& text, EDirection direction);
    bool IsInsideFlange(double x, double y) const;

    static QLinkedList<EShape> m_aShape;
    static QLinkedList<EMountType> m_aMountType;

    EShape m_eFlangeShape = SHAPE_CIRCLE;
    EShape m_eBoltsShape = SHAPE_CIRCLE;
    EMountType m_eMountType = MOUNT_TYPE_0;
    EDisplayMode m_eDisplayMode = DISPLAY_MODE_0;
    CBPoint m_Center;
    QList<CBBoltPoint*> m_Bolts;
    CBValue m_aFlangeSize[2];
    CBValue m_aBoltsSize[2];
    EManualInputMode m_eManualInputMode = MANUAL_INPUT_2;
    double m_dStartingAngle = 0.0;
    // Guards the exchange of the size rules against endless nesting.
    int m_iSizeDepth = 0;
};
