#include "frame/popups/CJXApplicationDetails.h"

#include "frame/app/CJXControlsApplication.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "translate/CITranslator.h"

namespace {
const int APPLICATION_DETAILS_STATUS_TEXT = 2361;
} // namespace

CJXApplicationDetails::CJXApplicationDetails(QWidget* parent)
    : CJXModalWindow(parent, parent ? Qt::SubWindow : Qt::WindowFlags())
{
    // Gathering the values takes a moment.
    CJXControlsApplication::ShowWaitingCursor();
    setFixedSize(318, 220);
    move(2, 3);
    CJXStatusBarWidget::AddMessage(CITranslator::Str(APPLICATION_DETAILS_STATUS_TEXT));
}

CJXApplicationDetails::~CJXApplicationDetails() = default;

void CJXApplicationDetails::SetApplication(QString& name)
{
    m_strApplication = name;
}

void CJXApplicationDetails::Show()
{
    ModalExec();
    CJXStatusBarWidget::RestoreMessage();
}
