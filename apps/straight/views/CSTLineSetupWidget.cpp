/*
 * Adds the dimensions-screen behaviour on top of the shared line view. Up and down are left to the
 * window, long up and down zoom and repaint at once, hard keys are passed to the base but never
 * reported as handled, and number keys open a position editor for the focused point.
 * EditFocusedPointPosition places a value editor over the dimension text rectangle from the last
 * paint. It then reports a position that another point already holds, shifts the whole line
 * through ShiftLine, or moves the one point and keeps the focus on it. m_bEditing guards the
 * editor against a nested call.
 */
#include "apps/straight/views/CSTLineSetupWidget.h"

#include "basemodel/CBValue.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CJXBValueEditorPopup.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "levelmodel/CBWSingleLineGrid.h"
#include "levelviews/CWEGridController.h"
#include "levelviews/CWEViewController.h"
#include "levelviews/CWEViewSingleLine.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QPair>
#include <QPixmap>
#include <QPoint>
#include <QString>

#include <memory>

namespace {

// Passed as the display time of every info box this widget opens.
const int kSetupLineMessageSeconds = 30;
// Option ids of the question box; moving the point is its default.
const int kSetupLineShiftLine = 1;
const int kSetupLineMovePoint = 2;

} // namespace

CSTLineSetupWidget::CSTLineSetupWidget(QWidget* parent, Qt::WindowFlags flags)
    : CSTLineWidget(parent, flags)
    , m_bEditing(false)
{
}

CSTLineSetupWidget::~CSTLineSetupWidget() = default;

bool CSTLineSetupWidget::OnJoystick(int key)
{
    // Up and down are the window's: they move the focus.
    if (key == WIDGET_KEY_UP || key == WIDGET_KEY_DOWN)
        return false;
    return CSTLineWidget::OnJoystick(key);
}

bool CSTLineSetupWidget::OnJoystickLong(int key)
{
    if (key == WIDGET_KEY_LONG_UP || key == WIDGET_KEY_LONG_DOWN) {
        if (CWEViewSingleLine* view = View()) {
            if (key == WIDGET_KEY_LONG_UP)
                view->ZoomIn();
            else
                view->ZoomOut();
            update();
        }
        return true;
    }
    return CSTLineWidget::OnJoystickLong(key);
}

bool CSTLineSetupWidget::OnHardKey(int key)
{
    // The base result is dropped: false hands every hard key on to the window as well.
    CSTLineWidget::OnHardKey(key);
    return false;
}

bool CSTLineSetupWidget::OnNumericKey(int key)
{
    // The editor needs the view controller, but the key is consumed even without it.
    if (CWEViewController::GetInstance())
        EditFocusedPointPosition(key);
    return true;
}

void CSTLineSetupWidget::UpdateViewportSize(bool a_bReset)
{
    if (CWEViewSingleLine* view = View())
        view->SetViewportPixelSize(width() - 2 * LINE_MARGIN, height(), a_bReset);
}

void CSTLineSetupWidget::EditFocusedPointPosition(int a_iKey)
{
    // A nested call while the editor runs only ends the guard.
    if (m_bEditing) {
        m_bEditing = false;
        return;
    }
    CWEViewController* view = CWEViewController::GetInstance();
    CWEGridController* grid = Grid();
    if (!view || !grid || grid->GetPointCount() == 0) {
        m_bEditing = false;
        return;
    }
    const int index = view->GetFocusedPosition().first;
    m_bEditing = true;

    // The copy carries ValidatePointPosition with the grid's total length, so the editor checks
    // entries against the line's length.
    CBValue value(nullptr, nullptr);
    value = grid->GetPointPosition(index);
    value.SetValidateMethod(
        &CBWSingleLineGrid::ValidatePointPosition, const_cast<CBValue*>(&grid->GetTotalLength()));

    QWidget* active = QApplication::activeWindow();
    std::unique_ptr<CJXBValueEditorPopup> popup(new CJXBValueEditorPopup(active));
    // The centre of the text rectangle is mapped to the active window and raised by two thirds of
    // the popup height, e.g. centre y 60 with a popup 90 high gives 0.
    QPoint centre((m_rcDimensionText.left() + m_rcDimensionText.right()) / 2,
        (m_rcDimensionText.top() + m_rcDimensionText.bottom()) / 2);
    centre = mapToGlobal(centre);
    if (active)
        centre = active->mapFromGlobal(centre);
    centre.ry() -= 2 * popup->height() / 3;
    popup->SetCenterPoint(centre);
    // The digit that opened the editor becomes its first input.
    if (a_iKey != 0)
        CJXWidgetInterface::SendKeyEvent(popup.get(), a_iKey, 1);
    // Kept before the editor runs, so the focus can be given back after the info box.
    QWidget* focus = focusWidget();

    if (popup->EditValue(value, CITranslator::Str(5214), false)) {
        const double entered = value.GetValue();
        const int found = grid->FindPointByPosition(entered);
        // An exact match means some point already sits at the entered position; if it is the
        // focused point itself, nothing changes.
        if (grid->GetPointPosition(found).GetValue() == entered && focus) {
            if (found != index) {
                CJXMessageBox::Info(
                    QApplication::activeWindow(), CITranslator::Str(5215), kSetupLineMessageSeconds, false);
                focus->setFocus(Qt::OtherFocusReason);
            }
        } else {
            CJXMessageBox question(QApplication::activeWindow());
            question.SetText(CITranslator::Str(5086));
            question.SetIcon(CJXMessageBox::IconByType(CJXMessageBox::ICON_QUESTION));
            question.AddOption(kSetupLineShiftLine, QPixmap(), CITranslator::Str(5240), QStringLiteral(""));
            question.AddOption(kSetupLineMovePoint, QPixmap(), CITranslator::Str(5271), QStringLiteral(""));
            question.SetDefaultOption(kSetupLineMovePoint);
            // The whole-line shift is offered only for the first of several points at a
            // non-negative position; otherwise only the focused point moves.
            const bool ask = grid->GetPointCount() > 1 && index == 0 && entered >= 0.0;
            if (ask && question.Execute() == kSetupLineShiftLine) {
                // The distance is the new first position less the current one, both in the display
                // unit.
                ShiftLine(value.GetUnitValue() - grid->GetPointPosition(0).GetUnitValue());
                view->ResetViewport(true);
            } else {
                const QPair<int, int> focused = view->GetFocusedPosition();
                // A non-negative result is used as the point's new index, so the focus follows it
                // after reordering.
                const int moved = grid->SetPointPosition(unsigned(focused.first), value);
                if (moved >= 0)
                    view->SetFocusedPosition(QPair<int, int>(moved, focused.second));
                view->ResetViewport(true);
                emit signalPointRepositioned();
            }
        }
    }
    m_bEditing = false;
}

bool CSTLineSetupWidget::ShiftLine(double distance)
{
    CWEGridController* grid = Grid();
    if (!grid)
        return false;
    auto shift = [grid, distance](int k) {
        CBValue position(nullptr, nullptr);
        position = grid->GetPointPosition(k);
        position.SetValueAndString(position.GetUnitValue() + distance, QStringLiteral(""));
        grid->SetPointPosition(unsigned(k), position);
    };
    // Moving left, walking up from the first point keeps each one from passing its left neighbour.
    if (distance < 0.0) {
        for (int k = 0; k < int(grid->GetPointCount()); ++k)
            shift(k);
        return true;
    }
    // Moving right, the last point goes farthest, so only its new end is checked against the total
    // length.
    const int last = int(grid->GetPointCount()) - 1;
    double end = grid->GetPointPosition(last).GetUnitValue() + distance;
    QString message;
    if (!CBWSingleLineGrid::ValidatePointPosition(
            &end, const_cast<CBValue*>(&grid->GetTotalLength()), message)) {
        CJXMessageBox::Info(QApplication::activeWindow(), message, kSetupLineMessageSeconds, false);
        return false;
    }
    // Walking down from the last point: for 0, 10, 20 shifted by 5, 20 goes to 25 before 10 goes
    // to 15.
    for (int k = last; k >= 0; --k)
        shift(k);
    return true;
}
