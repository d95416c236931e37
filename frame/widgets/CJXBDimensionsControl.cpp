/*
 * Lays out the value texts of a machine picture's dimensions and labels, paints them over a
 * background picture, lets the joystick walk the focus through the dimensions and opens a
 * CJXBDimensionsEditorPopup to edit the focused value. AddDimension and AddLabel fill two lists,
 * and a dimension's list index is the number used by the focus, the signals and m_TextRects. Each
 * paint resets the font to the default and rebuilds m_TextRects. It shrinks the font or shifts
 * texts until they stop overlapping, then draws the focus frame, the background, the dimensions
 * and the labels in that order. Enter or a digit runs EditCurrentDimension, which edits the value,
 * clears its marking, emits signalDimensionModified and may advance the focus or continue the walk
 * through undefined values.
 */
#include "frame/widgets/CJXBDimensionsControl.h"

#include "basemodel/CBBaseValue.h"
#include "basemodel/CBValue.h"
#include "common/CJXUnit.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/widgets/CJXBDimensionsEditorPopup.h"
#include "frame/widgets/CJXPainter.h"
#include "frame/widgets/CJXWidgetInterface.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QFocusEvent>
#include <QPainter>
#include <QPen>
#include <QPointer>
#include <QRegion>
#include <QResizeEvent>
#include <QTimer>

namespace {

// Font identifiers compared against CDSDisplayScheme::EFont values; UseSmallerFonts steps through
// them in a fixed chain, and SetDefaultFont rejects DIMCTL_FONT_9 as a default.
constexpr int DIMCTL_FONT_9 = 9;
constexpr int DIMCTL_FONT_10 = 10;
constexpr int DIMCTL_FONT_12 = 12;
constexpr int DIMCTL_FONT_BOLD_9 = 0x109;
constexpr int DIMCTL_FONT_BOLD_10 = 0x10A;

// Every alignment is single-line and vertically centred. CreateBoundingRects always measures with
// the centred one, and TextAlignment picks among the three when drawing.
constexpr int DIMCTL_ALIGN_CENTER = Qt::TextSingleLine | Qt::AlignVCenter | Qt::AlignHCenter;
constexpr int DIMCTL_ALIGN_RIGHT = Qt::TextSingleLine | Qt::AlignVCenter | Qt::AlignRight;
constexpr int DIMCTL_ALIGN_LEFT = Qt::TextSingleLine | Qt::AlignVCenter | Qt::AlignLeft;

// Translucent fill (alpha 150) painted behind the text of a DIMENSION_HIGHLIGHT dimension.
const QColor DIMCTL_HIGHLIGHT_COLOUR(188, 199, 214, 150);

// A default QRect() has right() = left() - 1, so it fails; QRect(10, 10, 0, 5) gives right 9 <
// left 10 and is rejected, while a 1×1 rect passes.
bool DimCtlIsValidRect(const QRect& rect)
{
    return rect.right() >= rect.left() && rect.bottom() >= rect.top();
}

} // namespace

CJXBDimensionsControl::CJXBDimensionsControl(QWidget* parent, Qt::WindowFlags flags)
    : CJXWidget(parent, flags)
{
    // All state is set in Init, which can also be called later to reset a live control.
    Init();
}

CJXBDimensionsControl::~CJXBDimensionsControl()
{
    // Both lists and the cached text rectangles are emptied; the CBValue objects the items point
    // at are not deleted here.
    RemoveDimensions();
    RemoveLabels();
}

void CJXBDimensionsControl::Init()
{
    // A null pixmap makes the next PaintWidget call CreateBackgroundPixmap.
    m_BackgroundPixmap = QPixmap();
    RemoveDimensions();
    RemoveLabels();
    m_iFocusedElement = 0;
    m_eCurrentFont = DIMCTL_FONT_12;
    m_eDefaultFont = DIMCTL_FONT_12;
    m_bEditing = false;
    m_bNavigationLock = false;
    m_bEditUndefined = false;
    // While this is true, IsFocusShown is true even without keyboard focus, so the focus frame and
    // hints show at once.
    m_bFocusInLoop = true;
    m_bAutoAdvance = true;
    m_bDimMode = false;
    m_bDrawingFocusEnabled = true;
    m_bAllowTheNoTextChanging = false;
    m_bShowUnitsLabel = true;
    m_bOutlinedText = false;
    m_bShowHints = true;
    m_bLowPrecision = false;
    m_strCalculatorMenuItemName.clear();
    // The selection frame hugs the text more tightly here.
    m_FocusFrame.LoadSelectionFrame();
    // These margins must be set after LoadSelectionFrame, which would otherwise overwrite them.
    m_FocusFrame.m_aiMargins[CJXPixmapFrame::MARGIN_LEFT_INDEX] = 1;
    m_FocusFrame.m_aiMargins[CJXPixmapFrame::MARGIN_RIGHT_INDEX] = 1;
    m_FocusFrame.m_aiMargins[CJXPixmapFrame::MARGIN_TOP_INDEX] = 1;
    m_FocusFrame.m_aiMargins[CJXPixmapFrame::MARGIN_BOTTOM_INDEX] = 2;
    // The control must take keyboard focus to receive the joystick, Enter, Clear and digit keys.
    setFocusPolicy(Qt::StrongFocus);
}

void CJXBDimensionsControl::AddDimension(const QRect& a_focusRect, const QPoint& a_centerPoint,
    CBValue* a_pValue, const QString& a_strHintText, const QString& a_strEditorHintText,
    const QString& a_strPrefix, int a_iFlags, const QPixmap& a_focusPixmap, double a_dDefaultValue,
    const QPoint& a_editorCenterPoint)
{
    // The new dimension's index is its position after append. A null a_pValue is allowed: such a
    // dimension is skipped in layout and drawing, and Enter on it emits
    // signalEmptyDimensionClicked. The default value is restored by Clear and by cancelling an
    // edit of an undefined value.
    CJXBDimensionsListItem item;
    item.SetFocusRect(a_focusRect);
    item.SetCenterPoint(a_centerPoint);
    item.SetBValue(a_pValue);
    item.SetHintText(a_strHintText);
    item.SetEditorHintText(a_strEditorHintText);
    item.SetPrefix(a_strPrefix);
    item.SetDimensionFlags(a_iFlags);
    item.SetFocusPixmap(a_focusPixmap);
    item.SetDefaultValue(a_dDefaultValue);
    item.SetEditorCenterPoint(a_editorCenterPoint);
    m_Dimensions.append(item);
}

void CJXBDimensionsControl::AddLabel(const QRect& a_focusRect, const QPoint& a_centerPoint, CBValue* a_pValue,
    const QString& a_strText, int a_iFlags, const QPixmap& a_focusPixmap)
{
    // Labels carry their text in the prefix slot, have no hints and a zero default, are never
    // focused and are not laid out by CreateBoundingRects.
    CJXBDimensionsListItem item;
    item.SetFocusRect(a_focusRect);
    item.SetCenterPoint(a_centerPoint);
    item.SetBValue(a_pValue);
    item.SetPrefix(a_strText);
    item.SetDimensionFlags(a_iFlags);
    item.SetFocusPixmap(a_focusPixmap);
    item.SetDefaultValue(0.0);
    m_Labels.append(item);
}

void CJXBDimensionsControl::RemoveDimensions()
{
    m_Dimensions.clear();
    // The text rectangles are keyed by dimension index, so they are stale once the dimensions go.
    m_TextRects.clear();
}

void CJXBDimensionsControl::RemoveLabels()
{
    m_Labels.clear();
}

void CJXBDimensionsControl::SetDefaultFont(CDSDisplayScheme::EFont a_eFont)
{
    // Any font outside the four listed, including DIMCTL_FONT_9, falls back to 12. For example,
    // SetDefaultFont(9) stores 12. The default takes effect at the next paint through
    // UseDefaultFonts.
    switch (a_eFont) {
    case DIMCTL_FONT_10:
    case DIMCTL_FONT_12:
    case DIMCTL_FONT_BOLD_9:
    case DIMCTL_FONT_BOLD_10:
        m_eDefaultFont = a_eFont;
        break;
    default:
        m_eDefaultFont = DIMCTL_FONT_12;
        break;
    }
}

bool CJXBDimensionsControl::UseSmallerFonts()
{
    // Each call moves one step down the chain. From 12, four calls reach 9 and a fifth returns
    // false, which is what ends the shrinking loops in RecalculateBoundingRects.
    switch (m_eCurrentFont) {
    case DIMCTL_FONT_12:
        m_eCurrentFont = DIMCTL_FONT_BOLD_10;
        return true;
    case DIMCTL_FONT_BOLD_10:
        m_eCurrentFont = DIMCTL_FONT_10;
        return true;
    case DIMCTL_FONT_10:
        m_eCurrentFont = DIMCTL_FONT_BOLD_9;
        return true;
    case DIMCTL_FONT_BOLD_9:
        m_eCurrentFont = DIMCTL_FONT_9;
        return true;
    default:
        return false;
    }
}

void CJXBDimensionsControl::SetDimMode(bool a_bDimMode)
{
    // Skips rebuilding the background and repainting when the mode does not change.
    if (m_bDimMode == a_bDimMode)
        return;
    m_bDimMode = a_bDimMode;
    InvalidateContents();
}

int CJXBDimensionsControl::GetFocusedElement() const
{
    // The stored index may lie past the end until the next paint clamps it.
    return IsFocusShown() ? m_iFocusedElement : -1;
}

void CJXBDimensionsControl::SetFocusedElement(int a_iIndex)
{
    // No range check here; PaintWidget clamps the index, and ShowFocusedLabelHint shows nothing
    // for an invalid one.
    m_iFocusedElement = a_iIndex;
    InvalidateContents();
    ShowFocusedLabelHint();
}

QPoint CJXBDimensionsControl::GetFocusedElementCenterPoint() const
{
    // The focus index is clamped only when painting: it may be past the end.
    if (!IsValidIndex(m_iFocusedElement))
        return QPoint();
    return m_Dimensions.at(m_iFocusedElement).GetCenterPoint();
}

QString CJXBDimensionsControl::GetFocusedElementPrefix() const
{
    if (!IsValidIndex(m_iFocusedElement))
        return QString();
    return m_Dimensions.at(m_iFocusedElement).GetPrefix();
}

bool CJXBDimensionsControl::IsAnyDimensionUndefined() const
{
    for (const CJXBDimensionsListItem& item : m_Dimensions) {
        // Dimensions without a value object never count as undefined.
        const CBValue* value = item.GetBValue();
        if (value && !value->IsDefined())
            return true;
    }
    return false;
}

void CJXBDimensionsControl::InvalidateContents()
{
    // Rebuilds the background (a no-op in this class) before scheduling the repaint that uses it.
    CreateBackgroundPixmap();
    update();
}

void CJXBDimensionsControl::ShowFocusedLabelHint()
{
    // The hint goes to the status bar only while the focus is shown, the index is valid and hints
    // are enabled.
    if (IsFocusShown() && IsValidIndex(m_iFocusedElement) && m_bShowHints)
        CJXStatusBarWidget::ShowMessage(m_Dimensions.at(m_iFocusedElement).GetHintText());
}

CBValue* CJXBDimensionsControl::GetBoundingRects(
    int a_iIndex, QRect& a_rFrameRect, QRect& a_rTextRect, QString& a_rPrefix, int& a_rFlags)
{
    // An invalid index clears every output and returns null, so callers can test the return value
    // alone.
    if (!IsValidIndex(a_iIndex)) {
        a_rFrameRect = QRect();
        a_rTextRect = QRect();
        a_rPrefix.clear();
        a_rFlags = 0;
        return nullptr;
    }
    const CJXBDimensionsListItem& item = m_Dimensions.at(a_iIndex);
    a_rFrameRect = item.GetFocusRect();
    // A dimension line gets a frame around it.
    if ((a_rFrameRect.width() == 0) != (a_rFrameRect.height() == 0))
        a_rFrameRect = QRect(QPoint(a_rFrameRect.left() - 3, a_rFrameRect.top() - 7),
            QPoint(a_rFrameRect.right() + 3, a_rFrameRect.bottom() + 9));
    // The frame grows only for a line-shaped rect with exactly one zero size: QRect(100, 40, 0,
    // 30) (right 99, bottom 69) becomes (97, 33)–(102, 78).
    a_rFlags = item.GetDimensionFlags();
    a_rPrefix = item.GetPrefix();
    CBValue* value = item.GetBValue();
    // The text rect exists only after a paint has run CreateBoundingRects. A cached rect (10, 10,
    // 40×12) becomes left 8, top 7, right 51, bottom 24, or 9 to 22 vertically with
    // DIMENSION_TIGHT_TEXT_FRAME.
    if (value && m_TextRects.contains(a_iIndex)) {
        const int vertical = (a_rFlags & CJXBDimensionsListItem::DIMENSION_TIGHT_TEXT_FRAME) ? 1 : 3;
        a_rTextRect = m_TextRects.value(a_iIndex).adjusted(-2, -vertical, 2, vertical);
    } else {
        a_rTextRect = QRect();
    }
    return value;
}

CBValue* CJXBDimensionsControl::GetBoundingRects(
    int a_iIndex, QRect& a_rFrameRect, QRect& a_rTextRect, QString& a_rPrefix)
{
    // Convenience overload that discards the flags.
    int flags = 0;
    return GetBoundingRects(a_iIndex, a_rFrameRect, a_rTextRect, a_rPrefix, flags);
}

void CJXBDimensionsControl::EditDimension()
{
    // A single-shot timer sends Enter after EDIT_DELAY_MS from the event loop, so the editor does
    // not open inside the caller. A dimension without a value is ignored.
    if (IsValidIndex(m_iFocusedElement) && m_Dimensions.at(m_iFocusedElement).GetBValue())
        QTimer::singleShot(EDIT_DELAY_MS, this, &CJXBDimensionsControl::slotSendKeyEnter);
}

void CJXBDimensionsControl::EditUndefinedDimension(bool a_bStart)
{
    // Remembered so the "all defined" signal fires only when a running walk ends.
    const bool wasWalking = m_bEditUndefined;
    if (a_bStart) {
        m_bEditUndefined = true;
        // The focused dimension is preferred when it is undefined. Otherwise the first undefined
        // one from index 0 gets the focus; for instance, with focus 0 and only index 1 undefined,
        // the focus moves to 1 and Enter follows.
        if (IsValidIndex(m_iFocusedElement)) {
            const CBValue* focused = m_Dimensions.at(m_iFocusedElement).GetBValue();
            if (focused && !focused->IsDefined()) {
                QTimer::singleShot(EDIT_DELAY_MS, this, &CJXBDimensionsControl::slotSendKeyEnter);
                return;
            }
        }
        for (int i = 0; i < m_Dimensions.count(); ++i) {
            const CBValue* value = m_Dimensions.at(i).GetBValue();
            if (value && !value->IsDefined()) {
                if (m_iFocusedElement != i) {
                    m_iFocusedElement = i;
                    // Only a repaint; no hint is shown for a focus moved by the walk.
                    update();
                }
                QTimer::singleShot(EDIT_DELAY_MS, this, &CJXBDimensionsControl::slotSendKeyEnter);
                return;
            }
        }
    }
    // Reached when stopping, or when no undefined value remains.
    m_bEditUndefined = false;
    if (wasWalking)
        QTimer::singleShot(EDIT_DELAY_MS, this, &CJXBDimensionsControl::slotEmitSignalAllDimensionsDefined);
}

void CJXBDimensionsControl::slotSendKeyEnter()
{
    // Reuses the Enter path, so a timed edit behaves exactly like a key press.
    OnHardKey(WIDGET_KEY_ENTER);
}

void CJXBDimensionsControl::slotEmitSignalAllDimensionsDefined()
{
    emit signalAllDimensionsDefined();
}

void CJXBDimensionsControl::slotExternalEditorRequested(double& a_rValue)
{
    // The popup's request is handed to the virtual ExternalEditor, which does nothing in this
    // class and leaves the value unchanged.
    ExternalEditor(a_rValue);
}

void CJXBDimensionsControl::OnDimensionEditing(int a_iIndex)
{
    // These virtual hooks only emit the matching signal, so derived controls can intercept them.
    emit signalDimensionModified(a_iIndex);
}

void CJXBDimensionsControl::OnDimensionBrokenEditing(int a_iIndex)
{
    emit signalDimensionEditingBroken(a_iIndex);
}

void CJXBDimensionsControl::OnEmptyDimensionClicked(int a_iIndex)
{
    emit signalEmptyDimensionClicked(a_iIndex);
}

// Empty hook for derived controls.
void CJXBDimensionsControl::ExternalEditor(double&) { }

// Empty hook; derived controls build m_BackgroundPixmap here.
void CJXBDimensionsControl::CreateBackgroundPixmap() { }

bool CJXBDimensionsControl::OnJoystick(int key)
{
    // With fewer than two dimensions, or a key outside LEFT..DOWN, the key goes to
    // CJXWidget::OnHardKey. Inside that range, keys other than LEFT and UP move the focus forward.
    const int count = m_Dimensions.count();
    if (count < 2 || key < WIDGET_KEY_LEFT || key > WIDGET_KEY_DOWN)
        return CJXWidget::OnHardKey(key);
    // Arrows are consumed without moving while an editor runs or navigation is locked.
    if (m_bEditing || m_bNavigationLock)
        return true;
    if (key == WIDGET_KEY_LEFT || key == WIDGET_KEY_UP) {
        // Without the loop, stepping off either end moves the focus to the neighbouring widget
        // instead of wrapping.
        if (!m_bFocusInLoop && m_iFocusedElement == 0) {
            focusNextPrevChild(false);
            return true;
        }
        // With 4 dimensions, going back from 0 wraps to 3, and going forward from 3 wraps to 0.
        m_iFocusedElement = m_iFocusedElement - 1 < 0 ? count - 1 : m_iFocusedElement - 1;
    } else {
        if (!m_bFocusInLoop && m_iFocusedElement == count - 1) {
            focusNextPrevChild(true);
            return true;
        }
        m_iFocusedElement = m_iFocusedElement + 1 >= count ? 0 : m_iFocusedElement + 1;
    }
    update();
    ShowFocusedLabelHint();
    return true;
}

bool CJXBDimensionsControl::OnJoystickLong(int)
{
    // Long presses are not handled and are left to the caller.
    return false;
}

bool CJXBDimensionsControl::OnHardKey(int key)
{
    if (key == WIDGET_KEY_ENTER) {
        // Zero means no initial key for the editor.
        EditCurrentDimension(0);
        return true;
    }
    if (key == WIDGET_KEY_CLEAR) {
        if (!IsValidIndex(m_iFocusedElement))
            return true;
        const CJXBDimensionsListItem& item = m_Dimensions.at(m_iFocusedElement);
        CBValue* value = item.GetBValue();
        // Required dimensions and dimensions without a value cannot be cleared, but the key is
        // still consumed.
        if ((item.GetDimensionFlags() & CJXBDimensionsListItem::DIMENSION_REQUIRED) || !value)
            return true;
        // The value returns to undefined or to its default with an empty entered text, and the
        // change is reported as an edit.
        if (item.GetDefaultValue() == CJXUnit::UNDEFINED_VALUE)
            *value = CJXUnit::UNDEFINED_VALUE;
        else
            value->SetValueAndString(item.GetDefaultValue(), QString());
        update();
        OnDimensionEditing(m_iFocusedElement);
        return true;
    }
    return CJXWidget::OnHardKey(key);
}

bool CJXBDimensionsControl::OnNumericKey(int key)
{
    // The digit is forwarded to the popup as its first keystroke; the key is always consumed.
    EditCurrentDimension(key);
    return true;
}

void CJXBDimensionsControl::focusInEvent(QFocusEvent* event)
{
    // Focus changes alter IsFocusShown when the loop is off, so the frame must be repainted.
    CJXWidget::focusInEvent(event);
    InvalidateContents();
    ShowFocusedLabelHint();
}

void CJXBDimensionsControl::focusOutEvent(QFocusEvent* event)
{
    CJXWidget::focusOutEvent(event);
    InvalidateContents();
}

void CJXBDimensionsControl::resizeEvent(QResizeEvent* event)
{
    CJXWidget::resizeEvent(event);
    // The background is rebuilt for the new size.
    InvalidateContents();
}

// Drawing and text layout.

QString CJXBDimensionsControl::CreateInchString(const QString& a_strText)
{
    // "12.000" becomes "12", while "12.500" is unchanged. ComposeText applies it only with font 9
    // and the inch unit.
    if (a_strText.endsWith(QStringLiteral(".000")))
        return a_strText.left(a_strText.length() - 4);
    return a_strText;
}

void CJXBDimensionsControl::CreateLowPrecisionString(CBValue* a_pValue, QString& a_rText)
{
    // A null value leaves the text untouched.
    if (!a_pValue)
        return;
    // Works on a copy, so the bound value keeps its own representation.
    CBValue copy(*a_pValue);
    copy.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE_HALF);
    a_rText = copy.GetString(true);
}

void CJXBDimensionsControl::DrawCenteredPixmap(QPainter& painter, long a_lPictureId)
{
    QPixmap picture;
    // An unknown id or a null picture draws nothing.
    if (!CDSDisplayScheme::GetPixmap(a_lPictureId, picture) || picture.isNull())
        return;
    // Integer centring: a 320-wide widget and a 101-wide picture give x = 109.
    painter.drawPixmap((width() - picture.width()) / 2, (height() - picture.height()) / 2, picture);
}

void CJXBDimensionsControl::DrawSelectedPixmap(
    QPainter& painter, bool a_bSelected, long a_lFirstId, long a_lSecondId)
{
    // The first id is drawn when selected, the second otherwise.
    DrawCenteredPixmap(painter, a_bSelected ? a_lFirstId : a_lSecondId);
}

int CJXBDimensionsControl::TextAlignment(int a_iFlags, bool a_bLabel)
{
    // Right alignment wins for both kinds. TEXT_RIGHT and TEXT_LEFT align only labels; for
    // dimensions they instead move the text box beside the focus rect in CreateBoundingRects.
    if (a_iFlags & CJXBDimensionsListItem::DIMENSION_ALIGN_RIGHT)
        return DIMCTL_ALIGN_RIGHT;
    if (a_bLabel && (a_iFlags & CJXBDimensionsListItem::DIMENSION_TEXT_RIGHT))
        return DIMCTL_ALIGN_RIGHT;
    if (a_bLabel && (a_iFlags & CJXBDimensionsListItem::DIMENSION_TEXT_LEFT))
        return DIMCTL_ALIGN_LEFT;
    return DIMCTL_ALIGN_CENTER;
}

QString CJXBDimensionsControl::ComposeText(
    const CJXBDimensionsListItem& a_item, bool a_bLabel, bool a_bAtDrawing) const
{
    // Without a value, a label shows its prefix alone and a dimension shows nothing.
    CBValue* value = a_item.GetBValue();
    const QString prefix = a_item.GetPrefix();
    if (!value)
        return a_bLabel ? prefix : QString();
    QString text = value->GetString(true);
    if (a_bAtDrawing && m_bLowPrecision)
        CreateLowPrecisionString(value, text);
    // A prefix with "%1" is a template, so "L=%1" with "25.4" gives "L=25.4"; any other prefix is
    // simply put in front.
    if (!prefix.isEmpty())
        text = prefix.contains(QStringLiteral("%1")) ? prefix.arg(text) : prefix + text;
    const int flags = a_item.GetDimensionFlags();
    const int unit = value->SelectUnit();
    if (flags & CJXBDimensionsListItem::DIMENSION_SHOW_UNIT) {
        // An mrad value with DIMENSION_COUPLING_ANGLE_UNIT shows the coupling text for degrees
        // instead of its own unit.
        const bool couplingAngle
            = unit == CJXUnit::ANGLE_MRAD && (flags & CJXBDimensionsListItem::DIMENSION_COUPLING_ANGLE_UNIT);
        text += QLatin1Char(' ')
            + (couplingAngle ? CJXUnit::GetCouplingEnglishUnit(CJXUnit::ANGLE_DEGREE)
                             : CJXUnit::GetEnglishUnit(unit));
    }
    if (a_bAtDrawing && m_eCurrentFont == DIMCTL_FONT_9 && unit == CJXUnit::DISTANCE_INCH)
        text = CreateInchString(text);
    return text;
}

bool CJXBDimensionsControl::CreateBoundingRects(QPainter& painter)
{
    // Rebuilt from scratch on every layout pass. Dimensions without a value get no entry, which
    // GetBoundingRects turns into an empty text rect.
    m_TextRects.clear();
    bool fits = true;
    for (int i = 0; i < m_Dimensions.count(); ++i) {
        const CJXBDimensionsListItem& item = m_Dimensions.at(i);
        if (!item.GetBValue())
            continue;
        const int flags = item.GetDimensionFlags();
        const QRect& focusRect = item.GetFocusRect();
        // A valid focus rect flagged for use becomes the text rect unchanged, with no measuring or
        // fitting.
        if ((flags & CJXBDimensionsListItem::DIMENSION_USE_FOCUS_RECT) && DimCtlIsValidRect(focusRect)) {
            m_TextRects.insert(i, focusRect);
            continue;
        }
        // Measured without the drawing-time rules, so low precision and the inch rule do not
        // affect the layout.
        QRect box = painter.boundingRect(QRect(), DIMCTL_ALIGN_CENTER, ComposeText(item, false, false));
        const QPixmap focusPixmap = item.GetFocusPixmap();
        // A right-aligned text gets a box 12 px narrower than its pixmap. A 60-px pixmap with a
        // 50-px text gives a 48-px box, 50 > 48, so the pass reports no fit.
        if ((flags & CJXBDimensionsListItem::DIMENSION_ALIGN_RIGHT) && !focusPixmap.isNull()) {
            const QRect picture(0, 0, focusPixmap.width() - 12, focusPixmap.height());
            if (box.width() > picture.width())
                fits = false;
            box = picture;
        }
        box.moveCenter(item.GetCenterPoint());
        // The box is pushed 6 px clear of the focus rect: with focus left 100 and box right 110,
        // the box's right edge moves to 94.
        if (flags & CJXBDimensionsListItem::DIMENSION_TEXT_LEFT) {
            if (box.right() + 1 > focusRect.left())
                box.moveRight(focusRect.left() - 6);
        } else if (flags & CJXBDimensionsListItem::DIMENSION_TEXT_RIGHT) {
            if (box.left() < focusRect.right() + 1)
                box.moveLeft(focusRect.right() + 6);
        }
        m_TextRects.insert(i, box);
    }
    // False only when a right-aligned text overflowed its pixmap.
    return fits;
}

void CJXBDimensionsControl::RecalculateBoundingRects(QPainter& painter)
{
    // Each restart uses up one font step, so the loop ends at the latest when the chain reaches 9.
    bool again = true;
    while (again) {
        again = false;
        QRegion occupied;
        // First shrinks the font until every right-aligned text fits or no smaller font remains.
        while (!CreateBoundingRects(painter)) {
            if (!UseSmallerFonts())
                break;
            painter.setFont(CDSDisplayScheme::GetFont(m_eCurrentFont));
        }
        for (int i = 0; i < m_Dimensions.count() && !again; ++i) {
            if (!m_TextRects.contains(i))
                continue;
            QRect rect = m_TextRects.value(i);
            // Rects are checked in index order against the earlier ones, with a 5-px horizontal
            // and 1-px vertical margin. A collision first tries the rect 10 px to the right, then
            // a full relayout with a smaller font; with neither possible, the overlap stays.
            if (occupied.intersects(rect.adjusted(-5, -1, 5, 1))) {
                const QRect moved = rect.translated(10, 0);
                if (!occupied.intersects(moved)) {
                    rect = moved;
                    m_TextRects.insert(i, rect);
                } else if (UseSmallerFonts()) {
                    painter.setFont(CDSDisplayScheme::GetFont(m_eCurrentFont));
                    again = true;
                    continue;
                }
            }
            // The final position, moved or not, is reserved so later texts avoid it.
            occupied += rect;
        }
    }
}

void CJXBDimensionsControl::PaintWidget(QPainter& painter, const QRect&)
{
    if (m_BackgroundPixmap.isNull())
        CreateBackgroundPixmap();
    // An empty list clamps to -1 and then to 0, which IsValidIndex still rejects, so nothing
    // counts as focused.
    if (m_iFocusedElement > m_Dimensions.count() - 1)
        m_iFocusedElement = m_Dimensions.count() - 1;
    if (m_iFocusedElement < 0)
        m_iFocusedElement = 0;
    // Starting from the default each time lets the font grow back once texts fit again.
    UseDefaultFonts();
    painter.setFont(CDSDisplayScheme::GetFont(m_eCurrentFont));
    RecalculateBoundingRects(painter);
    // The picture lies over the frame.
    if (m_bDrawingFocusEnabled)
        DrawFocusFrame(painter);
    if (!m_BackgroundPixmap.isNull())
        painter.drawPixmap((width() - m_BackgroundPixmap.width()) / 2,
            (height() - m_BackgroundPixmap.height()) / 2, m_BackgroundPixmap);
    DrawDimensions(painter);
    DrawLabels(painter);
}

void CJXBDimensionsControl::DrawFocusFrame(QPainter& painter)
{
    // Draws the frame only for dimensions whose text is not placed in their own focus rect. It is
    // painted before the background, so the background picture lies over it.
    if (!IsFocusShown() || !IsValidIndex(m_iFocusedElement))
        return;
    QRect frameRect;
    QRect textRect;
    QString prefix;
    int flags = 0;
    GetBoundingRects(m_iFocusedElement, frameRect, textRect, prefix, flags);
    if (!(flags & CJXBDimensionsListItem::DIMENSION_USE_FOCUS_RECT) && DimCtlIsValidRect(frameRect))
        m_FocusFrame.Paint(painter, frameRect);
}

void CJXBDimensionsControl::DrawDimensions(QPainter& painter)
{
    // The focused dimension is drawn last so that it lies on top of the others.
    for (int i = 0; i < m_Dimensions.count(); ++i)
        if (i != m_iFocusedElement)
            DrawDimension(painter, i);
    if (!IsValidIndex(m_iFocusedElement))
        return;
    // With the focus hidden or focus drawing disabled, it is drawn like the rest.
    if (IsFocusShown() && m_bDrawingFocusEnabled)
        DrawFocusedDimension(painter, m_iFocusedElement);
    else
        DrawDimension(painter, m_iFocusedElement);
}

void CJXBDimensionsControl::DrawLabels(QPainter& painter)
{
    for (int i = 0; i < m_Labels.count(); ++i)
        DrawLabel(painter, i);
}

void CJXBDimensionsControl::DrawDimension(QPainter& painter, int a_iIndex)
{
    QRect frameRect;
    QRect textRect;
    QString prefix;
    int flags = 0;
    // No value object means nothing to draw.
    if (!GetBoundingRects(a_iIndex, frameRect, textRect, prefix, flags))
        return;
    const CJXBDimensionsListItem& item = m_Dimensions.at(a_iIndex);
    const QString text = ComposeText(item, false, true);
    const int alignment = TextAlignment(flags, false);
    const QPen savedPen = painter.pen();
    if (m_bDimMode)
        painter.setPen(QColor(Qt::gray));
    // Texts with a focus pixmap are lifted 2 px, matching their focused drawing.
    if (!item.GetFocusPixmap().isNull())
        textRect.translate(0, -2);
    if (flags & CJXBDimensionsListItem::DIMENSION_HIGHLIGHT) {
        const QPen pen = painter.pen();
        const QBrush brush = painter.brush();
        painter.setPen(DIMCTL_HIGHLIGHT_COLOUR);
        painter.setBrush(DIMCTL_HIGHLIGHT_COLOUR);
        // The highlight is shrunk 1 px top and bottom, with corners rounded by 20 % of its size.
        painter.drawRoundedRect(textRect.adjusted(0, 1, 0, -1), 20, 20, Qt::RelativeSize);
        painter.setPen(pen);
        painter.setBrush(brush);
    }
    const bool marked = flags & CJXBDimensionsListItem::DIMENSION_MARKED;
    if (!m_bOutlinedText || m_bDimMode) {
        // Red is chosen after grey: marked values stay red when dimmed.
        if ((m_bEditUndefined && text == CBBaseValue::EMPTY_STRING) || (!m_bEditUndefined && marked))
            painter.setPen(QColor(Qt::red));
        painter.drawText(textRect, alignment, text);
    } else {
        // Outlined text is drawn with white and either red (marked) or black, and is not turned
        // red for an empty value during a walk.
        CJXPainter::DrawOutlineText(painter, textRect.adjusted(-2, 0, 2, 0), alignment, text,
            QColor(Qt::white), marked ? QColor(Qt::red) : QColor(Qt::black));
    }
    painter.setPen(savedPen);
}

void CJXBDimensionsControl::DrawFocusedDimension(QPainter& painter, int a_iIndex)
{
    if (!IsValidIndex(a_iIndex))
        return;
    const CJXBDimensionsListItem& item = m_Dimensions.at(a_iIndex);
    // A dimension with this flag vanishes while focused, frame and text alike.
    if (item.GetDimensionFlags() & CJXBDimensionsListItem::DIMENSION_HIDE_WHEN_FOCUSED)
        return;
    QRect frameRect;
    QRect textRect;
    QString prefix;
    int flags = 0;
    if (!GetBoundingRects(a_iIndex, frameRect, textRect, prefix, flags))
        return;
    const QString text = ComposeText(item, false, true);
    const QPen savedPen = painter.pen();
    if (m_bDimMode)
        painter.setPen(QColor(Qt::gray));
    const QPixmap focusPixmap = item.GetFocusPixmap();
    // Without a pixmap, the selection frame is drawn around the text rect shrunk 1 px top and
    // bottom.
    if (focusPixmap.isNull()) {
        m_FocusFrame.Paint(painter, textRect.adjusted(0, 1, 0, -1));
    } else {
        QPoint centre = item.GetCenterPoint();
        // A flagged dimension whose centre is at or below 0 in both coordinates centres its pixmap
        // on the frame rect instead.
        if ((flags & CJXBDimensionsListItem::DIMENSION_USE_FOCUS_RECT) && centre.x() < 1 && centre.y() < 1
            && DimCtlIsValidRect(frameRect))
            centre = frameRect.center();
        painter.drawPixmap(
            centre.x() - focusPixmap.width() / 2 + 1, centre.y() - focusPixmap.height() / 2, focusPixmap);
        textRect.translate(0, -2);
    }
    // An empty value during a walk is red. Otherwise a marked value is a darker red at half
    // brightness, to stand out on the focus picture.
    if (m_bEditUndefined && text == CBBaseValue::EMPTY_STRING)
        painter.setPen(QColor(Qt::red));
    else if (!m_bEditUndefined && (flags & CJXBDimensionsListItem::DIMENSION_MARKED))
        painter.setPen(QColor(Qt::red).darker(200));
    painter.drawText(textRect, TextAlignment(flags, false), text);
    painter.setPen(savedPen);
}

void CJXBDimensionsControl::DrawLabel(QPainter& painter, int a_iIndex)
{
    // Labels use their own list, so the dimension index check does not apply.
    if (a_iIndex < 0 || a_iIndex >= m_Labels.count())
        return;
    const CJXBDimensionsListItem& item = m_Labels.at(a_iIndex);
    const QString text = ComposeText(item, true, true);
    // An empty text also suppresses the label's pixmap.
    if (text.isEmpty())
        return;
    const int flags = item.GetDimensionFlags();
    QRect rect = item.GetFocusRect();
    // With no focus rect, a 200×200 box centred on the centre point lets the centred text sit on
    // that point.
    if (rect.isNull()) {
        const QPoint centre = item.GetCenterPoint();
        rect = QRect(centre.x() - 100, centre.y() - 100, 200, 200);
    }
    const QPen savedPen = painter.pen();
    if (m_bDimMode)
        painter.setPen(QColor(Qt::gray));
    const QPixmap focusPixmap = item.GetFocusPixmap();
    if (!focusPixmap.isNull()) {
        // The pixmap is centred on the lifted rect, 1 px to the right of it.
        rect.translate(0, -2);
        const QPoint centre = rect.center();
        painter.drawPixmap(
            centre.x() - focusPixmap.width() / 2 + 1, centre.y() - focusPixmap.height() / 2, focusPixmap);
    }
    const int alignment = TextAlignment(flags, true);
    if (!m_bOutlinedText || m_bDimMode)
        painter.drawText(rect, alignment, text);
    else
        CJXPainter::DrawOutlineText(painter, rect.adjusted(-2, 0, 2, 0), alignment, text, QColor(Qt::white),
            (flags & CJXBDimensionsListItem::DIMENSION_MARKED) ? QColor(Qt::red) : QColor(Qt::black));
    painter.setPen(savedPen);
}

void CJXBDimensionsControl::EditCurrentDimension(int a_iKey)
{
    const int index = m_iFocusedElement;
    // m_bEditing blocks a second editor, and navigation, while one runs.
    if (!IsValidIndex(index) || m_bEditing)
        return;
    m_bEditing = true;
    // Copied because the list may be changed while the editor runs; the QPointer notices if the
    // value object is deleted meanwhile.
    const CJXBDimensionsListItem item = m_Dimensions.at(index);
    QPointer<CBValue> value = item.GetBValue();
    // A dimension without a value reports the click instead of editing.
    if (!value) {
        m_bEditing = false;
        OnEmptyDimensionClicked(index);
        return;
    }
    const int flags = item.GetDimensionFlags();
    const bool external = flags & CJXBDimensionsListItem::DIMENSION_EXTERNAL_EDITOR;
    QWidget* parent = this;
    if (external) {
        // An external editor opens on the active window. It is refused when that window exists but
        // does not contain this control.
        parent = QApplication::activeWindow();
        if (parent && !parent->findChildren<CJXBDimensionsControl*>().contains(this)) {
            m_bEditing = false;
            return;
        }
    }

    QPointer<CJXBDimensionsEditorPopup> popup = new CJXBDimensionsEditorPopup(parent, external);
    if (external) {
        popup->SetCalculatorMenuItemName(m_strCalculatorMenuItemName);
        connect(popup.data(), &CJXBDimensionsEditorPopup::signalExternalEditorRequested, this,
            &CJXBDimensionsControl::slotExternalEditorRequested);
    }
    bool allowClearing = true;
    const QPoint editorCentre = item.GetEditorCenterPoint();
    QPoint position = editorCentre;
    // An explicit editor centre is used only when both its coordinates are positive; only without
    // one does DIMENSION_REQUIRED forbid clearing.
    if (editorCentre.x() <= 0 || editorCentre.y() <= 0) {
        if (flags & CJXBDimensionsListItem::DIMENSION_REQUIRED)
            allowClearing = false;
        const QPoint centre = item.GetCenterPoint();
        const QRect& focusRect = item.GetFocusRect();
        const QPoint focusCentre(
            (focusRect.left() + focusRect.right()) / 2, (focusRect.top() + focusRect.bottom()) / 2);
        if (flags & CJXBDimensionsListItem::DIMENSION_EDITOR_AT_FOCUS_RECT) {
            position = focusCentre;
        } else if (flags & CJXBDimensionsListItem::DIMENSION_EDITOR_OFFSET) {
            const int offset
                = (flags & CJXBDimensionsListItem::DIMENSION_EDITOR_FAR) ? EDITOR_OFFSET_FAR : EDITOR_OFFSET;
            // Centre y 150 > 120 puts the editor above, at y 114, or at 101 with
            // DIMENSION_EDITOR_FAR.
            bool above = centre.y() > EDITOR_OFFSET_LIMIT_Y;
            if (flags & CJXBDimensionsListItem::DIMENSION_EDITOR_ABOVE)
                above = true;
            else if (flags & CJXBDimensionsListItem::DIMENSION_EDITOR_BELOW)
                above = false;
            position = QPoint(centre.x(), above ? centre.y() - offset : centre.y() + offset);
        } else if (centre.x() > 0) {
            position = centre;
        } else if (flags & CJXBDimensionsListItem::DIMENSION_USE_FOCUS_RECT) {
            position = focusCentre;
        } else {
            position = centre;
        }
    }
    popup->SetCenterPoint(position);
    if (a_iKey != 0)
        CJXWidgetInterface::SendKeyEvent(popup.data(), a_iKey, 1);
    // Unchanged entries are always taken here, whatever the control's flag.
    popup->AllowTheNoTextChanging(true);
    popup->ShowUnitsLabel(m_bShowUnitsLabel && !(flags & CJXBDimensionsListItem::DIMENSION_NO_UNITS_LABEL));
    if (flags & CJXBDimensionsListItem::DIMENSION_COUPLING_ANGLE_UNIT)
        popup->ShowAngleUnitsLabel(true);

    // True when the edit was accepted.
    const bool accepted = popup->EditValue(*value, item.GetEditorHintText(), allowClearing);

    // The list may have changed while the editor ran.
    if (IsValidIndex(index))
        m_Dimensions[index].SetDimensionFlags(
            m_Dimensions.at(index).GetDimensionFlags() & ~CJXBDimensionsListItem::DIMENSION_MARKED);
    if (accepted) {
        // Cleared before OnJoystick, which ignores arrows while editing; otherwise the
        // auto-advance would not move.
        m_bEditing = false;
        OnDimensionEditing(index);
        update();
        if (m_bAutoAdvance)
            OnJoystick(WIDGET_KEY_RIGHT);
        // Continues the walk, which may move the focus again to the next undefined value.
        if (m_bEditUndefined)
            EditUndefinedDimension(true);
    } else {
        if (IsValidIndex(m_iFocusedElement)) {
            const CJXBDimensionsListItem& focused = m_Dimensions.at(m_iFocusedElement);
            CBValue* focusedValue = focused.GetBValue();
            // Cancelling leaves a non-required undefined value at its default, if it has one, and
            // ends the walk.
            if (focusedValue && !focusedValue->IsDefined()
                && !(focused.GetDimensionFlags() & CJXBDimensionsListItem::DIMENSION_REQUIRED)
                && focused.GetDefaultValue() != CJXUnit::UNDEFINED_VALUE)
                focusedValue->SetValueAndString(focused.GetDefaultValue(), QString());
        }
        m_bEditUndefined = false;
        m_bEditing = false;
    }
    // Announces the value again and empties its entered text, so that the
    // next edit starts from the formatted number.
    if (value)
        value->SetValue(value->GetValue());
    // Disconnected first so that no signal reaches this control while the popup is destroyed; the
    // popup may already be gone.
    if (popup) {
        disconnect(popup.data(), nullptr, this, nullptr);
        delete popup.data();
    }
}
