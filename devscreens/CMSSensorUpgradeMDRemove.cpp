#include "devscreens/CMSSensorUpgradeMDRemove.h"

CMSSensorUpgradeMDRemove::CMSSensorUpgradeMDRemove(QObject* parent)
    : QThread(parent)
{
}

CMSSensorUpgradeMDRemove::~CMSSensorUpgradeMDRemove()
{
    // A started thread is never left running behind its object.
    wait();
}

void CMSSensorUpgradeMDRemove::run() { }
