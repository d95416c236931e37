#pragma once

#include "apps/level/results/CLVBandLimits.h"
#include "apps/level/results/CLVTolerancesTableWidget.h"
#include "basemodel/CBValue.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "frame/app/CJXWindow.h"
#include "frame/popups/CJXListPopup.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXBValueEditorPopup.h"
#include "frame/widgets/CJXPainter.h"
#include "frame/widgets/CJXPixmapFrame.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "levelmodel/CBWTolerance.h"
#include "levelmodel/CBWToleranceTable.h"
#include "levelviews/CWEGridController.h"
#include "translate/CITranslator.h"

#include <QIcon>
#include <QLatin1Char>
#include <QLatin1String>
#include <QObject>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QTableWidgetItem>
#include <QVariant>
#include <Qt>

#include <cmath>
#include <memory>

// The tolerances screen of a levelling program on its screen base `Window`:
// the first tolerance of the current grid, automatic or entered by hand, in
// a mode row and a value row over the band picture with its limits; cancel
// restores the tolerance as it was at the opening. Each program names its
// own steps, looks and stored tolerances through the hooks below.
template <class Window> class CLVTolerances : public Window {
public:
    using Window::Window;

    enum : int { MENU_ACCEPT = 1, MENU_CANCEL = 2, MENU_AUTOMATIC = 3, MENU_MANUAL = 4 };
    enum : int { ROW_MODE = 0, ROW_VALUE = 1 };
    enum : int { MODE_MANUAL = 0, MODE_AUTOMATIC = 1 };

    void WindowOpen() override
    {
        Window::WindowOpen();
        this->OnLanguageChange();
        ShowEditedToleranceAxis();
        CLVTolerancesTableWidget* table = TolerancesTable();
        table->setFocus(Qt::OtherFocusReason);
        table->selectRow(ROW_MODE);
        m_iPrecision = CLVBandLimits::ResolutionDecimals();
        // By name: the slots are the screen's own.
        QObject::connect(
            table, SIGNAL(signalReturnRow(int)), this, SLOT(slotUserChoose(int)), Qt::UniqueConnection);
        QObject::connect(table, SIGNAL(currentCellChanged(int, int, int, int)), this,
            SLOT(slotUpdateToolbar(int)), Qt::UniqueConnection);
        table->show();
        UpdateTable();
        SaveToleranceState();
        UpdateToolbar(table->currentRow());
    }
    void WindowClose() override
    {
        CLVTolerancesTableWidget* table = TolerancesTable();
        QObject::disconnect(table, SIGNAL(signalReturnRow(int)), this, SLOT(slotUserChoose(int)));
        QObject::disconnect(
            table, SIGNAL(currentCellChanged(int, int, int, int)), this, SLOT(slotUpdateToolbar(int)));
        Window::WindowClose();
    }
    void OnLanguageChange() override { this->SetTitle(CITranslator::Str(5125)); }

    bool OnNumericKey(int key) override
    {
        QTableWidgetItem* cell = TolerancesTable()->item(ROW_VALUE, 1);
        if (!cell || !cell->isSelected())
            return false;
        EditToleranceValue(key);
        return true;
    }
    // Back leaves as the accept option does, keeping the changes, whatever
    // the program's screen base does with it. Clear: on the mode row a
    // manual tolerance goes automatic, on the value row the manual value
    // becomes undefined.
    bool OnHardKey(int key) override
    {
        if (key == Window::WIDGET_KEY_BACK) {
            this->SwitchToPrevious(QVariant());
            return true;
        }
        if (key != Window::WIDGET_KEY_CLEAR)
            return Window::OnHardKey(key);
        QTableWidgetItem* cell = TolerancesTable()->item(ROW_VALUE, 1);
        const bool valueSelected = cell && cell->isSelected();
        CWEGridController* grid = TolerancesGrid();
        if (!valueSelected && grid && !grid->IsCurrentToleranceAuto()) {
            grid->SetCurrentToleranceAuto(true);
            SetValueRowLook(cell, true);
        } else if (valueSelected) {
            if (CBWTolerance* first = FirstTolerance())
                SetManualValue(*first, kUndefinedTolerance);
        }
        UpdateTable();
        this->update();
        return true;
    }

    void InitializeMenu(CJXMenu& menu) override
    {
        auto add = [&menu](int id, int text, int hint, long picture) {
            menu.AddItem(id, CITranslator::Str(text), CITranslator::Str(hint),
                QIcon(CDSDisplayScheme::GetPixmap(picture)), picture, -1);
        };
        add(MENU_ACCEPT, 5000, 5001, 0x4003004);
        add(MENU_CANCEL, 3053, 5003, 0x4003006);
        CWEGridController* grid = TolerancesGrid();
        if (grid && grid->IsCurrentToleranceAuto())
            add(MENU_MANUAL, 5122, 5123, 0x900E017);
        else
            add(MENU_AUTOMATIC, 5120, 5121, 0x900B005);
        menu.SetDefaultItem(MENU_ACCEPT);
    }
    void OnMenuOption(int id) override
    {
        switch (id) {
        case MENU_ACCEPT:
            this->SwitchToPrevious(QVariant());
            break;
        case MENU_CANCEL:
            // No time-out: the changes are thrown away only on an answer.
            if (CJXMessageBox::YesNo(this, CITranslator::Str(5006), CJXMessageBox::BUTTON_YES, 0)
                == CJXMessageBox::BUTTON_YES) {
                RestoreToleranceState();
                this->SwitchToPrevious(QVariant());
            }
            break;
        case MENU_AUTOMATIC:
        case MENU_MANUAL:
            if (CWEGridController* grid = TolerancesGrid())
                grid->SetCurrentToleranceAuto(id == MENU_AUTOMATIC);
            UpdateTable();
            TolerancesTable()->selectRow(ROW_MODE);
            break;
        default:
            Window::OnMenuOption(id);
            break;
        }
    }

    // The frame behind the rows, the band picture and its eight limits.
    void PaintWidget(QPainter& painter, const QRect& rect) override
    {
        struct SLimit {
            int band;
            bool negative;
            int x;
            int y;
        };
        static const SLimit kLimits[] = {
            { 0, true, 32, 150 },
            { 1, true, 86, 150 },
            { 2, true, 115, 127 },
            { 3, true, 129, 104 },
            { 3, false, 189, 104 },
            { 2, false, 204, 127 },
            { 1, false, 232, 150 },
            { 0, false, 285, 150 },
        };
        CJXWindow::PaintWidget(painter, rect);
        m_TableFrame.Paint(painter, QRect(7, 20, 306, 68));
        painter.drawPixmap(0, 96, CDSDisplayScheme::GetPixmap(0x900C000));
        for (const SLimit& limit : kLimits) {
            const QString text = BandLimitText(limit.band, limit.negative);
            if (text.isEmpty())
                continue;
            const int w = CJXPainter::GetTinyNumberSize(text).width();
            CJXPainter::DrawTinyNumber(painter, limit.x - w / 2, limit.y, text);
        }
    }

    // Fills both rows from the grid's current tolerance; nothing without a
    // grid controller.
    void UpdateTable()
    {
        CWEGridController* grid = TolerancesGrid();
        if (!grid)
            return;
        CBWTolerance* first = FirstTolerance();
        const bool automatic = grid->IsCurrentToleranceAuto();
        CLVTolerancesTableWidget* table = TolerancesTable();
        table->UpdateRow(
            ROW_MODE, QPixmap(), CITranslator::Str(automatic ? 5124 : 5115), CITranslator::Str(5114));
        const bool defined = first && first->GetToleranceValue(CBWTolerance::AXIS_BOTH).IsDefined();
        table->UpdateRow(ROW_VALUE, QPixmap(),
            defined ? ValueRowText(*grid, UnitText(*grid)) : QStringLiteral("---"), CITranslator::Str(5116));
        if (QTableWidgetItem* cell = table->item(ROW_VALUE, 1))
            SetValueRowLook(cell, automatic);
        // The band limits are painted by the window, not by the table.
        this->update();
    }
    // The mode list; cancelled, it changes nothing.
    void SelectToleranceMode()
    {
        CWEGridController* grid = TolerancesGrid();
        if (!grid)
            return;
        const int current = grid->IsCurrentToleranceAuto() ? MODE_AUTOMATIC : MODE_MANUAL;
        CJXOptionList list;
        struct SModeOption {
            int id, text, hint;
        };
        const SModeOption options[] = { { MODE_MANUAL, 5115, 5123 }, { MODE_AUTOMATIC, 5120, 5121 } };
        for (const SModeOption& option : options) {
            CJXOptionListItem& item
                = list.AddItem(option.id, CITranslator::Str(option.text), QIcon(), nullptr, 0, -1);
            item.m_strHint = CITranslator::Str(option.hint);
            item.m_bCheckable = true;
            item.m_eCheckState = option.id == current ? Qt::Checked : Qt::Unchecked;
        }
        std::unique_ptr<CJXListPopup> popup(new CJXListPopup(this));
        popup->move(180, 20);
        const int chosen = popup->SelectOption(list, current);
        popup.reset();
        if (chosen < 0)
            return;
        if (chosen != current)
            grid->SetCurrentToleranceAuto(chosen == MODE_AUTOMATIC);
        UpdateTable();
    }
    // The value editor on the manual value; initialKey -1: no key to start
    // the entry with.
    void EditToleranceValue(int initialKey)
    {
        if (CBWTolerance* first = FirstTolerance()) {
            CJXBValueEditorPopup popup(this);
            popup.setFixedWidth(135);
            popup.move(140, 40);
            if (initialKey != -1)
                CJXWidgetInterface::SendKeyEvent(&popup, initialKey, 1);
            CBValue value(nullptr, nullptr);
            value.SetValidateMethod(&CBWTolerance::Validate, this);
            value = first->GetToleranceManualValue(CBWTolerance::STORED_SECOND);
            if (popup.EditValue(value, CITranslator::Str(5129), false))
                SetManualValue(*first, value);
        }
        UpdateTable();
    }
    // The manual value and the automatic flag, for cancel.
    virtual void SaveToleranceState()
    {
        if (CBWTolerance* first = FirstTolerance()) {
            m_dSavedManualValue = first->GetToleranceManualValue(CBWTolerance::STORED_SECOND).GetValue();
            m_bSavedAuto = first->IsAuto();
        }
    }
    virtual void RestoreToleranceState()
    {
        CBWTolerance* first = FirstTolerance();
        if (!first)
            return;
        SetManualValue(*first, m_dSavedManualValue);
        first->SetAuto(m_bSavedAuto);
    }

    double m_dSavedManualValue = kUndefinedTolerance;
    bool m_bSavedAuto = true;
    // Decimals of a value in mm: 3 with the high results resolution, else 2.
    int m_iPrecision = 2;
    CJXPixmapFrame m_TableFrame;

protected:
    static constexpr double kUndefinedTolerance = -999.666;

    // Enter on a row: the mode list, or the value editor while manual.
    void UserChoose(int row)
    {
        if (row == ROW_MODE) {
            SelectToleranceMode();
        } else if (row == ROW_VALUE) {
            CWEGridController* grid = TolerancesGrid();
            if (grid && !grid->IsCurrentToleranceAuto())
                EditToleranceValue(-1);
        }
        UpdateToolbar(TolerancesTable()->currentRow());
    }
    // The hint of the row.
    void UpdateToolbar(int row)
    {
        if (row == ROW_MODE) {
            this->ShowMessage(CITranslator::Str(5126));
        } else if (row == ROW_VALUE) {
            CWEGridController* grid = TolerancesGrid();
            const bool automatic = !grid || grid->IsCurrentToleranceAuto();
            this->ShowMessage(CITranslator::Str(automatic ? 5128 : 5127));
        }
    }

    // The limit of band 0 to 3 (the tolerance, half, quarter, tenth) on one
    // side: empty without a tolerance, "---" for an undefined one.
    QString BandLimitText(int band, bool negative) const
    {
        CWEGridController* grid = TolerancesGrid();
        CBWTolerance* first = FirstTolerance();
        if (!grid || !first)
            return QString();
        const CBValue& shown = grid->GetCurrentToleranceValue(BandAxis());
        if (!first->GetToleranceValue(CBWTolerance::AXIS_BOTH).IsDefined() || !shown.IsDefined())
            return QStringLiteral("---");
        if (band < 0 || band >= CLVBandLimits::BANDS)
            return QString();
        const double v = shown.GetUnitValue();
        const CLVBandLimits::Limit limit = [this](double a, double share) { return BandLimit(a, share); };
        const int decimals = CLVBandLimits::Decimals(
            std::fabs(v), UnitText(*grid) == QLatin1String("mm") ? m_iPrecision : 1, limit);
        return CLVBandLimits::Text(v, band, negative, decimals, limit);
    }

    static CWEGridController* TolerancesGrid()
    {
        return CJXSingleton<CWEGridController>::CheckInstance() ? CJXSingleton<CWEGridController>::GetInstance()
                                                                : nullptr;
    }
    // The first tolerance of the current grid: the one the screen edits.
    static CBWTolerance* FirstTolerance()
    {
        CWEGridController* grid = TolerancesGrid();
        CBWToleranceTable* table = grid ? grid->GetToleranceTable() : nullptr;
        return table && table->GetCount() > 0 ? table->GetToleranceAt(0) : nullptr;
    }
    // A blank between the number and its unit, as every value of both
    // programs and their reports is written.
    static QString ValueWithUnit(const QString& number, const QString& unit)
    {
        return number + QLatin1Char(' ') + unit;
    }
    // The English name of the display unit of the tolerance for both axes.
    static QString UnitText(CWEGridController& grid)
    {
        return CJXUnit::GetEnglishUnit(grid.GetCurrentToleranceValue(CBWTolerance::AXIS_BOTH).SelectUnit());
    }

    // One tolerance value as the value row writes it: a manual one as typed
    // (0.5 mm is no 0.50 mm), then its unit.
    QString ToleranceText(const CBValue& value, const QString& unit) const
    {
        QString number;
        if (value.GetEnteredDecimals() >= 0)
            number = value.GetStringAsEntered();
        else if (unit == QLatin1String("mm"))
            number = MillimetreText(value);
        else
            number = value.GetString(true);
        return ValueWithUnit(number, unit);
    }

    // The program's hooks.
    // The value row of a defined tolerance: the vertical (second-axis) value
    // unless the program judges more.
    virtual QString ValueRowText(CWEGridController& grid, const QString& unit) const
    {
        return ToleranceText(grid.GetCurrentToleranceValue(CBWTolerance::AXIS_SECOND), unit);
    }
    // The axis whose tolerance the band picture's limits show.
    virtual CBWTolerance::EToleranceAxis BandAxis() const { return CBWTolerance::AXIS_SECOND; }
    virtual CLVTolerancesTableWidget* TolerancesTable() const = 0;
    // Makes the results evaluate the tolerance axis the screen edits.
    virtual void ShowEditedToleranceAxis() = 0;
    // The value row's look for the mode; nothing without a cell.
    virtual void SetValueRowLook(QTableWidgetItem* cell, bool automatic) = 0;
    // The manual value into the stored tolerances the program keeps it in.
    virtual void SetManualValue(CBWTolerance& tolerance, const CBValue& value) = 0;
    virtual void SetManualValue(CBWTolerance& tolerance, double value) = 0;
    // The number of a tolerance in mm that was not typed.
    virtual QString MillimetreText(const CBValue& value) const = 0;
    // The `share` percent of the magnitude `a` of the tolerance.
    virtual double BandLimit(double a, double share) const = 0;

    // Selectable, editable and enabled (or not) the value row's two cells.
    void SetValueRowEnabled(QTableWidgetItem* cell, bool enabled)
    {
        QTableWidgetItem* caption = TolerancesTable()->item(ROW_VALUE, 0);
        for (QTableWidgetItem* item : { cell, caption }) {
            if (item)
                item->setFlags(enabled ? Qt::ItemFlags(int(item->flags()) | 0x23)
                                       : Qt::ItemFlags(int(item->flags()) & 0x5C));
        }
    }
};
