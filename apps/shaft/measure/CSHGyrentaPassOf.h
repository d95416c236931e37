#pragma once

#include "apps/shaft/measure/CSHMeasurementControllerSupport.h"
#include "common/CJXMeasurementController.h"
#include "common/CJXSingleton.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "hardware/CJXHardware.h"
#include "frame/popups/CJXMessageBox.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QColor>
#include <QObject>
#include <QString>

// What the pass measurements of both Gyrenta families share on the family's
// oval controller: the start, the menu, the message, the quality colour and
// the span as the points text.
template <class Oval> class CSHGyrentaPassOf : public Oval {
public:
    explicit CSHGyrentaPassOf(QObject* parent)
        : Oval(parent)
    {
    }

    // A pass takes its samples from the sensor's logging, not point by point.
    bool MeasurementTakePoint() override { return false; }

    bool MeasurementStart() override
    {
        if (!this->IsSensorStateOk() && this->GetState() != CJXMeasurementController::SMS_NOT_READY) {
            CJXMessageBox::Info(QApplication::activeWindow(),
                CITranslator::Str(1932) + this->PreparedMessage(1938), -1, false);
            return false;
        }
        if (CJXSingleton<CJXHardware>::CheckInstance())
            CJXSingleton<CJXHardware>::GetInstance()->BacklitScreen();
        if (!CJXMeasurementController::MeasurementStart())
            return false;
        this->ResetScreenProgress(false);
        StartPassLogging();
        this->ResetAngleRange();
        shmeasure::ShowHint(3351);
        this->SetMessage(this->GetMessage());
        CJXStatusBarWidget::ShowMessage(this->GetMessage());
        return true;
    }

    bool OnSoftKey(long option) override
    {
        return shmeasure::SpanMenuOption(*this, option, true) || Oval::OnSoftKey(option);
    }

    QString GetMessage() const override { return shmeasure::PassMessage(*this, Oval::GetMessage()); }

    QColor GetQualityColor(bool live = false) const override
    {
        return shmeasure::SpanQualityColor(*this, live, false);
    }

    QString GetPointsText() const override { return shmeasure::SpanPointsText(*this); }

protected:
    // The family's logging at the start of a measurement.
    virtual void StartPassLogging() = 0;
    // A pass that cannot be evaluated: marked failed and cancelled, the
    // reason as a warning hint.
    bool FailPass(int hint)
    {
        this->MarkEvaluationFailed();
        this->CancelAfterError();
        shmeasure::ShowWarningHint(hint);
        shmeasure::ShowStatus(1927);
        return false;
    }
};
