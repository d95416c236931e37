#pragma once

#include "frame/popups/CJXListPopup.h"

// The list popup of the averaging choice, in its own skin.
class CJXAveragingListPopup : public CJXListPopup {
    Q_OBJECT
public:
    explicit CJXAveragingListPopup(QWidget* parent);
    ~CJXAveragingListPopup() override;

    bool SetupSkin() override;
};
