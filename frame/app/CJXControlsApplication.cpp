#include "frame/app/CJXControlsApplication.h"

#include "frame/hardware/CJXHardware.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXFBPixmap.h"

namespace {
const int CONTROLS_SCREEN_WIDTH = 320;
const int CONTROLS_SCREEN_HEIGHT = 240;
} // namespace

int CJXControlsApplication::s_iInstances = 0;
CJXFBPixmap* CJXControlsApplication::s_pWaitingCursor = nullptr;

CJXControlsApplication::CJXControlsApplication(int& argc, char** argv)
    : CJXSensorApplication(argc, argv)
{
    ++s_iInstances;
}

CJXControlsApplication::CJXControlsApplication(int& argc, char** argv, bool gui)
    : CJXSensorApplication(argc, argv, gui)
{
    ++s_iInstances;
}

CJXControlsApplication::~CJXControlsApplication()
{
    if (--s_iInstances == 0 && s_pWaitingCursor) {
        delete s_pWaitingCursor;
        s_pWaitingCursor = nullptr;
    }
}

void CJXControlsApplication::ShowWaitingCursor()
{
    if (CJXHardware::GetDeviceType() != 1)
        return;
    if (!s_pWaitingCursor)
        s_pWaitingCursor = new CJXFBPixmap(CDSDisplayScheme::GetPixmap(WAITING_CURSOR_PICTURE));
    s_pWaitingCursor->Paint((CONTROLS_SCREEN_WIDTH - s_pWaitingCursor->m_iWidth) / 2,
        (CONTROLS_SCREEN_HEIGHT - s_pWaitingCursor->m_iHeight) / 2);
}
