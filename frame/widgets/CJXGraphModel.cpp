/*
 * Keeps x and y in two parallel lists and updates the four extremes on each added point, with the
 * undefined value meaning no point yet. SaveModel writes a marker text, a count and the point
 * pairs through a save file; LoadModel checks the marker, the count range and the exact remaining
 * size before reading, and only then replaces the points. Both set the same stream version and
 * byte order, on which the file format depends.
 */
#include "frame/widgets/CJXGraphModel.h"

#include "common/CJXUnit.h"

#include <QDataStream>
#include <QFile>
#include <QSaveFile>
#include <QVector>

#include <limits>

namespace {
const double GRAPH_MODEL_UNDEFINED = CJXUnit::UNDEFINED_VALUE;
// The chart needs five points; fewer are never loaded.
const qint32 GRAPH_MODEL_MIN_LOADED = 5;
// Two doubles per point, eight bytes each.
const qint64 GRAPH_MODEL_POINT_BYTES = 16;
// More points than a list holds cannot be a file of ours.
const qint32 GRAPH_MODEL_MAX_LOADED = std::numeric_limits<int>::max() / int(GRAPH_MODEL_POINT_BYTES);

void GraphModelPrepare(QDataStream& stream)
{
    stream.setVersion(QDataStream::Qt_4_6);
    stream.setByteOrder(QDataStream::BigEndian);
}
} // namespace

const QString CJXGraphModel::s_strFileGuardian = QStringLiteral("CJXGraphModelData");

CJXGraphModel::CJXGraphModel()
{
    Init();
}

CJXGraphModel::~CJXGraphModel() = default;

void CJXGraphModel::Init()
{
    m_Xs.clear();
    m_Ys.clear();
    m_dMinX = GRAPH_MODEL_UNDEFINED;
    m_dMaxX = GRAPH_MODEL_UNDEFINED;
    m_dMinY = GRAPH_MODEL_UNDEFINED;
    m_dMaxY = GRAPH_MODEL_UNDEFINED;
}

void CJXGraphModel::RemoveAllPoints()
{
    Init();
}

void CJXGraphModel::AddPoint(double& x, double& y)
{
    m_Xs.append(x);
    m_Ys.append(y);
    // The undefined value stands for "none yet", so the first point sets both extremes.
    if (m_dMaxX == GRAPH_MODEL_UNDEFINED || x > m_dMaxX)
        m_dMaxX = x;
    if (m_dMinX == GRAPH_MODEL_UNDEFINED || x < m_dMinX)
        m_dMinX = x;
    if (m_dMaxY == GRAPH_MODEL_UNDEFINED || y > m_dMaxY)
        m_dMaxY = y;
    if (m_dMinY == GRAPH_MODEL_UNDEFINED || y < m_dMinY)
        m_dMinY = y;
}

bool CJXGraphModel::GetPoint(int& index, double& x, double& y)
{
    if (index < 0 || index >= GetNumberOfPoints()) {
        x = GRAPH_MODEL_UNDEFINED;
        y = GRAPH_MODEL_UNDEFINED;
        return false;
    }
    x = m_Xs.at(index);
    y = m_Ys.at(index);
    return true;
}

int CJXGraphModel::GetNumberOfPoints()
{
    // Lists of unequal length count as no points.
    return m_Xs.size() == m_Ys.size() ? m_Xs.size() : 0;
}

double CJXGraphModel::GetWidth()
{
    if (m_dMaxX == GRAPH_MODEL_UNDEFINED || m_dMinX == GRAPH_MODEL_UNDEFINED)
        return GRAPH_MODEL_UNDEFINED;
    return m_dMaxX - m_dMinX;
}

double CJXGraphModel::GetHeight()
{
    if (m_dMaxY == GRAPH_MODEL_UNDEFINED || m_dMinY == GRAPH_MODEL_UNDEFINED)
        return GRAPH_MODEL_UNDEFINED;
    return m_dMaxY - m_dMinY;
}

void CJXGraphModel::GetMinPoint(double& x, double& y)
{
    x = m_dMinX;
    y = m_dMinY;
}

bool CJXGraphModel::SaveModel(QString fileName)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream stream(&file);
    GraphModelPrepare(stream);
    const int count = GetNumberOfPoints();
    stream << s_strFileGuardian << qint32(count);
    for (int i = 0; i < count; ++i)
        stream << m_Xs.at(i) << m_Ys.at(i);
    // When the stream failed, commit is not called and the save file is discarded, leaving any old
    // file in place.
    return stream.status() == QDataStream::Ok && file.commit();
}

bool CJXGraphModel::LoadModel(QString fileName)
{
    QFile file(fileName);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    QDataStream stream(&file);
    GraphModelPrepare(stream);
    // The marker is a fixed text: its length field must be the marker's own
    // before any text is read.
    quint32 markerBytes = 0;
    stream >> markerBytes;
    // A QString is stored as its byte length and then UTF-16 units, so the length must be twice
    // the marker's character count.
    if (stream.status() != QDataStream::Ok || markerBytes != quint32(s_strFileGuardian.size() * 2))
        return false;
    QString marker(s_strFileGuardian.size(), QChar());
    for (int i = 0; i < marker.size(); ++i) {
        quint16 unit = 0;
        stream >> unit;
        marker[i] = QChar(unit);
    }
    if (stream.status() != QDataStream::Ok || marker != s_strFileGuardian)
        return false;
    qint32 count = -1;
    stream >> count;
    // The upper bound keeps count * 2 and count * 16 within int.
    if (stream.status() != QDataStream::Ok || count < GRAPH_MODEL_MIN_LOADED
        || count > GRAPH_MODEL_MAX_LOADED)
        return false;
    // The points must be exactly what follows the count.
    if (qint64(count) * GRAPH_MODEL_POINT_BYTES != file.size() - file.pos())
        return false;
    // All values are read into a buffer first, so a failing read leaves the current points
    // untouched.
    QVector<double> values(count * 2);
    for (double& value : values)
        stream >> value;
    if (stream.status() != QDataStream::Ok)
        return false;
    RemoveAllPoints();
    for (int i = 0; i < count; ++i)
        AddPoint(values[2 * i], values[2 * i + 1]);
    return true;
}
