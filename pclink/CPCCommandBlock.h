#pragma once

#include <QString>

class CPCByteBuffer;

// Small instructions from the PC inside a set telegram: delete, rename and
// create files and folders of the data directory, and adjust the block
// servers. Paths outside the data directory are refused.
class CPCCommandBlock {
public:
    static const int DELETE_FILE = 0x40;
    static const int REMOVE_DIRECTORY = 0x41;
    static const int MAKE_DIRECTORY = 0x42;
    static const int RENAME = 0x43;
    static const int RENAME_TOO = 0x44;
    static const int SET_MAX_TELEGRAM_LENGTH = 0x45;
    static const int REREAD_CONFIGURATION = 0x46;

    // Executes the command of a block's payload. Failures are silent; false
    // only when a path the command names was refused.
    static bool ExecuteCommandFromBlock(CPCByteBuffer* payload, CPCByteBuffer* answer);
    // Source and destination of a rename argument; both untouched and false
    // when it does not split.
    static bool GetFilesForArgument(QString& argument, QString& source, QString& destination);
    // Removes the folder's direct content and then the folder.
    static void RemoveDir(QString& path);

private:
    static bool DeleteFile(const QString& argument);
    static bool Rename(QString& argument);
};
