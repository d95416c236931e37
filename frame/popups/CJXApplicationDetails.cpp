/*
 * Shows an application's name, version, build, build date, MSP build, serial number and file usage
 * in a fixed-size popup made of a grid of caption and value labels. The constructor shows a wait
 * cursor, builds the form, loads the frame skin, fills the labels through ReadSettings and pushes
 * a status message, which Show removes after the modal run. SetApplication fills the labels again.
 * Keys close the popup, and the numeric keys minus then point turn three rows into IP address and
 * RAM figures.
 */
#include "frame/popups/CJXApplicationDetails.h"

#include "frame/app/CJXApplication.h"
#include "frame/app/CJXControlsApplication.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/app/CSAApplicationProfile.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareUnit.h"
#include "frame/popups/CJXFileController.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "hwaccess/hwaccess.h"
#include "translate/CITranslator.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QSizePolicy>
#include <QSpacerItem>

#include <cstdint>

#include <sys/sysinfo.h>

namespace {

// A skin resource id, translation text numbers and label sizes in pixels.
const long APPLICATION_DETAILS_BACKGROUND = 0x3000043;
const int APPLICATION_DETAILS_STATUS_TEXT = 2361;
const int APPLICATION_DETAILS_TITLE_TEXT = 2389;
const int APPLICATION_DETAILS_NO_LIMIT_TEXT = 2392;
const int APPLICATION_DETAILS_USAGE_TEXT = 2393;
const int APPLICATION_DETAILS_CAPTION_WIDTH = 135;
const int APPLICATION_DETAILS_VALUE_WIDTH = 175;
const int APPLICATION_DETAILS_LINE_HEIGHT = 16;
// Marks that no build number is known; it is shown as an empty text.
const uint32_t APPLICATION_DETAILS_NO_BUILD = 999;

} // namespace

void Ui_FJXApplicationDetails::setupUi(QWidget* FJXApplicationDetails)
{
    if (FJXApplicationDetails->objectName().isEmpty())
        FJXApplicationDetails->setObjectName(QStringLiteral("FJXApplicationDetails"));
    FJXApplicationDetails->resize(318, 220);
    gridLayout = new QGridLayout(FJXApplicationDetails);
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(9, 9, 9, 9);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    spacerItem = new QSpacerItem(8, 10, QSizePolicy::Fixed, QSizePolicy::Fixed);
    gridLayout->addItem(spacerItem, 0, 0, 1, 1);
    // Addresses of the member pointers, so the loop can store each label it creates; the row order
    // here is the grid order.
    QLabel** rows[][2] = {
        { &m_pLAppName, &m_pLAppNameEdit },
        { &m_pLAppVer, &m_pLAppVerEdit },
        { &m_pLAppBuild, &m_pLAppBuildEdit },
        { &m_pLAppDate, &m_pLAppDateEdit },
        { &m_pLMSPVer, &m_pLMSPVerEdit },
        { &m_pLAppSN, &m_pLAppSNEdit },
        { &m_pLAppExtra, &m_pLAppExtraEdit },
        { &m_pLAppTotal, &m_pLAppTotalEdit },
    };
    const char* names[][2] = {
        { "m_pLAppName", "m_pLAppNameEdit" },
        { "m_pLAppVer", "m_pLAppVerEdit" },
        { "m_pLAppBuild", "m_pLAppBuildEdit" },
        { "m_pLAppDate", "m_pLAppDateEdit" },
        { "m_pLMSPVer", "m_pLMSPVerEdit" },
        { "m_pLAppSN", "m_pLAppSNEdit" },
        { "m_pLAppExtra", "m_pLAppExtraEdit" },
        { "m_pLAppTotal", "m_pLAppTotalEdit" },
    };
    // Rows start at 1 because row 0 holds the spacer; column 0 holds captions and column 1 values.
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 2; ++column) {
            QLabel* label = new QLabel(FJXApplicationDetails);
            label->setObjectName(QString::fromLatin1(names[row][column]));
            gridLayout->addWidget(label, row + 1, column, 1, 1);
            *rows[row][column] = label;
        }
    }
    retranslateUi(FJXApplicationDetails);
}

void Ui_FJXApplicationDetails::retranslateUi(QWidget* FJXApplicationDetails)
{
    FJXApplicationDetails->setWindowTitle(QStringLiteral("Form"));
    // Placeholder texts; ReadSettings then sets every caption.
    QLabel* labels[] = { m_pLAppName, m_pLAppNameEdit, m_pLAppVer, m_pLAppVerEdit, m_pLAppBuild,
        m_pLAppBuildEdit, m_pLAppDate, m_pLAppDateEdit, m_pLMSPVer, m_pLMSPVerEdit, m_pLAppSN, m_pLAppSNEdit,
        m_pLAppExtra, m_pLAppExtraEdit, m_pLAppTotal, m_pLAppTotalEdit };
    for (QLabel* label : labels)
        label->setText(QStringLiteral("TextLabel"));
}

CJXApplicationDetails::CJXApplicationDetails(QWidget* parent)
    : CJXPopUp(parent)
{
    // Gathering the values takes a moment.
    CJXControlsApplication::ShowWaitingCursor();
    Init();
}

CJXApplicationDetails::~CJXApplicationDetails() = default;

void CJXApplicationDetails::Init()
{
    m_iKeySequence = 0;
    const QFont captionFont = CDSDisplayScheme::GetFont(9);
    const QFont valueFont = CDSDisplayScheme::GetFont(9);
    m_backgroundPixmap = CDSDisplayScheme::GetPixmap(APPLICATION_DETAILS_BACKGROUND);
    // Must run before the label arrays below, which read the pointers it fills.
    setupUi(this);
    setFont(valueFont);
    QLabel* captions[] = { m_pLAppName, m_pLAppVer, m_pLAppBuild, m_pLAppDate, m_pLMSPVer, m_pLAppSN,
        m_pLAppExtra, m_pLAppTotal };
    QLabel* values[] = { m_pLAppNameEdit, m_pLAppVerEdit, m_pLAppBuildEdit, m_pLAppDateEdit, m_pLMSPVerEdit,
        m_pLAppSNEdit, m_pLAppExtraEdit, m_pLAppTotalEdit };
    for (QLabel* label : captions) {
        label->setFixedSize(APPLICATION_DETAILS_CAPTION_WIDTH, APPLICATION_DETAILS_LINE_HEIGHT);
        label->setFont(captionFont);
    }
    for (QLabel* label : values) {
        label->setFixedSize(APPLICATION_DETAILS_VALUE_WIDTH, APPLICATION_DETAILS_LINE_HEIGHT);
        label->setFont(valueFont);
    }
    // Fixed at the form's size, near the parent's top-left corner.
    setFixedSize(318, 220);
    move(2, 3);
    // Always true in this class.
    m_bSkinLoaded = SetupSkin();
    ReadSettings();
    UpdateToolbarMessage();
}

bool CJXApplicationDetails::SetupSkin()
{
    m_frame.LoadWhitePopupFrame();
    setContentsMargins(
        m_frame.GetLeftMargin(), m_frame.GetTopMargin(), m_frame.GetRightMargin(), m_frame.GetBottomMargin());
    return true;
}

void CJXApplicationDetails::SetApplication(QString& name)
{
    m_strApplication = name;
    ReadSettings();
}

void CJXApplicationDetails::Show()
{
    // Blocks until ModalExit is called from a key handler.
    ModalExec();
    CJXStatusBarWidget::RestoreMessage();
}

void CJXApplicationDetails::UpdateToolbarMessage()
{
    CJXStatusBarWidget::AddMessage(CITranslator::Str(APPLICATION_DETAILS_STATUS_TEXT));
}

void CJXApplicationDetails::ReadSettings()
{
    // Captions are set on every call. Values are set only when their sources exist and a name is
    // set; otherwise they keep their earlier text.
    m_pLAppName->setText(CITranslator::Str(2362));
    m_pLAppVer->setText(CITranslator::Str(2363));
    m_pLAppBuild->setText(CITranslator::Str(2364));
    m_pLAppDate->setText(CITranslator::Str(2369));
    m_pLMSPVer->setText(CITranslator::Str(2370));
    m_pLAppSN->setText(CITranslator::Str(2365));
    m_pLAppTotal->setText(CITranslator::Str(2391));
    // The extra row stays empty unless diagnostics fill it.
    m_pLAppExtra->setText(QString(""));
    m_pLAppExtraEdit->setText(QString(""));

    CJXApplication* app = CJXApplication::GetApp();
    // Without the profile singleton or a name, the name, version and usage values keep their
    // earlier text.
    if (CJXSingleton<CSAApplicationProfile>::CheckInstance() && !m_strApplication.isEmpty()) {
        m_pLAppNameEdit->setText(
            CITranslator::Str(CSAApplicationProfile::GetDisplayNameText(m_strApplication)));
        double version = 0.0;
        QString versionText;
        if (CSAApplicationProfile::GetApplicationVersion(m_strApplication, version)) {
            // E.g. 3.5 becomes 3.50; device type 1 gives "3.50 EX", and any type other than 0 or 1
            // appends an exclamation mark.
            versionText = QString::number(version, 'f', 2);
            switch (CJXHardware::GetDeviceType()) {
            case 0:
                break;
            case 1:
                versionText = QString("%1 EX").arg(versionText);
                break;
            default:
                versionText = QString("%1 !").arg(versionText);
                break;
            }
            if (app) {
                // BETA is checked before PROTOTYPE, e.g. "3.50 EX BETA".
                const QString state = QString::fromLatin1(app->GetReleaseState());
                if (state.contains(QLatin1String("BETA")))
                    versionText += QLatin1String(" BETA");
                else if (state.contains(QLatin1String("PROTOTYPE")))
                    versionText += QLatin1String(" PROTOTYPE");
            }
        }
        // Empty when the profile reports no version.
        m_pLAppVerEdit->setText(versionText);
        m_pLAppTotalEdit->setText(GetFilesUsageText());
    }
    if (app && !m_strApplication.isEmpty()) {
        m_pLAppBuildEdit->setText(QString::number(app->GetVersionNumber()));
        m_pLAppDateEdit->setText(QString::fromLatin1(app->GetBuildDate()));
    }
    CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit();
    if (unit && !m_strApplication.isEmpty())
        m_pLAppSNEdit->setText(unit->GetHardwareSerialNumber());
    // A nonzero result from GetMspBuild, or a reported 999, leaves the line empty.
    uint32_t build = APPLICATION_DETAILS_NO_BUILD;
    if (GetMspBuild(&build) != 0)
        build = APPLICATION_DETAILS_NO_BUILD;
    m_pLMSPVerEdit->setText(build == APPLICATION_DETAILS_NO_BUILD ? QString("") : QString::number(build));
}

QString CJXApplicationDetails::GetFilesUsageText()
{
    CJXFileController* controller = CJXFileController::GetInstance();
    if (!controller)
        return QString("");
    const int max = controller->GetMaxFiles();
    // Zero means no limit.
    if (max == 0)
        return CITranslator::Str(APPLICATION_DETAILS_NO_LIMIT_TEXT);
    // Listing the directory is only needed against a limit.
    const int count = controller->GetFiles().size();
    // E.g. 12 files of 50 give 24.0; a negative limit, or more files than the limit, falls back to
    // plain "count/max", such as 60/50.
    const double percent = count * 100.0 / max;
    if (percent >= 0.0 && percent <= 100.0)
        return CITranslator::Str(APPLICATION_DETAILS_USAGE_TEXT)
            .arg(count)
            .arg(max)
            .arg(QString::number(percent, 'f', 1));
    return QString("%1/%2").arg(count).arg(max);
}

void CJXApplicationDetails::ShowDiagnostics()
{
    // Diagnostics reuse the MSP row for the IP address and the extra and total rows for RAM.
    m_pLMSPVer->setText(QStringLiteral("IP Addr:"));
    CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit();
    m_pLMSPVerEdit->setText(unit ? unit->GetHardwareDefaultIPAddress() : QString());
    struct sysinfo info;
    // When sysinfo fails, only the IP row changes.
    if (sysinfo(&info) != 0)
        return;
    // 64 bits: the 32-bit products wrap with 4 GiB or more.
    const quint64 total = quint64(info.totalram) * quint64(info.mem_unit);
    const quint64 free = quint64(info.freeram) * quint64(info.mem_unit);
    // The free share, e.g. 64 MiB free of 256 MiB gives 25.0; a zero total gives 0.
    const double percent = total ? double(free) * 100.0 / double(total) : 0.0;
    m_pLAppExtra->setText(QStringLiteral("RAM Total:"));
    m_pLAppExtraEdit->setText(QString("%1 bytes").arg(total));
    m_pLAppTotal->setText(QStringLiteral("RAM Free:"));
    m_pLAppTotalEdit->setText(QString("%1 (%2%)").arg(free).arg(QString::number(percent, 'f', 1)));
}

bool CJXApplicationDetails::OnJoystick(int)
{
    // Any joystick input breaks the hidden sequence and is consumed.
    m_iKeySequence = 0;
    return true;
}

bool CJXApplicationDetails::OnHardKey(int key)
{
    // Every hard key resets the hidden sequence.
    m_iKeySequence = 0;
    switch (key) {
    case WIDGET_KEY_ENTER:
    case WIDGET_KEY_BACK:
    case WIDGET_KEY_CLEAR:
        ModalExit(0);
        return true;
    case WIDGET_KEY_FIRST_SCREEN:
    case WIDGET_KEY_SECOND_SCREEN:
    case WIDGET_KEY_THIRD_SCREEN:
    case WIDGET_KEY_MENU:
    case WIDGET_KEY_HARD_LONG_MENU:
        // The window below handles the key as well.
        ModalExit(0);
        return false;
    // Other hard keys are consumed while the popup is open.
    default:
        return true;
    }
}

bool CJXApplicationDetails::OnNumericKey(int key)
{
    // The hidden diagnostics sequence: minus, then decimal point.
    if (m_iKeySequence == 0) {
        if (key == WIDGET_KEY_NUMERIC_MINUS)
            m_iKeySequence = 1;
        // Any other first key is ignored and consumed.
        return true;
    }
    // The second key ends the sequence either way, so minus, minus, point shows nothing.
    m_iKeySequence = 0;
    if (key == WIDGET_KEY_NUMERIC_POINT)
        ShowDiagnostics();
    return true;
}

void CJXApplicationDetails::PaintWidget(QPainter& painter, const QRect&)
{
    painter.setFont(CDSDisplayScheme::GetFont(0x109));
    // Drawn at fixed offsets relative to the popup.
    painter.drawPixmap(-3, -1, m_backgroundPixmap);
    painter.drawText(92, 16, CITranslator::Str(APPLICATION_DETAILS_TITLE_TEXT));
}
