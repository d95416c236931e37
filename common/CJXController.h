#pragma once

// Start, stop and freeze of a controller that drives a screen.
class CJXController {
public:
    CJXController();
    virtual ~CJXController();

    virtual bool ControllerStart() = 0;
    virtual bool ControllerStop() = 0;
    virtual bool ControllerCanStop() = 0;
    virtual bool ControllerFreeze() = 0;
    virtual bool ControllerDefreeze() = 0;
    virtual bool IsFrozen() const;
    virtual void SetFrozen(bool frozen);

    void Init();

private:
    bool m_bFrozen;
};
