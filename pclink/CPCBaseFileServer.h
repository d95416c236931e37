#pragma once

#include <QByteArray>

// The legacy file server of the PC link: its directories and the working
// directory that the PC's names are read against.
class CPCBaseFileServer {
public:
    // The pause in seconds after which a listing or a file read starts over.
    static constexpr int MAX_FILE_TRANSFER_TIMOUT = 10;

    // directory null: the user files directory.
    explicit CPCBaseFileServer(const char* directory);
    virtual ~CPCBaseFileServer();

    CPCBaseFileServer(const CPCBaseFileServer&) = delete;
    CPCBaseFileServer& operator=(const CPCBaseFileServer&) = delete;

    virtual const char* GetDiscLabel() const;
    virtual const char* GetDataDirectory() const;
    virtual const char* GetUserFilesDirectory() const;
    virtual const char* GetTemplatesDirectory() const;
    virtual const char* GetTolerancesDirectory() const;

    // Resolved: symbolic links and dots removed where the path exists.
    void SetWorkingDirectory(const char* directory);
    const QByteArray& GetWorkingDirectory() const { return m_WorkingDirectory; }

private:
    static QByteArray Resolve(const char* directory);

    QByteArray m_WorkingDirectory;
};
