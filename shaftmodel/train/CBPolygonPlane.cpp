/*
 * Holds one plane's X and Y for each direction, its type, its fixed flag and two V-support values.
 * Init marks both coordinates undefined so that planes never placed can be recognised.
 * FillInVSupport derives the support values from the Y values already set, and PlaneOutput writes
 * a debug dump.
 */
#include "shaftmodel/train/CBPolygonPlane.h"

#include "common/CJXDebug.h"
#include "common/CJXUnit.h"

#include <QString>

CBPolygonPlane::CBPolygonPlane()
{
    // The constructor and a later reset go through the same Init, so both leave the same state.
    Init();
}

CBPolygonPlane::~CBPolygonPlane() = default;

void CBPolygonPlane::Init()
{
    for (int i = 0; i < 2; ++i) {
        m_aX[i] = CJXUnit::UNDEFINED_VALUE;
        m_aY[i] = CJXUnit::UNDEFINED_VALUE;
    }
    m_ePlaneType = PLANE_TYPE_UNDEFINED;
    m_bFixed = false;
    m_dVSupportBack = 0.0;
    m_dVSupportFront = 0.0;
}

// Rotates the side (X direction) and top (Y direction) deviations onto the two faces, so both Y
// values must be set first. With both angles at 45° (sine = cosine ≈ 0.707), side 0.1 and top 0.2:
// front ≈ 0.212, back ≈ 0.071.
void CBPolygonPlane::FillInVSupport(double sineFront, double cosineFront, double sineBack, double cosineBack)
{
    const double side = GetY(DIRECTION_X);
    const double top = GetY(DIRECTION_Y);
    m_dVSupportBack = top * cosineBack - side * sineBack;
    m_dVSupportFront = top * cosineFront + side * sineFront;
}

void CBPolygonPlane::PlaneOutput() const
{
    const auto out
        = [](const QString& text) { CJXDebug::MessageOutput(QtDebugMsg, text.toLatin1().constData()); };
    // Only the undefined and first types get a heading line; planes of every other type print
    // their coordinates alone.
    if (m_ePlaneType == PLANE_TYPE_UNDEFINED)
        out(QStringLiteral("------ Undefined"));
    else if (m_ePlaneType == PLANE_TYPE_FIRST)
        out(QStringLiteral("------ First plane"));
    out(QStringLiteral("------ View from the side (DIRECTION_X)"));
    out(QStringLiteral("------ X: %1  Y: %2").arg(GetX(DIRECTION_X)).arg(GetY(DIRECTION_X)));
    out(QStringLiteral("------ View from the top  (DIRECTION_Y)"));
    out(QStringLiteral("------ X: %1  Y: %2").arg(GetX(DIRECTION_Y)).arg(GetY(DIRECTION_Y)));
}
