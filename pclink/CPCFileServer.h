#pragma once

#include "pclink/CPCBaseFileServer.h"

// The file server that the PC link manager runs.
class CPCFileServer : public CPCBaseFileServer {
public:
    explicit CPCFileServer(const char* directory = nullptr);
    ~CPCFileServer() override;
};
