/*
 * Collects the six values of a new rectangular surface on cards, keeps each direction's extent,
 * interval and point count consistent after every edit, and then creates the grid from them.
 * slotEditRequest routes a value card to EditCard, which copies the interval or count into its
 * backup, runs the value editor and then the adjuster for that card's direction. SDirection lets
 * one adjuster and one validator serve both length (columns) and width (rows). The validators
 * registered in Initialize refuse entries whose derived extent or line count the grid rules would
 * refuse. CreateSurface may first send the user to the save window, and CanOpen then finishes the
 * creation through a deferred quiet call.
 */
#include "apps/flat/setup/CFLNewSurfaceWizard.h"

#include "apps/flat/app/CFLResultsWindow.h"
#include "apps/flat/app/CFLWindowManager.h"
#include "apps/flat/setup/CFLButtonBar.h"
#include "apps/flat/setup/CFLCardButton.h"
#include "apps/flat/setup/CFLCardWidget.h"
#include "basemodel/CBBusinessSettings.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "frame/app/CJXApplication.h"
#include "frame/popups/CJXFileController.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXBValueEditorPopup.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWRectangularGrid.h"
#include "levelmodel/CBWResultsParameters.h"
#include "levelmodel/CBWTolerance.h"
#include "levelviews/CWEFileController.h"
#include "levelviews/CWEGridController.h"
#include "levelviews/CWEViewController.h"
#include "levelviews/CWEViewRectangular.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QIcon>
#include <QMetaObject>
#include <QTimer>
#include <QVariant>

#include <climits>
#include <cmath>

namespace {

// Timeout passed to the wizard's info and yes/no boxes.
const int kSurfaceWizardTimeout = -1;
// Business settings: points of a surface, and the count that replaces a
// refused one.
const long kSurfaceWizardPointsSetting = 6;
const long kSurfaceWizardFallbackCountSetting = 9;

// One value card: id is also its index into the six-value arrays, pictures go to AddCard as its
// three pictures, and the three texts are translator ids for the card caption, the editor title
// and the message shown when the value is missing at creation.
struct SSurfaceCard {
    int id;
    long pictures[3];
    int caption;
    int editorTitle;
    int missingText;
};

// Ids equal table positions, so a card's id can index the value arrays built in the same order:
// length, length interval, length points, width, width interval, width points.
const SSurfaceCard SURFACE_WIZARD_CARDS[] = {
    { 0, { 0x9014000, 0x9014001, 0x9014002 }, 5319, 5327, 5341 },
    { 1, { 0x9014003, 0x9014004, 0x9014005 }, 5320, 5329, 5342 },
    { 2, { 0x9014006, 0x9014007, 0x9014008 }, 5321, 5328, 5343 },
    { 3, { 0x9014009, 0x901400A, 0x901400B }, 5322, 5330, 5344 },
    { 4, { 0x901400C, 0x901400D, 0x901400E }, 5323, 5332, 5345 },
    { 5, { 0x901400F, 0x9014010, 0x9014011 }, 5324, 5331, 5346 },
};

// Refresh order used after a language change or a clear.
const int kSurfaceCardsInOrder[6] = { 0, 1, 2, 3, 4, 5 };
// After an edit the texts are taken interval first.
const int kSurfaceCardsAfterEdit[6] = { 1, 0, 2, 4, 3, 5 };

// qobject_cast yields null when the file controller is not the level variant, so callers check the
// result.
CWEFileController* SurfaceWizardFiles()
{
    return qobject_cast<CWEFileController*>(CJXFileController::GetInstance());
}

// Stores a number in the display unit with no entered text.
void SurfaceSet(CBValue& value, double number)
{
    value.SetValueAndString(number, QString());
}

// A count as the model's checks take it: cut toward zero, kept within int.
int SurfaceCount(double number)
{
    // Only NaN fails whole == whole, and it counts as 0; e.g. 3.9 gives 3, -2.7 gives -2 and 1e12
    // gives INT_MAX.
    const double whole = std::trunc(number);
    if (!(whole == whole))
        return 0;
    if (whole >= double(INT_MAX))
        return INT_MAX;
    if (whole <= double(INT_MIN))
        return INT_MIN;
    return int(whole);
}

// The number of points that divides `extent` into steps of about `step`.
double SurfaceRoundedCount(double extent, double step)
{
    // Rounds the step count to nearest and adds one end point, e.g. extent 10, step 3: floor(3.33
    // + 0.5) + 1 = 4 points; a zero step makes the quotient infinite, which the cap turns into
    // INT_MAX.
    const double count = std::floor(extent / step + 0.5) + 1.0;
    return count >= double(INT_MAX) ? double(INT_MAX) : count;
}

// n is a local copy, so any change the grid check makes to it is dropped; only the verdict and the
// message reach the caller.
bool SurfaceLinesValid(bool rows, double count, QString& message)
{
    int n = SurfaceCount(count);
    return rows ? CBWRectangularGrid::ValidateRowsOnCreation(&n, nullptr, message)
                : CBWRectangularGrid::ValidateColumnsOnCreation(&n, nullptr, message);
}

// If GetSetting leaves value untouched, the result is -1.
long SurfaceSetting(long id)
{
    long value = -1;
    CBBusinessSettings::GetInstance()->GetSetting(id, value);
    return value;
}

} // namespace

// References to one direction's values, plus the other direction's count for the total-points
// check; assigning through a const SDirection still writes the wizard's members, because the
// members are references.
struct CFLNewSurfaceWizard::SDirection {
    CBValue& extent;
    CBValue& interval;
    CBValue& intervalBackup;
    CBValue& count;
    CBValue& countBackup;
    const CBValue& otherCount;
    bool rows;
};

void Ui_CFLNewSurfaceWizard::setupUi(CFLWindow* CFLNewSurfaceWizard)
{
    // connectSlotsByName wires child signals to slots named by Qt's on_<object>_<signal> pattern.
    SetUpWizardForm(CFLNewSurfaceWizard, QStringLiteral("CFLNewSurfaceWizard"));
    retranslateUi(CFLNewSurfaceWizard);
    QMetaObject::connectSlotsByName(CFLNewSurfaceWizard);
}

// Texts are set in OnLanguageChange instead.
void Ui_CFLNewSurfaceWizard::retranslateUi(CFLWindow*) { }

CFLNewSurfaceWizard::CFLNewSurfaceWizard(QWidget* pParent)
    : CLVNewGridWizard<CFLWindow, CFLCardWidget, CFLButtonBar>(pParent, Qt::WindowFlags())
{
    Initialize();
}

CFLNewSurfaceWizard::~CFLNewSurfaceWizard() = default;

void CFLNewSurfaceWizard::Initialize()
{
    setupUi(this);
    m_LengthNumberOfPoints.SetRepresenting(CBBaseValue::REPRESENTATION_NONE);
    m_WidthNumberOfPoints.SetRepresenting(CBBaseValue::REPRESENTATION_NONE);
    // Each validator gets this wizard as context; the wizard's own validators cast it back to
    // reach the other values of the same direction.
    m_Length.SetValidateMethod(&CBWRectangularGrid::ValidateLength, this);
    m_LengthInterval.SetValidateMethod(&CFLNewSurfaceWizard::LengthValidatorOfPointsInterval, this);
    m_LengthNumberOfPoints.SetValidateMethod(&CFLNewSurfaceWizard::LengthValidatorOfNumberOfPoints, this);
    m_Width.SetValidateMethod(&CBWRectangularGrid::ValidateWidth, this);
    m_WidthInterval.SetValidateMethod(&CFLNewSurfaceWizard::WidthValidatorOfPointsInterval, this);
    m_WidthNumberOfPoints.SetValidateMethod(&CFLNewSurfaceWizard::WidthValidatorOfNumberOfPoints, this);
    // Values start undefined before the cards are added, so every card first shows its undefined
    // text.
    SetAllUndefined();
    const CBValue* values[6]
        = { &m_Length, &m_LengthInterval, &m_LengthNumberOfPoints, &m_Width, &m_WidthInterval, &m_WidthNumberOfPoints };
    for (const SSurfaceCard& card : SURFACE_WIZARD_CARDS)
        m_pWizardView->AddCard(card.id, card.pictures[0], card.pictures[1], card.pictures[2],
            GetValueText(*values[card.id]), CITranslator::Str(card.caption));
    // No save-then-create round trip is pending when the wizard is built.
    m_bCreationPending = false;
}

// Length is the columns direction (rows false) and checks totals against the width's point count.
CFLNewSurfaceWizard::SDirection CFLNewSurfaceWizard::Length()
{
    return { m_Length, m_LengthInterval, m_LengthIntervalBackup, m_LengthNumberOfPoints,
        m_LengthNumberOfPointsBackup, m_WidthNumberOfPoints, false };
}

// Width is the rows direction and checks totals against the length's point count.
CFLNewSurfaceWizard::SDirection CFLNewSurfaceWizard::Width()
{
    return { m_Width, m_WidthInterval, m_WidthIntervalBackup, m_WidthNumberOfPoints, m_WidthNumberOfPointsBackup,
        m_LengthNumberOfPoints, true };
}

bool CFLNewSurfaceWizard::AreAllValuesDefined() const
{
    return m_Length.IsDefined() && m_LengthInterval.IsDefined() && m_LengthNumberOfPoints.IsDefined()
        && m_Width.IsDefined() && m_WidthInterval.IsDefined() && m_WidthNumberOfPoints.IsDefined();
}

void CFLNewSurfaceWizard::SetAllUndefined()
{
    for (CBValue* value :
        { &m_Length, &m_LengthInterval, &m_LengthNumberOfPoints, &m_Width, &m_WidthInterval, &m_WidthNumberOfPoints })
        value->SetUndefined();
}

// Each entry of order is both a card id and its index into values.
void CFLNewSurfaceWizard::RefreshCardTexts(const int (&order)[6])
{
    const CBValue* values[6]
        = { &m_Length, &m_LengthInterval, &m_LengthNumberOfPoints, &m_Width, &m_WidthInterval, &m_WidthNumberOfPoints };
    for (int card : order)
        m_pWizardView->SetCardText(card, GetValueText(*values[card]));
}

// Validators ----------------------------------------------------------------

bool CFLNewSurfaceWizard::ValidatorOfNumberOfPoints(bool rows, void* value, void* context, QString& message)
{
    // value points to the entered double; an undefined entry is accepted so a card can be emptied.
    if (!value || !context)
        return false;
    message.clear();
    const double entered = *static_cast<double*>(value);
    if (entered == CJXUnit::UNDEFINED_VALUE)
        return true;
    const int n = SurfaceCount(entered);
    // Checks the truncated count against the grid's column or row rules; their message is the one
    // returned.
    if (!SurfaceLinesValid(rows, n, message))
        return false;
    CFLNewSurfaceWizard* wizard = static_cast<CFLNewSurfaceWizard*>(context);
    const SDirection d = rows ? wizard->Width() : wizard->Length();
    // With only the interval known, the extent the count would imply must pass the extent's own
    // validator, e.g. interval 2.5 and 5 points check an extent of 10; on refusal the wizard's own
    // text replaces the extent's message.
    if (!d.extent.IsDefined() && d.interval.IsDefined()) {
        QString extentMessage;
        if (!d.extent.Validate(extentMessage, d.interval.GetUnitValue() * (double(n) - 1.0))) {
            message = CITranslator::Str(rows ? 5334 : 5333);
            return false;
        }
    }
    return true;
}

bool CFLNewSurfaceWizard::ValidatorOfPointsInterval(bool rows, void* value, void* context, QString& message)
{
    if (!value)
        return false;
    message.clear();
    // An interval must pass the same rule as a length before anything else, and a null context
    // refuses it even when it passes.
    if (!CBWRectangularGrid::ValidateLength(value, nullptr, message))
        return false;
    if (!context)
        return false;
    CFLNewSurfaceWizard* wizard = static_cast<CFLNewSurfaceWizard*>(context);
    const SDirection d = rows ? wizard->Width() : wizard->Length();
    // With only the count known, checks the implied extent, e.g. interval 3 with 4 points checks
    // 9.
    if (!d.extent.IsDefined() && d.count.IsDefined()) {
        const double n = SurfaceCount(d.count.GetUnitValue());
        QString extentMessage;
        if (!d.extent.Validate(extentMessage, *static_cast<double*>(value) * (n - 1.0))) {
            message = CITranslator::Str(rows ? 5336 : 5335);
            return false;
        }
    }
    return true;
}

bool CFLNewSurfaceWizard::LengthValidatorOfNumberOfPoints(void* value, void* context, QString& message)
{
    return ValidatorOfNumberOfPoints(false, value, context, message);
}

bool CFLNewSurfaceWizard::WidthValidatorOfNumberOfPoints(void* value, void* context, QString& message)
{
    return ValidatorOfNumberOfPoints(true, value, context, message);
}

bool CFLNewSurfaceWizard::LengthValidatorOfPointsInterval(void* value, void* context, QString& message)
{
    return ValidatorOfPointsInterval(false, value, context, message);
}

bool CFLNewSurfaceWizard::WidthValidatorOfPointsInterval(void* value, void* context, QString& message)
{
    return ValidatorOfPointsInterval(true, value, context, message);
}

// Consistency ---------------------------------------------------------------

void CFLNewSurfaceWizard::Inform(const QString& message)
{
    CJXMessageBox::Info(this, message, kSurfaceWizardTimeout, false);
}

bool CFLNewSurfaceWizard::CheckPointsCount(double count, double otherCount)
{
    // Counts are truncated, and the product is clamped to 0..INT_MAX so it fits the int the rule
    // reads, e.g. 300 by 400 gives 120000; a negative or NaN product gives 0.
    const double product = std::trunc(count) * std::trunc(otherCount);
    int total = product >= double(INT_MAX) ? INT_MAX : product > 0.0 ? int(product) : 0;
    QString message;
    if (CBWRectangularGrid::ValidatePointsCount(&total, nullptr, message))
        return true;
    // The refusal text takes the configured point limit as its argument.
    Inform(CITranslator::Str(5337).arg(SurfaceSetting(kSurfaceWizardPointsSetting)));
    return false;
}

// Always returns true, so the wizard moves to the next card whatever the outcome; an extent of 0
// collapses the direction to one point with no spacing.
bool CFLNewSurfaceWizard::AdjustAfterExtentChange(const SDirection& d)
{
    if (!d.extent.IsDefined())
        return true;
    const double extent = d.extent.GetUnitValue();
    double n = d.count.IsDefined() ? SurfaceCount(d.count.GetUnitValue()) : 0.0;
    if (extent == 0.0) {
        SurfaceSet(d.interval, 0.0);
        SurfaceSet(d.count, 1.0);
        return true;
    }
    // Count known without interval: the interval is derived, with at least 2 points, e.g. extent
    // 12 with 4 points gives interval 4.
    if (!d.interval.IsDefined()) {
        if (!d.count.IsDefined())
            return true;
        if (n <= 1.0) {
            SurfaceSet(d.count, 2.0);
            n = 2.0;
        }
        SurfaceSet(d.interval, extent / (n - 1.0));
        return true;
    }
    const double interval = d.interval.GetUnitValue();
    // Both known: an interval longer than the extent, or a single point, gives 2 points spanning
    // the extent; otherwise the count is kept and the interval is stretched to fit.
    if (d.count.IsDefined()) {
        if (n <= 1.0 || interval > extent) {
            SurfaceSet(d.count, 2.0);
            SurfaceSet(d.interval, extent);
        } else {
            SurfaceSet(d.interval, extent / (n - 1.0));
        }
        return true;
    }
    // Only the interval known: it sets the count, e.g. extent 10, interval 3 gives 4 points,
    // re-spaced to 3.33; an interval of 0 uses the extent as the step.
    const double step = interval == 0.0 ? extent : interval;
    double count = SurfaceRoundedCount(extent, step);
    double newExtent = extent;
    QString message;
    // A refused count falls back to the configured count (at least 2), and the extent grows or
    // shrinks to that many steps of the old interval.
    if (!SurfaceLinesValid(d.rows, count, message)) {
        Inform(message);
        count = double(SurfaceSetting(kSurfaceWizardFallbackCountSetting));
        if (count < 2.0)
            count = 2.0;
        newExtent = (count - 1.0) * step;
        SurfaceSet(d.extent, newExtent);
    }
    SurfaceSet(d.count, count);
    SurfaceSet(d.interval, newExtent / (count - 1.0));
    return true;
}

bool CFLNewSurfaceWizard::AdjustAfterIntervalChange(const SDirection& d)
{
    // An interval of 0 collapses the direction to one point at extent 0.
    if (!d.interval.IsDefined())
        return true;
    const double interval = d.interval.GetUnitValue();
    if (interval == 0.0) {
        SurfaceSet(d.count, 1.0);
        SurfaceSet(d.extent, 0.0);
        return true;
    }
    const bool countDefined = d.count.IsDefined();
    const double n = countDefined ? SurfaceCount(d.count.GetUnitValue()) : 0.0;
    // Count unknown: with no extent nothing can be derived; an extent of 0 becomes one interval
    // long with 2 points.
    if (!countDefined) {
        if (!d.extent.IsDefined())
            return true;
        if (d.extent.GetUnitValue() == 0.0) {
            SurfaceSet(d.count, 2.0);
            SurfaceSet(d.extent, interval);
            return true;
        }
    } else {
        // A single point cannot have a spacing, so a nonzero interval turns it into 2 points one
        // interval apart.
        if (n <= 1.0) {
            SurfaceSet(d.count, 2.0);
            SurfaceSet(d.extent, interval);
            return true;
        }
        // No extent, or an extent of 0 under several points: the interval
        // gives the extent (dividing 0 into steps has no count).
        if (!d.extent.IsDefined() || d.extent.GetUnitValue() == 0.0) {
            SurfaceSet(d.extent, interval * (n - 1.0));
            return true;
        }
    }
    const double extent = d.extent.GetUnitValue();
    // An interval longer than the extent shrinks to the extent, giving 2 points.
    if (interval > extent) {
        SurfaceSet(d.count, 2.0);
        SurfaceSet(d.interval, extent);
        return true;
    }
    // The interval decides the count, replacing any entered count, and is then re-spaced evenly,
    // e.g. extent 10, interval 4 gives 4 points at 3.33.
    const double count = SurfaceRoundedCount(extent, interval);
    QString message;
    if (!SurfaceLinesValid(d.rows, count, message)) {
        Inform(message);
        // Back to the interval of the points as they were; without points the
        // interval entered before.
        if (countDefined)
            SurfaceSet(d.interval, extent / (n - 1.0));
        else
            d.interval = d.intervalBackup;
        return false;
    }
    // A count that would push the total past the grid limit restores the interval from before the
    // edit; returning false keeps this card selected.
    if (d.otherCount.IsDefined() && !CheckPointsCount(count, d.otherCount.GetUnitValue())) {
        d.interval = d.intervalBackup;
        return false;
    }
    SurfaceSet(d.count, count);
    SurfaceSet(d.interval, extent / (count - 1.0));
    return true;
}

bool CFLNewSurfaceWizard::AdjustAfterNumberOfPointsChange(const SDirection& d)
{
    // EditCard has already truncated the count, so n is whole.
    if (!d.count.IsDefined())
        return true;
    const double n = SurfaceCount(d.count.GetUnitValue());
    // The total is checked first; a refused count is restored from the copy taken before the edit.
    if (d.otherCount.IsDefined() && !CheckPointsCount(n, d.otherCount.GetUnitValue())) {
        d.count = d.countBackup;
        return false;
    }
    // One point or fewer means a direction with no length and no spacing.
    if (n <= 1.0) {
        SurfaceSet(d.count, 1.0);
        SurfaceSet(d.extent, 0.0);
        SurfaceSet(d.interval, 0.0);
        return true;
    }
    // Only the extent known: the interval is derived, e.g. extent 10 with 6 points gives 2; a
    // derived interval of 0 makes the count 1.
    if (!d.interval.IsDefined()) {
        if (!d.extent.IsDefined())
            return true;
        SurfaceSet(d.interval, d.extent.GetUnitValue() / (n - 1.0));
        if (d.interval.GetUnitValue() == 0.0)
            d.count = 1.0;
        return true;
    }
    const double interval = d.interval.GetUnitValue();
    // Only the interval known: the implied extent must pass the extent's validator; on refusal
    // nothing more changes and the card stays selected.
    if (!d.extent.IsDefined()) {
        const double extent = interval * (n - 1.0);
        QString message;
        if (!d.extent.Validate(message, extent))
            return false;
        SurfaceSet(d.extent, extent);
        if (d.extent.GetUnitValue() == 0.0)
            d.count = 1.0;
        return true;
    }
    const double extent = d.extent.GetUnitValue();
    // Both 0 cannot be spread over several points, so the count falls back to 1 and the edit is
    // not accepted.
    if (interval == 0.0) {
        if (extent == 0.0) {
            d.count = 1.0;
            return false;
        }
        SurfaceSet(d.interval, extent / (n - 1.0));
        return true;
    }
    // An extent of 0 is recomputed from the interval; otherwise the extent stays and the interval
    // is re-spaced.
    if (extent == 0.0) {
        SurfaceSet(d.extent, interval * (n - 1.0));
        return true;
    }
    SurfaceSet(d.interval, extent / (n - 1.0));
    return true;
}

// Each wrapper binds one adjuster to one direction; EditCard picks them by card.
bool CFLNewSurfaceWizard::AdjustAfterLengthChange()
{
    return AdjustAfterExtentChange(Length());
}

bool CFLNewSurfaceWizard::AdjustAfterLengthIntervalChange()
{
    return AdjustAfterIntervalChange(Length());
}

bool CFLNewSurfaceWizard::AdjustAfterLengthNumberOfPointsChange()
{
    return AdjustAfterNumberOfPointsChange(Length());
}

bool CFLNewSurfaceWizard::AdjustAfterWidthChange()
{
    return AdjustAfterExtentChange(Width());
}

bool CFLNewSurfaceWizard::AdjustAfterWidthIntervalChange()
{
    return AdjustAfterIntervalChange(Width());
}

bool CFLNewSurfaceWizard::AdjustAfterWidthNumberOfPointsChange()
{
    return AdjustAfterNumberOfPointsChange(Width());
}

// Editing -------------------------------------------------------------------

void CFLNewSurfaceWizard::EditCard(int card, int key, const QPoint& center)
{
    // Both arrays are indexed by card number in the order of SURFACE_WIZARD_CARDS; extent cards
    // have no backup because their adjuster never restores them.
    CBValue* values[6]
        = { &m_Length, &m_LengthInterval, &m_LengthNumberOfPoints, &m_Width, &m_WidthInterval, &m_WidthNumberOfPoints };
    CBValue* backups[6] = { nullptr, &m_LengthIntervalBackup, &m_LengthNumberOfPointsBackup, nullptr,
        &m_WidthIntervalBackup, &m_WidthNumberOfPointsBackup };
    CBValue& value = *values[card];
    // The copy is taken before editing so an adjuster can restore the previous interval or count
    // when it refuses the new one.
    if (backups[card])
        *backups[card] = value;
    CJXBValueEditorPopup editor(this);
    editor.SetCenterPoint(center);
    // A nonzero key is forwarded so the key that opened the editor also starts the entry.
    if (key != 0)
        CJXWidgetInterface::SendKeyEvent(&editor, key, 1);
    // A cancelled editor leaves the value and the other cards unchanged.
    if (!editor.EditValue(value, CITranslator::Str(SURFACE_WIZARD_CARDS[card].editorTitle), false))
        return;
    // Counts are truncated and stored with a matching whole-number text, so the adjusters and the
    // card see the same integer.
    if (card == CARD_LENGTH_POINTS || card == CARD_WIDTH_POINTS) {
        const int whole = SurfaceCount(value.GetUnitValue());
        value.SetValueAndString(whole, QString::number(whole));
    }
    bool advance = true;
    switch (card) {
    case CARD_LENGTH:
        advance = AdjustAfterLengthChange();
        break;
    case CARD_LENGTH_INTERVAL:
        advance = AdjustAfterLengthIntervalChange();
        break;
    case CARD_LENGTH_POINTS:
        advance = AdjustAfterLengthNumberOfPointsChange();
        break;
    case CARD_WIDTH:
        advance = AdjustAfterWidthChange();
        break;
    case CARD_WIDTH_INTERVAL:
        advance = AdjustAfterWidthIntervalChange();
        break;
    // Only value cards reach here, so the default is the width points card.
    default:
        advance = AdjustAfterWidthNumberOfPointsChange();
        break;
    }
    // A refused change keeps the same card selected for another try.
    if (advance)
        m_pWizardView->SelectNextCard();
}

void CFLNewSurfaceWizard::slotEditRequest(int iCard, int iKey)
{
    // The card centre is converted to wizard coordinates to place the editor popup.
    const QPoint center = mapFromGlobal(m_pWizardView->GetCardGlobalCenter(iCard));
    const bool valueCard = iCard >= CARD_LENGTH && iCard <= CARD_WIDTH_POINTS;
    // Clear empties a value card without running any adjuster, so the other values of that
    // direction stay as they were.
    if (iKey == WIDGET_KEY_CLEAR) {
        if (valueCard) {
            CBValue* values[6] = { &m_Length, &m_LengthInterval, &m_LengthNumberOfPoints, &m_Width, &m_WidthInterval,
                &m_WidthNumberOfPoints };
            values[iCard]->SetUndefined();
        }
    } else if (valueCard) {
        EditCard(iCard, iKey, center);
    } else if (iCard == BUTTON_CANCEL) {
        // Cancel does nothing without an existing surface to return to.
        if (HasSurface())
            CancelSurface(CFLWindowManager::WINDOW_DIMENSIONS);
    } else if (iCard == BUTTON_PROCEED) {
        focusNextPrevChild(true);
        CreateSurface(CFLWindowManager::WINDOW_DIMENSIONS, false);
    }
    // Every request ends by refreshing all card texts, since an adjuster may change up to three
    // values.
    RefreshCardTexts(kSurfaceCardsAfterEdit);
}

// Creating and leaving ------------------------------------------------------

void CFLNewSurfaceWizard::SwitchAfterwards(int window)
{
    // The results window is entered through its own switch at its current screen; other windows
    // take no argument.
    if (window == CFLWindowManager::WINDOW_RESULTS)
        CFLResultsWindow::SwitchToResultsScreen(CFLResultsWindow::s_eCurrentScreen);
    else
        SwitchTo(window, QVariant());
}

void CFLNewSurfaceWizard::CreateSurface(int window, bool quiet)
{
    // quiet is set only on the deferred call from CanOpen, which skips the missing-value check and
    // the save prompt.
    if (!quiet) {
        const CBValue* values[6] = { &m_Length, &m_LengthInterval, &m_LengthNumberOfPoints, &m_Width,
            &m_WidthInterval, &m_WidthNumberOfPoints };
        for (const SSurfaceCard& card : SURFACE_WIZARD_CARDS) {
            // The first missing value in table order is reported and its card gets the focus;
            // creation stops there.
            if (!values[card.id]->IsDefined()) {
                Inform(CITranslator::Str(card.missingText));
                m_pWizardView->SetCurrentCard(card.id);
                m_pWizardView->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    }
    // The controller is made on first use: after a fresh start nothing has
    // asked for it yet, and the new surface is what needs it first.
    CWEGridController* grid = CJXSingleton<CWEGridController>::GetInstance();
    if (!grid)
        return;
    CWEFileController* files = SurfaceWizardFiles();
    // With a grid already loaded, it is autosaved and the user is asked, with Yes as default,
    // whether to keep it.
    if (files && grid->GetGridCount() > 0) {
        if (!quiet) {
            files->Autosave();
            QWidget* parent = QApplication::activeWindow();
            const int answer = CJXMessageBox::YesNo(
                parent ? parent : this, CITranslator::Str(5073), CJXMessageBox::BUTTON_YES, kSurfaceWizardTimeout);
            if (answer == CJXMessageBox::BUTTON_YES) {
                // An unnamed document must be named in the save window first; the pending flag and
                // window let CanOpen resume the creation afterwards.
                if (files->m_strCurrentFile.isEmpty()) {
                    m_bCreationPending = true;
                    m_iPendingWindow = window;
                    SwitchTo(CFLWindowManager::WINDOW_FILE_SAVE, QVariant());
                    return;
                }
                // Kept as asked, or not replaced: its changes live only in
                // the autosave file, which the new surface overwrites.
                if (!files->Save(files->m_strCurrentFile)) {
                    CJXMessageBox::Warn(this, CITranslator::Str(1972), -1, false);
                    return;
                }
            }
        }
        // The new surface is a document of its own, not yet named.
        files->m_strCurrentFile = QString();
    }
    const double columns = std::trunc(m_LengthNumberOfPoints.GetUnitValue());
    const double rows = std::trunc(m_WidthNumberOfPoints.GetUnitValue());
    // The range check keeps negative, oversized or NaN counts out of the unsigned conversion.
    if (!(columns >= 0.0 && columns <= double(INT_MAX) && rows >= 0.0 && rows <= double(INT_MAX)))
        return;
    if (!grid->CreateRectangularGrid(unsigned(columns), unsigned(rows), m_Length, m_Width))
        return;
    // A new surface always has its results tolerance axis set to the second axis.
    if (CBWFlamiroWork* work = grid->GetWork()) {
        CBWResultsParameters& parameters = work->GetParameters().m_ResultsParameters;
        if (parameters.GetToleranceAxis() != CBWTolerance::AXIS_SECOND)
            parameters.SetToleranceAxis(CBWTolerance::AXIS_SECOND);
    }
    // The old view controller is discarded and the rectangular view's viewport is reset for the
    // new grid.
    CWEViewController::DeleteInstance();
    if (CWEViewRectangular* view = CWEViewRectangular::GetInstance())
        view->ResetViewport(true);
    CJXFileController::SetJustInitialised(false);
    SwitchAfterwards(window);
}

void CFLNewSurfaceWizard::CancelSurface(int window)
{
    if (!HasSurface())
        return;
    // The default answer is No, so confirming must be explicit; only the wizard's values are
    // cleared, not the surface.
    const int answer
        = CJXMessageBox::YesNo(this, CITranslator::Str(5347), CJXMessageBox::BUTTON_NO, kSurfaceWizardTimeout);
    if (answer != CJXMessageBox::BUTTON_YES)
        return;
    SetAllUndefined();
    CJXFileController::SetJustInitialised(false);
    SwitchAfterwards(window);
}

bool CFLNewSurfaceWizard::CanOpen()
{
    // Without a pending creation the wizard opens as usual.
    if (!m_bCreationPending)
        return true;
    // The flag is cleared first so a pending creation is attempted only once.
    m_bCreationPending = false;
    // Only a document that was saved in the save window may be replaced;
    // closed without saving, it stays and the wizard opens again.
    CJXFileController* files = CJXFileController::GetInstance();
    if (!files || files->m_strCurrentFile.isEmpty())
        return true;
    // After the switch that asked: a switch from inside it would leave the
    // window stack to the save window.
    const int window = m_iPendingWindow;
    // The deferred call runs quietly with the window remembered when the save was requested.
    QTimer::singleShot(0, this, [this, window] { CreateSurface(window, true); });
    return false;
}

// Window --------------------------------------------------------------------

void CFLNewSurfaceWizard::AddButtons(bool cancel)
{
    // Cancel is left-aligned and only added when asked; Proceed is always added on the right.
    if (cancel)
        m_pButtonBar->AddCard(new CFLCardButton(BUTTON_CANCEL, 0x9001003, 0x9001003, 0x9001004,
            CITranslator::Str(5002), Qt::AlignLeft | Qt::AlignVCenter, CITranslator::Str(5325)));
    m_pButtonBar->AddCard(new CFLCardButton(BUTTON_PROCEED, 0x9001005, 0x9001005, 0x9001006,
        CITranslator::Str(3052), Qt::AlignRight | Qt::AlignVCenter, CITranslator::Str(5326)));
}

void CFLNewSurfaceWizard::OnLanguageChange()
{
    // Title first, then every card text in table order, then the base class's own update.
    SetTitle(CITranslator::Str(5339));
    RefreshCardTexts(kSurfaceCardsInOrder);
    CFLWindow::OnLanguageChange();
}

void CFLNewSurfaceWizard::InitializeMenu(CJXMenu& menu)
{
    // The picture id is passed both as the icon's source and as the item's own picture argument.
    auto add = [&menu](int id, int text, int hint, long picture) {
        menu.AddItem(id, CITranslator::Str(text), CITranslator::Str(hint),
            QIcon(CDSDisplayScheme::GetPixmap(picture)), picture, -1);
    };
    add(MENU_PROCEED, 3052, 5338, 0x4003004);
    // As with the Cancel button, the menu offers Cancel only when a surface exists.
    if (HasSurface())
        add(MENU_CANCEL, 5002, 5053, 0x4003006);
    add(MENU_CLEAR, 5207, 9140, 0x900E006);
}

void CFLNewSurfaceWizard::OnMenu(int id)
{
    switch (id) {
    case MENU_PROCEED:
        // Proceed from the menu runs the full check and save prompt.
        CreateSurface(CFLWindowManager::WINDOW_DIMENSIONS, false);
        break;
    case MENU_CANCEL:
        if (HasSurface())
            CancelSurface(CFLWindowManager::WINDOW_DIMENSIONS);
        break;
    case MENU_CLEAR:
        // Clear empties all six values and refreshes every card; no adjuster runs.
        SetAllUndefined();
        RefreshCardTexts(kSurfaceCardsInOrder);
        break;
    default:
        CFLWindow::OnMenu(id);
        break;
    }
}

// With all values the keys create the surface; Back asks first.
void CFLNewSurfaceWizard::LeaveWithNewGrid(int key, int window)
{
    // Any key other than Back creates at once, and Back needs a Yes against a No default;
    // CreateSurface still stops on a missing value.
    if (key != WIDGET_KEY_BACK
        || CJXMessageBox::YesNo(this, CITranslator::Str(5340), CJXMessageBox::BUTTON_NO, kSurfaceWizardTimeout)
            == CJXMessageBox::BUTTON_YES)
        CreateSurface(window, false);
}
