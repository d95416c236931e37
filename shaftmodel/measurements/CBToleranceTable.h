/*
 * Declares the table kind of tolerance. Its rows live in m_aRows as a QLinkedList and are edited
 * through AddRow, ModifyRow, DeleteTableRow and SetTableRows, or directly through the non-const
 * reference from GetAvailableTableRows. The Find…Range methods give row positions, which RowAt
 * turns into rows. GetValueBetweenTwo and GetValueAfterLast each take two points and an x. The
 * angle and offset overrides share the private GetLimit, which is told the level and whether an
 * offset is wanted. The list of known table keys and names, and the state behind GenerateTableKey,
 * are static, so one copy serves every table in the process.
 */
#pragma once

#include "compat/Q3ValueList.h"
#include "shaftmodel/measurements/CBTolerance.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// QLinkedList is deprecated in recent Qt, so its include is wrapped to silence the deprecation
// warning and a GCC free-nonheap-object warning. The matching QT_WARNING_POP at the end of the
// header must stay paired with this push.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
QT_WARNING_DISABLE_GCC("-Wfree-nonheap-object")
#include <QLinkedList>

class CBArchive;
// Only pointers and references to these classes appear here, so forward declarations are enough.
class CBCoupling;
class CBGyrentaToleranceFile;

// The table kind of coupling tolerance: rows of a speed and the angle and
// offset limits of two tolerance levels, looked up at the coupling's speed
// and, when the table interpolates, interpolated between the rows. Offers
// the built-in tables of every coupling type and mains frequency.
class CBToleranceTable : public CBTolerance {
    Q_OBJECT
public:
    static const int CLASS_ID = 324000;
    static const QString DEFAULT_TABLE_KEY;
    static const QDateTime DEFAULT_TABLE_LAST_MODIFICATION;

    // Only INTERPOLATION_LINEAR makes IsInterpolating true; STEP and NONE both count as not
    // interpolating.
    enum EInterpolationType : int {
        INTERPOLATION_NONE = 0,
        INTERPOLATION_STEP = 1,
        INTERPOLATION_LINEAR = 2,
    };

    // ORIGIN_NONE satisfies neither IsFromTrain nor IsFromSystem.
    enum EOriginType : int {
        ORIGIN_NONE = 0,
        ORIGIN_SYSTEM = 1,
        ORIGIN_TRAIN = 2,
    };

    // Speed in rpm, angles in radians, offsets in millimetres.
    struct STableRow {
        double m_dSpeed;
        double m_dAngle1;
        double m_dOffset1;
        double m_dAngle2;
        double m_dOffset2;
        // Compares all five fields with exact floating-point equality and no tolerance. Rows that
        // differ only by rounding are unequal, and a row holding NaN is not equal even to itself.
        bool operator==(const STableRow& other) const
        {
            return m_dSpeed == other.m_dSpeed && m_dAngle1 == other.m_dAngle1
                && m_dOffset1 == other.m_dOffset1 && m_dAngle2 == other.m_dAngle2
                && m_dOffset2 == other.m_dOffset2;
        }
    };

    // Element of the shared list that GetAvailableTables hands out.
    struct STableKeyAndName {
        QString m_strName;
        QString m_strKey;
    };

    CBToleranceTable(CBObject* parent, const char* name);
    CBToleranceTable(CBCoupling* coupling, CBObject* parent, const char* name);
    CBToleranceTable(const CBToleranceTable* source, CBObject* parent, const char* name);
    ~CBToleranceTable() override;

    int GetClassID() const override;
    bool Serialize(CBArchive& archive) override;
    EToleranceType GetToleranceType() const override;

    // Declaring operator= here hides the base class's operator= overloads; the using-declaration
    // below brings them back so a plain CBTolerance can still be assigned to this type.
    virtual CBToleranceTable& operator=(const CBToleranceTable& other);
    void SetCouplingType(CBBaseCoupling::ECouplingType type) override;
    virtual bool LoadTable(QString unused, bool rowsOnly);
    virtual bool LoadTable(long number, bool rowsOnly);
    virtual bool LoadTable(const CBToleranceTable* source);
    virtual bool LoadTableRowsFromFile(long number);
    virtual bool ImportGyrentaTolerance(const CBGyrentaToleranceFile& file);
    // The limit of the level at the coupling's speed; both directions alike.
    bool GetAngle(double& value, EDirection direction, int level) override;
    bool GetOffset(double& value, EDirection direction, int level) override;

    using CBTolerance::operator=;

    void Init();

    // Properties
    QString GetTableKey() const { return m_strTableKey; }
    void SetTableKey(QString key);
    const QDateTime& GetLastModification() const { return m_LastModification; }
    void SetLastModification(const QDateTime& date);
    const QString& GetName() const { return m_strName; }
    void SetName(const QString& name);
    const QString& GetComment() const { return m_strComment; }
    void SetComment(const QString& comment);
    const EOriginType& GetOrigin() const { return m_eOrigin; }
    void SetOrigin(const EOriginType& origin);
    bool IsFromTrain() const { return m_eOrigin == ORIGIN_TRAIN; }
    bool IsFromSystem() const { return m_eOrigin == ORIGIN_SYSTEM; }
    const EInterpolationType& GetInterpolation() const { return m_eInterpolation; }
    void SetInterpolation(const EInterpolationType& interpolation);
    bool IsInterpolating() const { return m_eInterpolation == INTERPOLATION_LINEAR; }
    bool IsDefaultTable() const { return m_bDefaultTable; }
    void SetDefaultTable(bool on);
    QString GetLongName() const;
    // Returns a modifiable reference to static storage, so a change made by one caller is seen by
    // every other caller.
    static QLinkedList<STableKeyAndName>& GetAvailableTables();

    // Rows
    QLinkedList<STableRow>& GetAvailableTableRows() { return m_aRows; }
    const QLinkedList<STableRow>& GetAvailableTableRows() const { return m_aRows; }
    int GetNumberOfTableRows() const { return m_aRows.size(); }
    bool AddRow(const STableRow& row);
    bool ModifyRow(unsigned long index, STableRow& row);
    bool DeleteTableRow(unsigned long index);
    // Takes a Q3ValueList although the rows are stored in a QLinkedList, so the rows are copied
    // across into the other container type.
    bool SetTableRows(const Q3ValueList<STableRow>& rows);

    // Limits and display
    // 2 for a 60 Hz table, 1 for a 50 Hz table, else 0.
    int GetTableHzBase() const;
    bool GetTableToleranceInCurrentUnitsValues(
        double& firstLevel2, double& secondLevel2, double& firstLevel1, double& secondLevel1);
    bool GetTableToleranceInCurrentUnits(
        QString& firstLevel2, QString& secondLevel2, QString& firstLevel1, QString& secondLevel1);
    bool GetTableRowInCurrentUnitsValues(long index, double& speed, double& firstLevel2, double& secondLevel2,
        double& firstLevel1, double& secondLevel1);
    bool GetTableRowInCurrentUnits(long index, QString& speed, QString& firstLevel2, QString& secondLevel2,
        QString& firstLevel1, QString& secondLevel1);

    static QString GenerateTableKey();
    bool SerializeTableRows(CBArchive& archive);

    // Lookup over the whole list; -1 when no row fits.
    int FindNextRange(double speed, bool inclusive) const;
    int FindPreviousRange(double speed, bool inclusive) const;
    int FindMinimumRange() const;
    int FindMaximumRange() const;
    // Both helpers take the two rows' x and y values separately, so a caller passes the speed and
    // the one limit it wants from each row.
    double GetValueBetweenTwo(double x1, double y1, double x2, double y2, double x) const;
    double GetValueAfterLast(double x1, double y1, double x2, double y2, double x) const;

private:
    bool GetLimit(double& value, int level, bool offset);
    // QLinkedList has no indexed access, so turning a position into a row means walking the list
    // from one end.
    const STableRow& RowAt(int index) const;
    void CopyTableFrom(const CBToleranceTable& other);

    // Static members: one instance each for the whole process, shared by every table.
    static QLinkedList<STableKeyAndName> m_aTables;
    static QDateTime s_LastKeyDate;
    static int s_iLastKeyStamp;

    long m_lReserved;
    bool m_bDefaultTable;
    EInterpolationType m_eInterpolation;
    EOriginType m_eOrigin;
    QString m_strTableKey;
    QDateTime m_LastModification;
    QString m_strName;
    QString m_strComment;
    // Handed out by reference from GetAvailableTableRows; its size is what GetNumberOfTableRows
    // reports.
    QLinkedList<STableRow> m_aRows;
};

// Closes the warning scope opened before the QLinkedList include. The class body above, with its
// QLinkedList members, lies inside that scope.
QT_WARNING_POP
