/*
 * Stores the directory a block source is pointed at, for its subclasses to use.
 */
#include "pclink/CPCBaseFileManger.h"

CPCBaseFileManger::CPCBaseFileManger() = default;

CPCBaseFileManger::~CPCBaseFileManger() = default;

void CPCBaseFileManger::SetSourceDirectory(const QString& directory)
{
    m_strSourceDirectory = directory;
}
