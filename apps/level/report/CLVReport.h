#pragma once

#include "frame/app/CJXApplication.h"
#include "frame/app/CJXHardwarePrinter.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXWindow.h"
#include "frame/app/CJXWindowManager.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareUnit.h"
#include "hardware/CJXSystemClock.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXPainter.h"
#include "frame/widgets/CJXSelectionTable.h"
#include "reports/CPSPainter.h"
#include "reports/CRReport.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QPrinter>
#include <QString>
#include <QThread>
#include <QTimer>
#include <QVariant>
#include <QWidget>

class QGridLayout;
class QSpacerItem;

// The form of the levelling programs' report screens, as the form compiler
// writes it; each program's form names it after its own screen.
class CLVReportForm {
public:
    QGridLayout* gridLayout = nullptr;
    QSpacerItem* spacerItem = nullptr;
    CJXSelectionTable* m_pTableWidget = nullptr;
    QSpacerItem* spacerItem1 = nullptr;

protected:
    void SetupForm(CJXWindow* screen, const char* name);
    static void RetranslateForm(CJXWindow* screen, const char* name);
};

// The printer service as the report screens ask it.
class CLVReportPrinter {
public:
    static CJXHardwarePrinter* Service() { return CJXHardwarePrinter::GetInstance(); }
    // The service's PDF setting; off without a service.
    static bool PdfOn();
};

// Window 30005 of the straightness and flatness programs: prints the current
// document as a text or a graphical report on the default printer, or
// writes it as a PDF file on the memory stick; a third row switches the
// output to PDF while the screen stays open.
//
// TScreen, the program's screen, derives from this and from its form, and
// gives: OUTPUT_ROW_PICTURE, TEXT_ROW_HINT, GRAPHICAL_ROW_HINT,
// FOCUS_BACK_WITHOUT_PRINTER, BuildReport(row, report, font), and the four
// slots of its meta-object, which call ChooseRow, ShowRowStatus, ShowRowHint
// and FinishPrint.
template <class TScreen, class TWindow>
class CLVReport : public TWindow {
public:
    enum : int { ROW_TEXT = 0, ROW_GRAPHICAL = 1, ROW_OUTPUT = 2 };
    enum : int { MENU_PRINT = 1, MENU_BACK = 2, MENU_PRINTER_SETTINGS = 3, MENU_CANCEL_JOBS = 4 };
    static constexpr int WINDOW_PRINTER_SETTINGS = CJXWindowManager::WINDOW_PRINTER_SETTINGS;
    static constexpr int MAX_PENDING_JOBS = 3;
    // Waits of the printing run; tests shorten them. The finished message
    // follows the end of printing after s_iFinishedDelayMs.
    static inline int s_iUsbPowerWaitMs = 8000;
    static inline int s_iFinishedDelayMs = 2000;
    static inline int s_iFinishedWaitMs = 3000;

    static inline const QColor STANDARD_REPORT_COLOR { 170, 170, 255, 255 };

    CLVReport(QWidget* parent, Qt::WindowFlags flags)
        : TWindow(parent, flags)
    {
    }

    bool OnJoystick(int) override { return false; }

    bool OnHardKey(int key) override
    {
        if (m_bLocked)
            return true;
        return TWindow::OnHardKey(key);
    }

    void WindowCreated() override
    {
        Table()->setFixedSize(TABLE_WIDTH, TABLE_HEIGHT);
        // The table keeps a row's picture from its adding on.
        for (int row = 0; row < 3; ++row)
            Table()->AddRow(row == ROW_OUTPUT ? QString("") : RowText(row), RowPicture(row), ROW_COLOUR);
        Table()->SetColumnWidth(COLUMN_WIDTH);
        TWindow::WindowCreated();
    }

    void WindowOpen() override
    {
        m_bPdfChosen = false;
        m_bLocked = false;
        m_bJobsHint = true;
        const bool pdfOn = CLVReportPrinter::PdfOn();
        if (!pdfOn && Table()->GetRowCount() == 2)
            Table()->AddRow(QString(""), RowPicture(ROW_OUTPUT), ROW_COLOUR);
        else if (pdfOn && Table()->GetRowCount() > 2)
            Table()->RemoveLastRow();
        TWindow::WindowOpen();
        Table()->setFocus(Qt::OtherFocusReason);
        QObject::disconnect(Table(), SIGNAL(signalReturnRow(int)), this, SLOT(slotUserChoose(int)));
        QObject::connect(Table(), SIGNAL(signalReturnRow(int)), this, SLOT(slotUserChoose(int)));
        QObject::disconnect(Table(), SIGNAL(currentCellChanged(int, int, int, int)), this,
            SLOT(slotUpdateStatusBar(int, int, int, int)));
        QObject::connect(Table(), SIGNAL(currentCellChanged(int, int, int, int)), this,
            SLOT(slotUpdateStatusBar(int, int, int, int)));
        Table()->show();
        OnLanguageChange();
        UpdateRows();
        ShowRowStatus(Table()->currentRow());
    }

    void WindowClose() override
    {
        if (m_bPdfChosen) {
            if (CJXHardwarePrinter* service = CLVReportPrinter::Service())
                service->m_bPdfOutput = false;
            m_bPdfChosen = false;
        }
        TWindow::WindowClose();
        QObject::disconnect(Table(), SIGNAL(signalReturnRow(int)), this, SLOT(slotUserChoose(int)));
        QObject::disconnect(Table(), SIGNAL(currentCellChanged(int, int, int, int)), this,
            SLOT(slotUpdateStatusBar(int, int, int, int)));
    }

    void OnLanguageChange() override
    {
        QString title = CITranslator::Str(1558);
        if (CJXHardwarePrinter* service = CLVReportPrinter::Service()) {
            const QString name = service->GetDefaultPrinterIfAny();
            if (!name.isEmpty())
                title += QStringLiteral(" - %1").arg(name);
        }
        this->SetTitle(title);
    }

    void InitializeMenu(CJXMenu& menu) override
    {
        CJXHardwarePrinter* service = CLVReportPrinter::Service();
        const int jobs = service ? service->GetPrinterJobs() : 0;
        const auto add = [&menu](int id, const QString& text, const QString& hint, long picture) {
            menu.AddItem(id, text, hint, QIcon(CDSDisplayScheme::GetPixmap(picture)), picture, -1);
        };
        if (m_iCurrentRow != ROW_OUTPUT)
            add(MENU_PRINT, CITranslator::Str(1552), CITranslator::Str(1553), 0x4002002);
        add(MENU_BACK, CITranslator::Str(1554), CITranslator::Str(1555), 0x3000026);
        add(MENU_PRINTER_SETTINGS, CITranslator::Str(1556), CITranslator::Str(1557), 0x300002A);
        if (jobs > 0)
            add(MENU_CANCEL_JOBS, CITranslator::Str(2031), CITranslator::Str(2032).arg(jobs), 0x4003006);
        menu.SetDefaultItem(MENU_PRINT);
    }

    void OnMenuOption(int id) override
    {
        switch (id) {
        case MENU_PRINT:
            PrintReport();
            break;
        case MENU_BACK:
            this->SwitchToPrevious(QVariant());
            break;
        case MENU_PRINTER_SETTINGS:
            this->SwitchTo(WINDOW_PRINTER_SETTINGS, QVariant());
            break;
        case MENU_CANCEL_JOBS:
            if (CJXHardwarePrinter* service = CLVReportPrinter::Service())
                service->CancelAllJobs();
            break;
        default:
            CJXWindow::OnMenuOption(id);
            break;
        }
    }

    void UpdateRows()
    {
        for (int row = 0; row < 3 && row < Table()->GetRowCount(); ++row)
            Table()->UpdateRow(row, RowText(row), RowPicture(row));
        OnLanguageChange();
    }

    void ShowStartPrintMessage()
    {
        CJXHardwarePrinter* service = CLVReportPrinter::Service();
        if (!service)
            return;
        this->ShowHintMessage(CITranslator::Str(service->m_bPdfOutput ? 2510 : 1567), LONG_HINT_SECONDS);
    }

    void PrintReport()
    {
        auto* report = new CRReport(nullptr, 15, 15);
        QFont font = CDSDisplayScheme::GetFont(FONT_CODE);
        font.setPointSize(FONT_POINTS);
        QPointer<QWidget> focused = QApplication::focusWidget();
        if (!dynamic_cast<CJXApplication*>(QCoreApplication::instance())) {
            delete report;
            return;
        }
        CJXHardwarePrinter* service = CLVReportPrinter::Service();
        if (!service) {
            delete report;
            if (TScreen::FOCUS_BACK_WITHOUT_PRINTER)
                GiveFocusBack(focused);
            return;
        }
        const bool found = !service->GetDefaultPrinterIfAny().isEmpty();
        const int jobs = service->GetPrinterJobs();
        service->SetPrintingTime(QDateTime::fromMSecsSinceEpoch(CJXSystemClock::Instance()->NowMs()));
        if (service->IsJobCountFailed(jobs)) {
            delete report;
            CJXMessageBox::Info(this, CITranslator::Str(2254), -1, false);
            return;
        }
        if (jobs > MAX_PENDING_JOBS) {
            delete report;
            CJXMessageBox::Info(this, CITranslator::Str(2394), -1, false);
            return;
        }
        if (!found) {
            delete report;
            this->OfferPrinterSettings();
            return;
        }
        const bool pdf = service->m_bPdfOutput;
        if (CJXHardware::GetDeviceType() == 1) {
            const bool powered = CJXHardwareUnit::GetUSBPower();
            CJXHardwareUnit::SetUSBPower(true);
            if (!powered) {
                this->ShowHintMessage(CITranslator::Str(pdf ? 3136 : 3137), HINT_SECONDS);
                QCoreApplication::processEvents();
                QThread::msleep(ulong(s_iUsbPowerWaitMs));
            }
        }
        // The stick search keeps the screen serving for seconds: no key may
        // start a second job meanwhile.
        if (pdf) {
            m_bLocked = true;
            Table()->SetHardKeysDisabled(true);
            ShowStickSearchHint();
            QCoreApplication::processEvents();
        }
        int result = service->InitializePrinter(QString());
        // One retry only: the box's time-out answers Retry, and a retry that
        // finds no stick must not ask again with nobody there.
        if (result == 2) {
            this->HideHint();
            const int answer = CJXMessageBox::Show(this, CJXMessageBox::ICON_INFORMATION, CITranslator::Str(3208),
                CJXMessageBox::BUTTON_5, CJXMessageBox::BUTTON_CANCEL, CJXMessageBox::BUTTON_NONE, -1, false, false);
            if (answer == CJXMessageBox::BUTTON_5) {
                ShowStickSearchHint();
                QCoreApplication::processEvents();
                result = service->InitializePrinter(QString());
            }
        }
        if (result != 1 && pdf) {
            m_bLocked = false;
            Table()->SetHardKeysDisabled(false);
            this->HideHint();
        }
        if (result == 3)
            CJXMessageBox::Info(this, CITranslator::Str(2509), -1, false);
        else if (result == 4)
            CJXMessageBox::Info(this, CITranslator::Str(2549), -1, false);
        else if (result == 2)
            // Without a word the screen would come back as if it had written.
            CJXMessageBox::Info(this, CITranslator::Str(9200), -1, false);
        if (result != 1) {
            delete report;
            // A failed preparation still gives the port power back, as a
            // finished run does.
            service->DeInitializePrinter();
            return;
        }
        bool printed = false;
        if (QPrinter* printer = service->GetCurrentPrinter()) {
            // The PDF engine turns every colour grey on a printer set to grey
            // scale; PDF files get the report colours.
            const QPrinter::ColorMode keptColourMode = printer->colorMode();
            if (pdf)
                printer->setColorMode(QPrinter::Color);
            auto* painter = new CPSPainter(printer, false);
            if (CJXPainter* device = painter->GetDevicePainter())
                device->setFont(font);
            painter->SetColorPrinting(printer->colorMode() == QPrinter::Color || pdf);
            TScreen::BuildReport(m_iCurrentRow, report, font);
            this->clearFocus();
            Table()->clearFocus();
            QCoreApplication::processEvents();
            ShowStartPrintMessage();
            // A file that cannot be opened leaves the painter inactive: nothing
            // is written, and the user is told so.
            if (CJXPainter* device = painter->GetDevicePainter(); device && device->isActive()) {
                report->GetData();
                report->CalculateHeight(*painter);
                report->Draw(*painter);
                printed = true;
            }
            delete report;
            painter->EndPrinting();
            delete painter;
            printer->setColorMode(keptColourMode);
        } else {
            delete report;
        }
        service->DeInitializePrinter();
        if (printed) {
            QTimer::singleShot(s_iFinishedDelayMs, this, SLOT(ShowFinishedPrintMessage()));
        } else {
            m_bLocked = false;
            Table()->SetHardKeysDisabled(false);
            // The writing hint is still up: without a word the user takes
            // the report for written.
            CJXMessageBox::Info(this, CITranslator::Str(9200), -1, false);
        }
        GiveFocusBack(focused);
    }

    int m_iCurrentRow = 0;

protected:
    // Title, description and colour of a report, then one of each section
    // in order, each with the report's font and colour.
    template <class... TSections>
    static void AddSections(CRReport* report, const QFont& font, int description)
    {
        report->SetTitle(CITranslator::Str(1564));
        report->SetDescription(CITranslator::Str(description));
        report->SetColor(STANDARD_REPORT_COLOR);
        (void(new TSections(font, report, STANDARD_REPORT_COLOR)), ...);
    }

    // The slots' work.
    void ChooseRow(int row)
    {
        if (row == ROW_OUTPUT)
            SwitchOutput();
        else
            PrintReport();
        UpdateRows();
    }

    void ShowRowStatus(int row)
    {
        m_iCurrentRow = row;
        int text = 1563;
        if (row == ROW_TEXT)
            text = 5260;
        else if (row == ROW_GRAPHICAL)
            text = 5261;
        else if (row == ROW_OUTPUT)
            text = OutputRowStatusText();
        this->ShowMessage(CITranslator::Str(text));
        QTimer::singleShot(0, this, SLOT(slotUpdateHint()));
    }

    void ShowRowHint()
    {
        CJXHardwarePrinter* service = CLVReportPrinter::Service();
        if (m_bJobsHint && service && service->GetPrinterJobs() > 0) {
            m_bJobsHint = false;
            this->ShowHintMessage(CITranslator::Str(1567), HINT_SECONDS);
            return;
        }
        if (m_iCurrentRow == ROW_TEXT)
            this->ShowHintMessage(CITranslator::Str(TScreen::TEXT_ROW_HINT), HINT_SECONDS);
        else if (m_iCurrentRow == ROW_GRAPHICAL)
            this->ShowHintMessage(CITranslator::Str(TScreen::GRAPHICAL_ROW_HINT), HINT_SECONDS);
    }

    void ShowStickSearchHint()
    {
        // A key pressed during the search must not take away the only sign
        // that the screen is working.
        CJXHintWidget::ShowMessage(this, CITranslator::Str(3209), false, HINT_SECONDS, true);
    }

    void FinishPrint()
    {
        if (CLVReportPrinter::PdfOn()) {
            QThread::msleep(ulong(s_iFinishedWaitMs));
            this->ShowHintMessage(CITranslator::Str(2511), LONG_HINT_SECONDS);
        }
        m_bLocked = false;
        Table()->SetHardKeysDisabled(false);
    }

    // Each program's screen gives these its own names.
    QString m_strChosenPrinter;
    bool m_bPdfChosen = false;
    bool m_bLocked = false;
    bool m_bJobsHint = false;

private:
    static constexpr int HINT_SECONDS = 10;
    static constexpr int LONG_HINT_SECONDS = 15;
    static constexpr int TABLE_WIDTH = 280;
    static constexpr int TABLE_HEIGHT = 155;
    static constexpr int COLUMN_WIDTH = 270;
    static constexpr int FONT_CODE = 14;
    static constexpr int FONT_POINTS = 18;
    static inline const QColor ROW_COLOUR { 0, 0, 0, 255 };

    CJXSelectionTable* Table() const { return static_cast<const TScreen*>(this)->m_pTableWidget; }

    static QPixmap RowPicture(int row)
    {
        static const long pictures[3] = { 0x9010001, 0x9010000, TScreen::OUTPUT_ROW_PICTURE };
        return CDSDisplayScheme::GetPixmap(pictures[row]);
    }

    QString RowText(int row) const
    {
        switch (row) {
        case ROW_TEXT:
            return CITranslator::Str(5258);
        case ROW_GRAPHICAL:
            return CITranslator::Str(5259);
        case ROW_OUTPUT:
            return m_bPdfChosen ? CITranslator::Str(2529).arg(m_strChosenPrinter) : CITranslator::Str(2530);
        default:
            return QString();
        }
    }

    // Enter on the row switches between printer and PDF files; without a
    // printer set up it offers to set one up, and the row says that instead.
    int OutputRowStatusText() const
    {
        CJXHardwarePrinter* service = CLVReportPrinter::Service();
        if (service && service->GetDefaultPrinterIfAny().isEmpty())
            return 1590;
        return m_bPdfChosen ? 2534 : 2535;
    }

    void SwitchOutput()
    {
        CJXHardwarePrinter* service = CLVReportPrinter::Service();
        if (!service)
            return;
        const QString name = service->GetDefaultPrinterIfAny();
        // The switch needs a printer to name; without one the row answers as
        // the report rows do instead of ignoring the Enter its status offers.
        if (name.isEmpty()) {
            this->OfferPrinterSettings();
            return;
        }
        m_strChosenPrinter = name;
        if (!m_bPdfChosen) {
            m_bPdfChosen = true;
            if (CJXHardware::GetDeviceType() == 1)
                this->ShowHintWarning(CITranslator::Str(3135), HINT_SECONDS);
        } else {
            m_bPdfChosen = false;
        }
        service->m_bPdfOutput = m_bPdfChosen;
        ShowRowStatus(ROW_OUTPUT);
    }

    void GiveFocusBack(const QPointer<QWidget>& focused)
    {
        if (focused)
            focused->setFocus(Qt::OtherFocusReason);
        Table()->setFocus(Qt::OtherFocusReason);
    }
};
