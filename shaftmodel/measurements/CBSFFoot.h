#pragma once

#include "basemodel/CBMeasuredPoint.h"
#include "basemodel/CBObject.h"
#include "basemodel/CBValue.h"
#include "shaftmodel/train/CBFoot.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>

class CBArchive;
class CBSFFeetState;

// A soft-foot class by name; it lives here, below the soft-foot library, with
// the machine that owns its feet states.
// One foot of a soft-foot measurement: how far it gives way when its bolt is
// loosened (from two sensor readings, from feeler-gauge gaps or typed in),
// the four gaps around it and its key (side and place along the machine).
class CBSFFoot : public CBObject {
    Q_OBJECT
public:
    static const int CLASS_ID = 350000;

    enum EGapPosition : int {
        GAP_POSITION_0 = 0,
        GAP_POSITION_1 = 1,
        GAP_POSITION_2 = 2,
        GAP_POSITION_3 = 3,
    };
    static constexpr int NUMBER_OF_GAPS = 4;

    // Set by the diagnosis.
    enum EFlag : int {
        FLAG_CONCERNED = 1,
        FLAG_MEASURE_SF = 2,
        FLAG_MEASURE_GAPS = 4,
    };

    explicit CBSFFoot(CBObject* parent = nullptr, const char* name = nullptr);
    // The measurement is also the Qt parent.
    CBSFFoot(CBSFFeetState* feetState, const char* name);
    // Without parent.
    CBSFFoot(const CBSFFoot& other);
    ~CBSFFoot() override;

    int GetClassID() const override { return CLASS_ID; }
    bool Serialize(CBArchive& archive) override;

    virtual void Copy(const CBSFFoot& other);
    virtual double CalculateAvgGap() const;
    virtual double CalculateOffset(CBMeasuredPoint before, CBMeasuredPoint after, double distance);
    virtual double CalculateAngle(CBMeasuredPoint before, CBMeasuredPoint after, double planeDistance);
    virtual double CalculateSF();
    virtual bool CalculateSFFromGaps();
    virtual bool IsOk() const;
    virtual void ClearAllGaps();
    virtual void Clear();
    virtual bool SerializeGaps(CBArchive& archive);
    virtual double GetVSupportAngle() const;

    CBSFFoot& operator=(const CBSFFoot& other);

    double GetSF() const { return m_SF.GetValue(); }
    CBValue& GetSFValue() { return m_SF; }
    // Millimetres; always signals.
    void SetSF(double value);

    CBValue& GetGap(EGapPosition position) { return m_aGaps[GapIndex(position)]; }
    const CBValue& GetGap(EGapPosition position) const { return m_aGaps[GapIndex(position)]; }
    // value in the display unit, with its entered text.
    void SetGap(EGapPosition position, double value, const QString& text);

    // Radians; a new angle makes the value undefined until CalculateSF.
    double GetAngle() const { return m_dAngle; }
    void SetAngle(double angle);
    double GetOffset() const { return m_dOffset; }
    void SetOffset(double offset);

    CBFoot::ELocation GetLocation() const { return m_eLocation; }
    int GetPosition() const { return m_iPosition; }
    void SetLocationPosition(CBFoot::ELocation location, int position);

    bool GetManualInput() const { return m_bManualInput; }
    void SetManualInput(bool manual);

    int GetFlags() const { return m_iFlags; }
    // No signal: the flags are the diagnosis' marks, not data.
    void SwitchFlags(int mask, bool on);
    // Any of the bits set.
    bool CheckFlag(EFlag flags) const { return (m_iFlags & flags) != 0; }

    CBSFFeetState* GetFeetState() const;
    void SetFeetState(CBSFFeetState* feetState);

    // angle, offset and value from the readings with the bolt tight and
    // loosened; true when a value came out.
    bool Calculate(
        CBMeasuredPoint before, CBMeasuredPoint after, double planeDistance, double offsetDistance);
    int CountOfMeasuredGaps() const;
    double GetMinGap() const;
    double GetMaxGap() const;
    // The measurement's tolerance, 0 without a measurement.
    double GetMinSF() const;
    bool IsSFCalculated() const;
    // A value at the tolerance is soft.
    bool IsSoft() const;

    // Flags, angle, offset and value; gaps and the manual mark stay.
    void Reset();

    static bool ValidateSoftFoot(void* value, void* context, QString& message);

public slots:
    virtual void slotFeetDistanceChanged();

private:
    void Init();
    void PrepareValue(CBValue& value);
    static int GapIndex(EGapPosition position);
    static bool IsGapMeasured(const CBValue& gap);

    CBValue m_SF;
    CBValue m_aGaps[NUMBER_OF_GAPS];
    double m_dAngle = -999.666;
    double m_dOffset = -999.666;
    int m_iFlags = 0;
    bool m_bManualInput = false;
    // The measurement may go first: a copied foot keeps the link of its
    // source until it is linked anew.
    QPointer<CBSFFeetState> m_pFeetState;
    QMetaObject::Connection m_FeetDistanceConnection;
    CBFoot::ELocation m_eLocation = CBFoot::LOCATION_CLOSER;
    int m_iPosition = 0;
};
