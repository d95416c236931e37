#pragma once

#include "frame/widgets/CJXGyrentaAdjustDelegate.h"

class QWidget;

// The adjustment view of the DORV sensor: the Gyrenta view with its picture.
class CJXDORVAdjustDelegate : public CJXGyrentaAdjustDelegate {
public:
    explicit CJXDORVAdjustDelegate(QWidget* widget);
    ~CJXDORVAdjustDelegate() override;
};
