#pragma once

#include "apps/shaft/measure/CSHMeasurementControllerSupport.h"

#include <QColor>
#include <QObject>
#include <QString>

// What the pass measurements of both Gyrenta families share on the family's
// oval controller: the menu, the message, the quality colour and the span
// as the points text.
template <class Oval> class CSHGyrentaPassOf : public Oval {
public:
    explicit CSHGyrentaPassOf(QObject* parent)
        : Oval(parent)
    {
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
};
