#pragma once

#include "common/CJXSingleton.h"

#include <QString>

// The block server of the newer PC software, one per process. Its data
// directory is the root of every path the block transfer offers.
class CPCNewPcCommunicationServer : public CJXSingleton<CPCNewPcCommunicationServer> {
public:
    CPCNewPcCommunicationServer();
    ~CPCNewPcCommunicationServer() override;

    // The directory named by DBDIR, read once it is set and kept for the
    // process; empty while the variable is not set.
    static QString GetDBDIRDirectoryPath();

    // The cached value; cleared, the next call reads the variable again.
    static QString s_strDBDir;
};
