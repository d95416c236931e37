#include "pclink/CPCCommunicationManager.h"

CPCCommunicationManager::CPCCommunicationManager() = default;

CPCCommunicationManager::~CPCCommunicationManager()
{
    Stop();
}

void CPCCommunicationManager::Stop()
{
    // No connection is running until a PC port has been opened.
}
