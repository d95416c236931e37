#pragma once

#include <QObject>
#include <QThread>

// A thread of the firmware upgrade with no work of its own: run() returns at
// once. The upgrade controller runs the download in its own thread, and
// nothing starts this one.
class CMSSensorUpgradeMDRemove : public QThread {
public:
    explicit CMSSensorUpgradeMDRemove(QObject* parent = nullptr);
    ~CMSSensorUpgradeMDRemove() override;

protected:
    void run() override;
};
