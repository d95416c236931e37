/*
 * Shared base of the sensor firmware wizards. The constructor only stores the background picture
 * id; WindowCreated styles the title and information labels, loads the animation and sets the
 * background, so a derived wizard must set m_pTitleLabel and m_pInformationLabel before it runs.
 * ShowStep and OnLanguageChange both lead to ReadSettings, which rebuilds the screen through the
 * derived ShowStepTexts and UpdateStatusBarHint. Leaving goes either back to the previous window
 * or, once an upgrade has started, through RebootDevice to a system poweroff.
 */
#include "devscreens/CMSFirmwareWizard.h"

#include "common/CJXSystemCall.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareUnit.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "translate/CITranslator.h"

#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QVariant>

namespace {

const int FWW_TITLE_FONT = 265;
const int FWW_INFORMATION_FONT = 9;
// QMovie::setSpeed takes a percentage, so the animation runs at 70% of its normal speed.
const int FWW_ANIMATION_SPEED = 70;

} // namespace

const char* const CMSFirmwareWizard::VERSIONDECORATION = " -> ";

CMSFirmwareWizard::CMSFirmwareWizard(QWidget* parent, long backgroundPicture)
    : CJXWindow(parent, Qt::WindowFlags())
    , m_iStep(0)
    , m_pController(nullptr)
    , m_bSensorConnected(false)
    , m_iLedMask(0)
    , m_pAnimation(nullptr)
    , m_lBackgroundPicture(backgroundPicture)
{
}

// WindowDestroyed sets m_pAnimation to null after deleting it, so this delete cannot free the
// movie a second time.
CMSFirmwareWizard::~CMSFirmwareWizard()
{
    delete m_pAnimation;
}

// CLR is swallowed here so that the base window does not act on it.
bool CMSFirmwareWizard::OnHardKey(int key)
{
    switch (key) {
    case WIDGET_KEY_BACK:
        ExitWizard();
        return true;
    case WIDGET_KEY_CLEAR:
        return true;
    default:
        return CJXWindow::OnHardKey(key);
    }
}

// Example: right is true, so MoveToNextStep runs; right false with started true powers off after
// asking; right and started both false leaves without rebooting.
void CMSFirmwareWizard::ChooseOption(bool right, bool started)
{
    if (right)
        MoveToNextStep();
    else if (started)
        RebootDevice(true);
    else
        ExitWizard();
}

void CMSFirmwareWizard::WindowCreated()
{
    CJXWindow::WindowCreated();
    m_pTitleLabel->setFixedSize(155, 50);
    m_pTitleLabel->setFont(CDSDisplayScheme::GetFont(FWW_TITLE_FONT));
    QPalette palette = m_pTitleLabel->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    m_pTitleLabel->setPalette(palette);
    m_pInformationLabel->setFixedSize(155, 100);
    m_pInformationLabel->setFont(CDSDisplayScheme::GetFont(FWW_INFORMATION_FONT));
    // The previous movie is deleted before it is replaced, so creating the window again does not
    // leak it; GetAnim may return null, so the speed is only set on a movie that exists.
    delete m_pAnimation;
    m_pAnimation = CDSDisplayScheme::GetAnim(ANIMATION_ID, false);
    if (m_pAnimation)
        m_pAnimation->setSpeed(FWW_ANIMATION_SPEED);
    QPixmap background;
    if (CDSDisplayScheme::GetPixmap(m_lBackgroundPicture, background))
        SetBackgroundPixmap(background);
}

void CMSFirmwareWizard::WindowDestroyed()
{
    delete m_pAnimation;
    m_pAnimation = nullptr;
    CJXWindow::WindowDestroyed();
}

void CMSFirmwareWizard::OnLanguageChange()
{
    ReadSettings();
}

// Every LED is switched off before the step's texts are drawn.
void CMSFirmwareWizard::ReadSettings()
{
    SetLedsOff();
    ShowStepTexts();
    UpdateStatusBarHint();
    SetTitle(CITranslator::Str(2611));
    repaint();
}

void CMSFirmwareWizard::ShowStep(int step)
{
    m_iStep = step;
    ReadSettings();
}

void CMSFirmwareWizard::SetStepTexts(int title, int information)
{
    m_pTitleLabel->setText(CITranslator::Str(title));
    m_pInformationLabel->setText(CITranslator::Str(information));
}

void CMSFirmwareWizard::ShowIntroductionTexts()
{
    m_pTitleLabel->setText(CITranslator::Str(2597));
    // With no version reported by the sensor, only the fallback text is shown; otherwise the
    // sensor version fills the first argument and the file version the second.
    m_pInformationLabel->setText(m_strSensorVersion.isEmpty()
            ? CITranslator::Str(2633)
            : CITranslator::Str(2598).arg(m_strSensorVersion).arg(m_strFileVersion));
}

// Returns true only for an explicit Yes; No or a timed-out box both give false.
bool CMSFirmwareWizard::AskYes(int text, int timeout)
{
    return CJXMessageBox::YesNo(this, CITranslator::Str(text), CJXMessageBox::BUTTON_YES, timeout)
        == CJXMessageBox::BUTTON_YES;
}

void CMSFirmwareWizard::DrawVersionText(
    QPainter& painter, const QString& sensor, const QString& arrow, const QString& file)
{
    painter.setFont(CDSDisplayScheme::GetFont(FWW_TITLE_FONT));
    // Fixed x positions on one baseline place the sensor version, then the arrow, then the file
    // version.
    painter.drawText(111, 215, sensor);
    painter.drawText(151, 215, arrow);
    painter.drawText(178, 215, file);
}

void CMSFirmwareWizard::SetLedsOff()
{
    if (CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit())
        unit->SetLedsOff(CJXHardwareUnit::LED_APPLICATION);
}

void CMSFirmwareWizard::EnableFullPowerScheme()
{
    if (CJXHardware::CheckInstance())
        CJXHardware::GetInstance()->SetCurrentPMProfile(0);
}

void CMSFirmwareWizard::ExitWizard()
{
    SwitchToPrevious(QVariant());
}

void CMSFirmwareWizard::RebootDevice(bool ask)
{
    // Switching off never answers itself: the open document is not saved first.
    if (ask && m_iStep != FINISHED_STEP && !AskYes(2643, 0))
        return;
    if (CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit()) {
        unit->BlankScreen(true);
        unit->SetLedsOff(CJXHardwareUnit::LED_ALL);
    }
    QString output;
    QString errors;
    int exitCode = 0;
    // The output, the errors and the exit code are collected but not read; the call is given at
    // most POWEROFF_TIMEOUT_MS to finish.
    CJXSystemCall().Execute("poweroff", POWEROFF_TIMEOUT_MS, output, errors, &exitCode);
}
