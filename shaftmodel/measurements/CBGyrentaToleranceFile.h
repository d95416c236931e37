#pragma once

#include "basemodel/CBKorvathenAliToleranceFile.h"
#include "shaftmodel/train/CBBaseCoupling.h"

#include <QString>

// The tolerance exchange file of the PC software seen as a tolerance table:
// maps the file's coupling types, coupling modes, interpolation and vector
// field to the model's, and turns a stored entry into the speed and the
// angle and offset limits of both tolerance levels.
class CBGyrentaToleranceFile {
public:
    enum EInterpolationType : int {
        INTERPOLATION_NONE = 0,
        INTERPOLATION_1 = 1,
        INTERPOLATION_2 = 2,
    };

    // The file's own numbers.
    static const unsigned short FILE_VECTOR = 5;

    CBGyrentaToleranceFile();
    virtual ~CBGyrentaToleranceFile();

    bool LoadTable(const QString& path);
    bool SaveTable(const QString& path);

    QString GetTableName() const;
    void SetTableName(const QString& name);
    QString GetTableComment() const;
    void SetTableComment(const QString& comment);
    EInterpolationType GetInterpolationType() const;
    void SetInterpolationType(EInterpolationType type);
    bool GetVectorTolerance() const;
    void SetVectorTolerance(bool vector);
    CBBaseCoupling::ECouplingType GetCouplingType() const;
    void SetCouplingType(CBBaseCoupling::ECouplingType type);
    CBBaseCoupling::ECouplingFormat GetCouplingFormat() const;
    double GetCouplingDiameter() const;
    void SetCouplingDiameter(double diameter);
    double GetCouplingLength() const;
    void SetCouplingLength(double length);

    unsigned int GetNumberOfTableRows() const;
    void SetNumberOfTableRows(unsigned int count);
    // Speed (rpm), angles (radians) and offsets (millimetres) of both levels.
    bool GetTableRowAt(unsigned int index, double& speed, double& angle1, double& offset1, double& angle2,
        double& offset2) const;
    bool GetTableRowAtForSavedInFileCoupling(unsigned int index, double& speed, double& angle1,
        double& offset1, double& angle2, double& offset2) const;
    // Values stored as they are, in the file's coupling mode.
    bool SetTableRowAt(
        unsigned int index, double speed, double value1, double value2, double value3, double value4);

    const CBKorvathenAliToleranceFile& GetFile() const { return m_File; }
    CBKorvathenAliToleranceFile& GetFile() { return m_File; }

private:
    bool ReadEntry(unsigned int index, float (&values)[5]) const;
    void PrepareValueSet(CBBaseCoupling& values, bool withLeftDiameter) const;

    CBKorvathenAliToleranceFile m_File;
};
