/*
 * Presents a tolerance file object in the model's coupling terms. Its name, comment,
 * interpolation, vector flag, coupling type, format, diameter and length pass through, with the
 * file's numbers mapped to and from the model's enums. Reading a row builds a temporary
 * CBBaseCoupling from the stored coupling settings, loads each stored value pair into it and asks
 * it for angle and offset, so the coupling does the conversion from the stored format. Writing
 * stores the values unconverted and sets the coupling mode from the stored coupling type. Both
 * reads and writes refuse an index at or past the stored row count.
 */
#include "shaftmodel/measurements/CBGyrentaToleranceFile.h"

#include "common/CJXUnit.h"

namespace {

// Every output of a row read starts at this value, so a false return leaves the limits undefined.
const double GYRENTA_U = CJXUnit::UNDEFINED_VALUE;

// The file's coupling types.
const unsigned short GYRENTA_FILE_SHORT_FLEX = 1;
const unsigned short GYRENTA_FILE_SPACER = 2;
const unsigned short GYRENTA_FILE_SINGLE_PLAIN = 3;
const unsigned short GYRENTA_FILE_CARDAN = 4;

// The file's coupling modes written with single values.
const unsigned short GYRENTA_MODE_ANGLE_OFFSET = 1;
// SetTableRowAt writes these modes; GetCouplingFormat reads 10 and 12 back as CF_ANGLE and 1 as
// CF_ANGLE_OFFSET.
const unsigned short GYRENTA_MODE_SINGLE_PLAIN = 10;
const unsigned short GYRENTA_MODE_CARDAN = 12;

// A sign change that keeps the undefined value.
float GyrentaNegated(float value)
{
    // The comparison is made in float because the entries arrive as floats; the undefined value
    // passes through unchanged.
    return value == float(GYRENTA_U) ? value : -value;
}

} // namespace

CBGyrentaToleranceFile::CBGyrentaToleranceFile() = default;

CBGyrentaToleranceFile::~CBGyrentaToleranceFile() = default;

bool CBGyrentaToleranceFile::LoadTable(const QString& path)
{
    return m_File.Load(path, true);
}

bool CBGyrentaToleranceFile::SaveTable(const QString& path)
{
    return m_File.Save(path, true);
}

QString CBGyrentaToleranceFile::GetTableName() const
{
    return m_File.GetTableInfomationName();
}

void CBGyrentaToleranceFile::SetTableName(const QString& name)
{
    m_File.SetTableInfomationName(name);
}

QString CBGyrentaToleranceFile::GetTableComment() const
{
    return m_File.GetTableInformationComment();
}

void CBGyrentaToleranceFile::SetTableComment(const QString& comment)
{
    m_File.SetTableInformationComment(comment);
}

CBGyrentaToleranceFile::EInterpolationType CBGyrentaToleranceFile::GetInterpolationType() const
{
    switch (m_File.GetTableInformationInterpolation()) {
    case 1:
        return INTERPOLATION_1;
    case 2:
        return INTERPOLATION_2;
    default:
        // Any file number other than 1 or 2 reads as no interpolation.
        return INTERPOLATION_NONE;
    }
}

void CBGyrentaToleranceFile::SetInterpolationType(EInterpolationType type)
{
    // Any value outside the two known types is written as 0, so it reads back as no interpolation.
    const bool known = type == INTERPOLATION_1 || type == INTERPOLATION_2;
    m_File.SetTableInformationInterpolation(short(known ? type : INTERPOLATION_NONE));
}

bool CBGyrentaToleranceFile::GetVectorTolerance() const
{
    // Only the file value 5 counts as a vector tolerance; writing false stores 0.
    return m_File.GetTableInformationVector() == FILE_VECTOR;
}

void CBGyrentaToleranceFile::SetVectorTolerance(bool vector)
{
    m_File.SetTableInformationVector(vector ? FILE_VECTOR : 0);
}

CBBaseCoupling::ECouplingType CBGyrentaToleranceFile::GetCouplingType() const
{
    switch (m_File.GetTableInformationCouplingType()) {
    case GYRENTA_FILE_SPACER:
        return CBBaseCoupling::CT_SPACER;
    case GYRENTA_FILE_SINGLE_PLAIN:
        return CBBaseCoupling::CT_SINGLE_PLAIN;
    case GYRENTA_FILE_CARDAN:
        return CBBaseCoupling::CT_CARDAN;
    default:
        // Type 1 and any unknown number both read as short flex.
        return CBBaseCoupling::CT_SHORT_FLEX;
    }
}

void CBGyrentaToleranceFile::SetCouplingType(CBBaseCoupling::ECouplingType type)
{
    // A type not listed in the switch stays 0, which GetCouplingType reads back as short flex.
    unsigned short value = 0;
    switch (type) {
    case CBBaseCoupling::CT_SHORT_FLEX:
        value = GYRENTA_FILE_SHORT_FLEX;
        break;
    case CBBaseCoupling::CT_SINGLE_PLAIN:
        value = GYRENTA_FILE_SINGLE_PLAIN;
        break;
    case CBBaseCoupling::CT_CARDAN:
        value = GYRENTA_FILE_CARDAN;
        break;
    case CBBaseCoupling::CT_SPACER:
        value = GYRENTA_FILE_SPACER;
        break;
    }
    m_File.SetTableInformationCouplingType(value);
}

CBBaseCoupling::ECouplingFormat CBGyrentaToleranceFile::GetCouplingFormat() const
{
    switch (m_File.GetTableInformationCouplingMode()) {
    case 1:
        return CBBaseCoupling::CF_ANGLE_OFFSET;
    case 2:
        return CBBaseCoupling::CF_GAP_OFFSET;
    case 3:
        return CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT;
    case 4:
        return CBBaseCoupling::CF_ANGLE_LEFT_ANGLE_RIGHT;
    case 5:
        return CBBaseCoupling::CF_GAP_LEFT_GAP_RIGHT;
    case 6:
        return CBBaseCoupling::CF_GAP_OFFSET_RIGHT;
    case 7:
        return CBBaseCoupling::CF_GAP_OFFSET_LEFT;
    case 8:
        return CBBaseCoupling::CF_ANGLE_OFFSET_RIGHT;
    case 9:
        return CBBaseCoupling::CF_ANGLE_OFFSET_LEFT;
    case 10:
    // Modes 10 and 12 give angle only and 11 and 13 give gap only, so
    // GetTableRowAtForSavedInFileCoupling leaves the offsets undefined for them.
    case 12:
        return CBBaseCoupling::CF_ANGLE;
    case 11:
    case 13:
        return CBBaseCoupling::CF_GAP;
    // Unknown modes read as angle and offset.
    default:
        return CBBaseCoupling::CF_ANGLE_OFFSET;
    }
}

double CBGyrentaToleranceFile::GetCouplingDiameter() const
{
    return m_File.GetTableInformationDefaultDiameter();
}

void CBGyrentaToleranceFile::SetCouplingDiameter(double diameter)
{
    // The file holds single-precision values, so precision beyond float is lost.
    m_File.SetTableInformationDefaultDiameter(float(diameter));
}

double CBGyrentaToleranceFile::GetCouplingLength() const
{
    return m_File.GetTableInformationDefaultDistance();
}

void CBGyrentaToleranceFile::SetCouplingLength(double length)
{
    m_File.SetTableInformationDefaultDistance(float(length));
}

unsigned int CBGyrentaToleranceFile::GetNumberOfTableRows() const
{
    return unsigned(m_File.GetNumberOfTableEntries());
}

// Counts above the 16-bit limit are clamped; e.g. 70000 stores 65535.
void CBGyrentaToleranceFile::SetNumberOfTableRows(unsigned int count)
{
    // The file counts its entries in 16 bits.
    m_File.SetNumberOfTableEntries(int(qMin(count, 0xFFFFu)));
}

bool CBGyrentaToleranceFile::ReadEntry(unsigned int index, float (&values)[5]) const
{
    // Rejects an index at or past the row count before the file is asked for it.
    if (index >= GetNumberOfTableRows())
        return false;
    return m_File.GetTableEntryAt(int(index), values[0], values[1], values[2], values[3], values[4]);
}

void CBGyrentaToleranceFile::PrepareValueSet(CBBaseCoupling& values, bool withLeftDiameter) const
{
    const double diameter = GetCouplingDiameter();
    values.SetCouplingType(GetCouplingType());
    values.SetCouplingFormat(GetCouplingFormat());
    values.SetDiameter(diameter, QString());
    values.SetCouplingLength(GetCouplingLength(), QString());
    // A spacer gets the same diameter on its left side as well, but only when the caller asks for
    // it.
    if (withLeftDiameter && GetCouplingType() == CBBaseCoupling::CT_SPACER)
        values.SetLeftDiameter(diameter, QString());
}

bool CBGyrentaToleranceFile::GetTableRowAt(
    unsigned int index, double& speed, double& angle1, double& offset1, double& angle2, double& offset2) const
{
    speed = 0.0;
    angle1 = GYRENTA_U;
    offset1 = GYRENTA_U;
    angle2 = GYRENTA_U;
    offset2 = GYRENTA_U;
    float e[5];
    if (!ReadEntry(index, e))
        return false;
    CBBaseCoupling values;
    PrepareValueSet(values, true);
    // For a spacer stored as left and right offsets, the second value of each pair is negated
    // before the coupling converts it.
    if (GetCouplingType() == CBBaseCoupling::CT_SPACER
        && GetCouplingFormat() == CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT) {
        e[2] = GyrentaNegated(e[2]);
        e[4] = GyrentaNegated(e[4]);
    }
    speed = e[0];
    // Both levels go through the one coupling in DIRECTION_X, each SetValues replacing the
    // previous pair; the first level comes from entries 1 and 2, the second from 3 and 4.
    values.SetValues(e[1], e[2], DIRECTION_X);
    // A failed conversion stops at once, and the later outputs stay undefined.
    if (!values.GetAngle(angle1, DIRECTION_X, 0) || !values.GetOffset(offset1, DIRECTION_X, 0))
        return false;
    values.SetValues(e[3], e[4], DIRECTION_X);
    if (!values.GetAngle(angle2, DIRECTION_X, 0))
        return false;
    return values.GetOffset(offset2, DIRECTION_X, 0);
}

bool CBGyrentaToleranceFile::GetTableRowAtForSavedInFileCoupling(
    unsigned int index, double& speed, double& angle1, double& offset1, double& angle2, double& offset2) const
{
    speed = 0.0;
    angle1 = GYRENTA_U;
    offset1 = GYRENTA_U;
    angle2 = GYRENTA_U;
    offset2 = GYRENTA_U;
    float e[5];
    if (!ReadEntry(index, e))
        return false;
    CBBaseCoupling values;
    // No left diameter is set here, unlike in GetTableRowAt.
    PrepareValueSet(values, false);
    const CBBaseCoupling::ECouplingFormat format = GetCouplingFormat();
    if (GetCouplingType() == CBBaseCoupling::CT_SPACER
        && format == CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT) {
        e[2] = GyrentaNegated(e[2]);
        e[4] = GyrentaNegated(e[4]);
    }
    speed = e[0];
    // The second level's angle is read first, so that the coupling then holds the first pair for
    // both angle1 and offset1.
    values.SetValues(e[3], e[4], DIRECTION_X);
    if (!values.GetAngle(angle2, DIRECTION_X, 0))
        return false;
    values.SetValues(e[1], e[2], DIRECTION_X);
    if (!values.GetAngle(angle1, DIRECTION_X, 0))
        return false;
    // Angle-only and gap-only formats hold no offsets, so both offsets stay undefined and the row
    // still counts as read.
    if (format == CBBaseCoupling::CF_ANGLE || format == CBBaseCoupling::CF_GAP)
        return true;
    if (!values.GetOffset(offset1, DIRECTION_X, 0))
        return false;
    // The coupling still holds the first pair, so the second pair must be loaded again before
    // offset2 is read.
    values.SetValues(e[3], e[4], DIRECTION_X);
    return values.GetOffset(offset2, DIRECTION_X, 0);
}

bool CBGyrentaToleranceFile::SetTableRowAt(
    unsigned int index, double speed, double value1, double value2, double value3, double value4)
{
    if (index >= GetNumberOfTableRows())
        return false;
    // The stored coupling type chooses the mode; a spacer row is refused with false before
    // anything is written.
    switch (m_File.GetTableInformationCouplingType()) {
    case GYRENTA_FILE_SPACER:
        return false;
    case GYRENTA_FILE_SINGLE_PLAIN:
        m_File.SetTableInformationCouplingMode(GYRENTA_MODE_SINGLE_PLAIN);
        // Single plain and cardan keep only the first value of each pair; the second values are
        // stored as zero.
        value2 = 0.0;
        value4 = 0.0;
        break;
    case GYRENTA_FILE_CARDAN:
        m_File.SetTableInformationCouplingMode(GYRENTA_MODE_CARDAN);
        value2 = 0.0;
        value4 = 0.0;
        break;
    default:
        m_File.SetTableInformationCouplingMode(GYRENTA_MODE_ANGLE_OFFSET);
        break;
    }
    // The values are narrowed to float for the file. The mode has already been written by this
    // point, so it stays changed even when this call returns false.
    return m_File.SetTableEntryAt(
        int(index), float(speed), float(value1), float(value2), float(value3), float(value4));
}
