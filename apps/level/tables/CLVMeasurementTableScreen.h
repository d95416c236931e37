#pragma once

#include "frame/app/CJXWindow.h"
#include "frame/popups/CJXMessageBox.h"
#include "common/CJXSingleton.h"
#include "levelmodel/CBWMeasurement.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWResultsCalculator.h"
#include "levelmodel/CBWSensorMeasurement.h"
#include "levelviews/CWEGridController.h"
#include "translate/CITranslator.h"

#include <QFont>
#include <QList>
#include <QObject>
#include <QString>
#include <QTableWidgetItem>
#include <QWidget>
#include <Qt>

class QPainter;
class QRect;

// Window 4 of both levelling programs: the readings of the focused point, at
// most three, under a row of column names, with the point's name in the
// balloon above. Enter makes a reading the point's only used one (or none),
// C deletes one. What the rows show, the menu and the keys that move to
// another point are each program's own. The derived screen has the slots
// slotUserChoose(int) and slotUpdateToolbar(); no meta-object here, the
// screen's goes on to Window's. Form is the screen's form class, whose
// setupUi lays the screen out.
template <class Window, class Form, class InfoBaloonItem>
class CLVMeasurementTableScreen : public Window, public Form {
public:
    // Readings kept per point: the oldest go when a point is shown.
    static constexpr int MAX_READINGS = 3;

    CLVMeasurementTableScreen(QWidget* parent, Qt::WindowFlags flags)
        : Window(parent, flags)
    {
        this->setupUi(this);
    }

    // The point focused in the program's view; null without grid or view.
    virtual CBWPoint* GetCurrentPoint() const = 0;
    // The header and one row per reading, made anew.
    virtual void BuildTable() = 0;
    virtual void UpdateHeader() = 0;
    // The rows' texts for the focused point.
    virtual void UpdateRows() = 0;
    // The marks of the readings: used to average, typed by hand, ...
    virtual void UpdateMarks() = 0;
    virtual void ToggleUsedToAverage(int index) = 0;
    virtual void DeleteSelectedMeasurement() = 0;
    // The selected reading's details popup.
    virtual void ShowMeasurementDetails() = 0;

    // A reading's averaging as its cell shows it: "--- " for a reading typed
    // by hand, else the averaging and a blank.
    static QString AveragingCellText(const CBWMeasurement& reading)
    {
        const auto* sensor = qobject_cast<const CBWSensorMeasurement*>(&reading);
        if (reading.GetMeasurementType() == CBWMeasurement::MEASUREMENT_TYPE_MANUAL || !sensor)
            return QStringLiteral("--- ");
        return QString("%1").arg(sensor->GetAveragingValue(), 0, 'g', -1, QLatin1Char(' ')) + QLatin1Char(' ');
    }

    // Deletes the oldest readings beyond the newest three.
    void LimitMeasurementCount()
    {
        CBWPoint* point = GetCurrentPoint();
        while (point && point->GetMeasurementCount() > MAX_READINGS) {
            if (!point->DeleteMeasurementAt(0))
                break;
        }
    }

    void UpdateInfoBaloon()
    {
        CBWPoint* point = GetCurrentPoint();
        if (!this->m_pInfoBaloon || !point)
            return;
        this->m_pInfoBaloon->Clear();
        this->m_pInfoBaloon->AddItem(new InfoBaloonItem(CITranslator::Str(5162), point->GetName(), QString()));
        this->m_pInfoBaloon->update();
    }

    // The table for the point focused now, its first reading selected; the
    // details and surface popups call it after they moved to another point.
    void RefreshTable()
    {
        LimitMeasurementCount();
        UpdateInfoBaloon();
        UpdateRows();
        UpdateMarks();
        this->m_pTableWidget->selectRow(1);
    }

    bool OnHardKey(int key) override
    {
        if (key == Window::WIDGET_KEY_CLEAR) {
            DeleteSelectedMeasurement();
            ShowReadingsHint();
            return true;
        }
        return Window::OnHardKey(key);
    }

    bool OnNumericKey(int) override { return false; }

    void WindowCreated() override
    {
        LimitMeasurementCount();
        UpdateInfoBaloon();
        BuildTable();
        Window::WindowCreated();
    }

    void WindowOpen() override
    {
        Window::WindowOpen();
        OnLanguageChange();
        this->m_pTableWidget->setFocus(Qt::OtherFocusReason);
        QObject::connect(this->m_pTableWidget, SIGNAL(signalReturnRow(int)), this, SLOT(slotUserChoose(int)),
            Qt::UniqueConnection);
        QObject::connect(this->m_pTableWidget, SIGNAL(currentCellChanged(int, int, int, int)), this,
            SLOT(slotUpdateToolbar()), Qt::UniqueConnection);
        this->m_pTableWidget->show();
        RefreshTable();
        ShowReadingsHint();
    }

    void WindowClose() override
    {
        Window::WindowClose();
        QObject::disconnect(this->m_pTableWidget, SIGNAL(signalReturnRow(int)), this, SLOT(slotUserChoose(int)));
        QObject::disconnect(this->m_pTableWidget, SIGNAL(currentCellChanged(int, int, int, int)), this,
            SLOT(slotUpdateToolbar()));
    }

    void OnLanguageChange() override
    {
        this->SetTitle(CITranslator::Str(5223));
        UpdateInfoBaloon();
        UpdateHeader();
    }

    void PaintWidget(QPainter& painter, const QRect& rect) override { CJXWindow::PaintWidget(painter, rect); }

protected:
    // The look of the table.
    static constexpr int ROW_HEIGHT = 35;
    // Together as wide as the table: the value column gives up two pixels,
    // so that the averaging column ends at the table's edge.
    static constexpr int COLUMN_WIDTHS[4] = { 35, 65, 125, 75 };
    static constexpr int TABLE_WIDTH = 300;
    // The column names and the three readings a point keeps: under the
    // balloon (y 64) the table then ends above the status line.
    static constexpr int TABLE_HEIGHT = 4 * ROW_HEIGHT;
    static constexpr int CELL_ALIGNMENT = Qt::AlignRight | Qt::AlignVCenter;
    static constexpr int VALUE_FONT_SIZE = 14;
    // A value text longer than LONG_VALUE is drawn in the smaller font.
    static constexpr int LONG_VALUE_FONT_SIZE = 10;
    static constexpr int LONG_VALUE = 10;
    static constexpr int HEADER_FONT_SIZE = 9;
    // The reading's details popup.
    static constexpr int DETAILS_WIDTH = 260;
    static constexpr int DETAILS_HEIGHT = 190;
    static constexpr int DETAILS_POSITION = 30;

    static CWEGridController* Grid()
    {
        return CJXSingleton<CWEGridController>::CheckInstance() ? CJXSingleton<CWEGridController>::GetInstance()
                                                                : nullptr;
    }

    static CBWResultsCalculator* Calculator()
    {
        CWEGridController* grid = Grid();
        return grid ? grid->GetResultsCalculator() : nullptr;
    }

    // A row of a point with readings can be selected, edited and entered;
    // one of a point without any keeps only its drag, drop, check and
    // tristate flags.
    static void SetRowFlags(QTableWidgetItem* cell, bool on)
    {
        if (!cell)
            return;
        const int flags = int(cell->flags());
        cell->setFlags(Qt::ItemFlags(on ? flags | 0x23 : flags & 0x5C));
    }

    // Enter on a row: the reading is used to average, or no longer.
    void ChooseRow(int row)
    {
        ToggleUsedToAverage(row - 1);
        UpdateMarks();
    }

    // The value cell's text of a reading, with its trailing blank.
    virtual QString ReadingValueText(const CBWMeasurement& reading) const = 0;

    // The cell look of a reading row: the value in the smaller font when
    // long; the marks' cell keeps its look unless withMarks.
    void SetReadingRowLook(int row, bool longValue, bool withMarks)
    {
        QFont look = this->font();
        look.setPointSize(VALUE_FONT_SIZE);
        QFont small = this->font();
        small.setPointSize(LONG_VALUE_FONT_SIZE);
        for (int column = 0; column < 4; ++column) {
            if (column == 1 && !withMarks)
                continue;
            if (QTableWidgetItem* cell = this->m_pTableWidget->item(row, column)) {
                cell->setData(Qt::FontRole, column == 2 && longValue ? small : look);
                cell->setData(Qt::TextAlignmentRole, CELL_ALIGNMENT);
            }
        }
    }

    // Below the header: one row per reading of the focused point, then empty
    // rows up to three, which a point without readings cannot select.
    void AddReadingRows()
    {
        CBWPoint* point = GetCurrentPoint();
        if (!Calculator() || !point)
            return;
        const int count = point->GetMeasurementCount();
        for (int i = 0; i < count; ++i) {
            const CBWMeasurement* reading = point->GetMeasurementAt(i);
            const QString value = ReadingValueText(*reading);
            this->m_pTableWidget->AddTextRow(
                QString::number(i + 1) + QLatin1Char(' '), QString(), value, AveragingCellText(*reading));
            // The marks' cell keeps what the row was given.
            SetReadingRowLook(i + 1, value.trimmed().size() > LONG_VALUE, false);
            this->m_pTableWidget->setRowHeight(i + 1, ROW_HEIGHT);
        }
        for (int k = count; k < MAX_READINGS; ++k) {
            this->m_pTableWidget->AddTextRow(QString(), QString(), QString(), QString());
            for (int column = 0; column < 4; ++column) {
                this->m_pTableWidget->setColumnWidth(column, COLUMN_WIDTHS[column]);
                if (count == 0)
                    SetRowFlags(this->m_pTableWidget->item(k, column), false);
            }
            this->m_pTableWidget->setRowHeight(k + 1, ROW_HEIGHT);
        }
    }

    // The selected reading, after the question (no time-out: a question left
    // alone must not delete it); then the table anew. With onlyOnReading the
    // question comes only on a row that holds a reading.
    void DeleteSelectedReading(bool onlyOnReading)
    {
        CBWPoint* point = GetCurrentPoint();
        const int index = this->m_pTableWidget->currentRow() - 1;
        if (!point || point->GetMeasurementCount() == 0 || (onlyOnReading && !point->GetMeasurementAt(index)))
            return;
        if (CJXMessageBox::YesNo(this, CITranslator::Str(5229), CJXMessageBox::BUTTON_YES, 0)
            != CJXMessageBox::BUTTON_YES)
            return;
        if (index >= 0)
            point->DeleteMeasurementAt(static_cast<unsigned long>(index));
        this->m_pTableWidget->RemoveAllRows();
        BuildTable();
        UpdateRows();
        UpdateMarks();
        this->m_pTableWidget->selectRow(point->GetMeasurementCount());
    }

    // Every reading but the one at index stops being used to average; the
    // indexes of those that were used.
    QList<int> ClearOtherReadingsUsedToAverage(int index)
    {
        QList<int> cleared;
        CBWPoint* point = GetCurrentPoint();
        for (int j = 0; point && j < point->GetMeasurementCount(); ++j) {
            const CBWMeasurement* other = point->GetMeasurementAt(j);
            if (j != index && other && other->IsUsedToAverage()) {
                point->SetMeasurementUsedToAverage(j, false);
                cleared << j;
            }
        }
        return cleared;
    }

    // The reading at index becomes the only one used to average, or is no
    // longer used. A row without a reading changes nothing: excluding the
    // others first would leave the point unmeasured.
    void ToggleReadingUsedToAverage(int index)
    {
        CBWPoint* point = GetCurrentPoint();
        CBWMeasurement* reading = point ? point->GetMeasurementAt(index) : nullptr;
        if (!reading)
            return;
        if (reading->IsUsedToAverage()) {
            point->SetMeasurementUsedToAverage(index, false);
            return;
        }
        const QList<int> usedBefore = ClearOtherReadingsUsedToAverage(index);
        if (!point->SetMeasurementUsedToAverage(index, true)) {
            // Refused: the readings used before stay in use, as they were.
            for (int j : usedBefore) {
                if (CBWMeasurement* other = point->GetMeasurementAt(j))
                    other->SetUsedToAverage(true);
            }
        }
    }

    // The menu's commands on the selected reading, each program numbering
    // them its own way; false for any other command.
    bool RunReadingCommand(int option, int useId, int detailsId, int deleteId)
    {
        if (option == useId) {
            ChooseRow(this->m_pTableWidget->currentRow());
        } else if (option == detailsId) {
            ShowMeasurementDetails();
            ShowReadingsHint();
        } else if (option == deleteId) {
            DeleteSelectedMeasurement();
        } else {
            return false;
        }
        return true;
    }

    // What the keys do now: with readings or without.
    void ShowReadingsHint()
    {
        CBWPoint* point = GetCurrentPoint();
        this->ShowMessage(CITranslator::Str(point && point->GetMeasurementCount() > 0 ? 5224 : 5225));
    }
};
