#pragma once

#include "frame/editors/CJXClockEditor.h"
#include "frame/editors/Ui_CJXEditDate.h"

#include <QDate>
#include <QDateTime>
#include <QPixmap>

class CJXEditDateDelegate;
class QPainter;
class QRect;
class QWidget;

// Sets a date on a month calendar with day, month and year fields (month
// first by the short-date setting). Leaving with Back or a screen key
// writes the date to the clocks, or to the caller's variable.
class CJXEditDate : public CJXClockEditor, public Ui::CJXEditDate {
    Q_OBJECT
public:
    enum EField : int { FIELD_LEFT = 1, FIELD_MIDDLE = 2, FIELD_RIGHT = 3 };

    static constexpr long PICTURE_CALENDAR = 0x3000013;
    static constexpr int YEAR_MINIMUM_SYSTEM = 2007;
    static constexpr int YEAR_MINIMUM_CALLER = 1900;
    static constexpr int YEAR_MAXIMUM = 2037;

    // Edits the system date.
    explicit CJXEditDate(QWidget* parent);
    // Edits `date`, which must outlive the editor.
    CJXEditDate(QDate& date, QWidget* parent);
    ~CJXEditDate() override;

    // 0 when the editor closed itself, -1 when it was already running.
    int Show();

    void ValidateDate(int& day, int& month, int& year) const;
    void UpdateToolbarMessage();

    bool OnJoystick(int key) override;
    bool OnNumericKey(int key) override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;

    const QDate& GetDate() const { return m_Date; }
    void SetEditedDate(const QDate& date) { m_Date = date; }
    void SetCurrentField(int field) { m_iCurrentField = field; }
    bool IsMonthFirst() const { return m_bMonthFirst; }
    CJXEditDateDelegate* GetDelegate() const { return m_pDelegate; }

public slots:
    void SetDate(const QDateTime& a_rDateTime);
    void SetUpTable();
    void FillTable();
    void UpdateAll();
    void UpdateLabels();
    void UpdateFocusedTableItems();
    void FillTableDays();

private:
    enum EMeaning { MEANING_DAY, MEANING_MONTH, MEANING_YEAR };

    void Init();
    void ApplyEdit() override;
    EMeaning FieldMeaning(int field) const;
    int LowestYear() const { return m_bEditCallerDate ? YEAR_MINIMUM_CALLER : YEAR_MINIMUM_SYSTEM; }
    void MoveFocus(bool right);
    // The walk over the day cells; `full` also sets texts and colours.
    void WalkDays(bool setCells);

    QDate m_Date;
    QPixmap m_CalendarPixmap;
    CJXEditDateDelegate* m_pDelegate = nullptr;
    bool m_bMonthFirst = false;
    QDate* m_pDate = nullptr;
    bool m_bEditCallerDate = false;
};
