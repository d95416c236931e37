#pragma once

#include "softfoot/CBLumovexSoftfootCalculator.h"

#include <QObject>

class CBMeasuredPoint;

// The rotating-shaft sensors (Gyrenta, VeskGyr) measure both planes, so the
// foot's value comes from the foot's own two-plane calculation against the
// reference point instead of the single-plane lever of the base class.
class CSHGyrentaSoftfootCalculator : public CBLumovexSoftfootCalculator {
    Q_OBJECT
public:
    explicit CSHGyrentaSoftfootCalculator(QObject* parent = nullptr);

    bool AddMeasuredPoint(const CBMeasuredPoint& point) override;
};
