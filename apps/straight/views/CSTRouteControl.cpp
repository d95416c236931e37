/*
 * Shows the route picture with its caption. The three pictures are owned through raw pointers,
 * loaded in the constructor and freed in the destructor. At each paint, PaintWidget asks
 * GetCurrentPixmap which of them the work's measurement parameters call for.
 */
#include "apps/straight/views/CSTRouteControl.h"

#include "apps/straight/views/CSTValueIndicator.h"
#include "common/CJXSingleton.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWMeasurementParameters.h"
#include "levelviews/CWEGridController.h"
#include "translate/CITranslator.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>
#include <QRect>

CSTRouteControl::CSTRouteControl(QWidget* parent, Qt::WindowFlags flags)
    : CJXWidget(parent, flags)
    , m_pPixRouteMode0(nullptr)
    , m_pPixRouteMode1(nullptr)
    , m_pPixRouteOff(nullptr)
{
    LoadPixmaps();
}

CSTRouteControl::~CSTRouteControl()
{
    FreePixmaps();
}

bool CSTRouteControl::LoadPixmaps()
{
    // Freeing first lets LoadPixmaps run again without leaking the old pictures. The result is
    // true only if all three loaded, and a failed load still leaves an allocated, empty picture.
    FreePixmaps();
    m_pPixRouteMode0 = new QPixmap;
    m_pPixRouteMode1 = new QPixmap;
    m_pPixRouteOff = new QPixmap;
    const bool mode0 = CDSDisplayScheme::GetPixmap(0x09003000, *m_pPixRouteMode0);
    const bool mode1 = CDSDisplayScheme::GetPixmap(0x09003001, *m_pPixRouteMode1);
    const bool off = CDSDisplayScheme::GetPixmap(0x09003002, *m_pPixRouteOff);
    return mode0 && mode1 && off;
}

bool CSTRouteControl::FreePixmaps()
{
    delete m_pPixRouteMode0;
    delete m_pPixRouteMode1;
    delete m_pPixRouteOff;
    // Nulling the pointers makes a second free harmless and lets a paint after freeing stop at the
    // null check.
    m_pPixRouteMode0 = nullptr;
    m_pPixRouteMode1 = nullptr;
    m_pPixRouteOff = nullptr;
    return true;
}

QPixmap* CSTRouteControl::GetCurrentPixmap()
{
    if (CJXSingleton<CWEGridController>::CheckInstance()) {
        if (CBWFlamiroWork* work = CJXSingleton<CWEGridController>::GetInstance()->GetWork()) {
            const CBWMeasurementParameters& parameters = work->GetParameters().m_MeasurementParameters;
            if (parameters.IsAutoRoutingEnabled()) {
                if (parameters.GetPrimaryMove() == CBWMeasurementParameters::ROUTE_MODE_0)
                    return m_pPixRouteMode0;
                if (parameters.GetPrimaryMove() == CBWMeasurementParameters::ROUTE_MODE_1)
                    return m_pPixRouteMode1;
            }
        }
    }
    // The off picture also covers a missing controller or work, disabled routing, and a primary
    // move that is neither mode.
    return m_pPixRouteOff;
}

void CSTRouteControl::PaintWidget(QPainter& painter, const QRect&)
{
    painter.fillRect(rect(), QColor(0, 0, 0, 0));
    QPixmap* picture = GetCurrentPixmap();
    // Null only after FreePixmaps without a later load.
    if (!picture)
        return;
    CSTValueIndicator::DrawPictureAndCaption(painter, rect(), *picture, CITranslator::Str(5007));
}
