/*
 * Serves the 0x16xx block telegrams, with HandleTelegram dispatching by code. A list collects
 * paths from the data, configuration and file-system managers into one file list block. A get
 * collects their blocks into one super block. Only the member file-system manager keeps files for
 * continuation telegrams. A set applies received settings sections, files and commands. The DBDIR
 * path is read from the environment and cached under a lock.
 */
#include "pclink/CPCNewPcCommunicationServer.h"

#include "platform/CJXPlatform.h"
#include "pclink/CPCByteBuffer.h"
#include "pclink/CPCCommandBlock.h"
#include "pclink/CPCConfigurationManager.h"
#include "pclink/CPCDataManager.h"
#include "pclink/CPCDataPath.h"
#include "pclink/CPCFileListBlock.h"
#include "pclink/CPCFileSystemManager.h"
#include "pclink/CPCNewPcCommunicationSplitServer.h"
#include "pclink/CPCRawBlock.h"
#include "pclink/CPCSuperBlock.h"

#include <QByteArray>
#include <QMutex>
#include <QMutexLocker>

QString CPCNewPcCommunicationServer::s_strDBDir;

namespace {
// The connection thread asks while the GUI thread may set the cache up.
QMutex s_dbDirLock;

const int BLOCK_ANSWER_DONE = 1;
const int BLOCK_ANSWER_FAILED = 2;
const int BLOCK_ANSWER_LAST = 0x1600;
const int BLOCK_ANSWER_MORE = 0x1601;
} // namespace

CPCNewPcCommunicationServer::CPCNewPcCommunicationServer()
    : m_pFileSystemManager(new CPCFileSystemManager)
{
}

CPCNewPcCommunicationServer::~CPCNewPcCommunicationServer()
{
    delete m_pFileSystemManager;
}

QString CPCNewPcCommunicationServer::GetDBDIRDirectoryPath()
{
    QMutexLocker lock(&s_dbDirLock);
    // The variable is read only while the cache is empty, so once set, the value stays for the
    // process until s_strDBDir is cleared.
    if (s_strDBDir.isEmpty() && qEnvironmentVariableIsSet("DBDIR"))
        s_strDBDir = QString::fromLocal8Bit(qgetenv("DBDIR"));
    return s_strDBDir;
}

QString CPCNewPcCommunicationServer::ExtractDirectoryFromByteBuffer(CPCByteBuffer* request)
{
    if (!request)
        return QString();
    // An empty request names the root, so the PC can ask for everything without sending a path.
    if (request->IsEmpty())
        return QStringLiteral("/");
    unsigned long offset = 0;
    QString directory;
    if (!CPCBlockText::Read(*request, offset, directory))
        return QString();
    return directory;
}

bool CPCNewPcCommunicationServer::IsOfferedDirectory(const QString& directory)
{
    // A temporary file of an upload in pieces is served under no name.
    if (directory.isEmpty() || CPCDataPath::NamesPartFile(directory))
        return false;
    if (directory == QLatin1String("/"))
        return true;
    // These virtual roots are accepted by their prefix alone, without the data directory check.
    for (const char* root : { "/configuration", "/device", "/companion" }) {
        if (directory.startsWith(QLatin1String(root)))
            return true;
    }
    // A path that already lies inside the data directory is accepted as it stands.
    if (CPCDataPath::IsInside(directory))
        return true;
    // The file sources find these roots below the system root.
    if (directory.startsWith(QLatin1String("/projects")) || directory.startsWith(QLatin1String("/data")))
        return CPCDataPath::IsInside(CJXPlatform::Path(directory));
    return false;
}

int CPCNewPcCommunicationServer::HandleTelegram(int& code, CPCByteBuffer* request, CPCByteBuffer* answer)
{
    // The codes are 0x1610 list, 0x1620 get, 0x1601 continue a get, and 0x1600 or 0x1630 set; any
    // other code comes back unchanged.
    switch (code) {
    case 0x1610:
        return HandleListBlockTelegram(request, answer);
    case 0x1620:
        return HandleGetBlockTelegram(request, answer);
    case 0x1601:
        return HandleContBlockTelegram(request, answer);
    case 0x1600:
    case 0x1630:
        return HandleSetBlockTelegram(request, answer);
    default:
        return code;
    }
}

int CPCNewPcCommunicationServer::HandleListBlockTelegram(CPCByteBuffer* request, CPCByteBuffer* answer)
{
    if (!answer)
        return BLOCK_ANSWER_FAILED;
    const QString directory = ExtractDirectoryFromByteBuffer(request);
    if (!IsOfferedDirectory(directory))
        return BLOCK_ANSWER_FAILED;
    // Each manager is built and dropped in its own scope, and the paths are appended in the order
    // data, configuration, file system.
    QStringList paths;
    {
        CPCDataManager data;
        paths << data.GetFileList(directory);
    }
    {
        CPCConfigurationManager configuration;
        paths << configuration.GetFileList(directory);
    }
    {
        CPCFileSystemManager files;
        paths << files.GetFileList(directory);
    }
    CPCFileListBlock list;
    for (QString& path : paths)
        list.AddSingleElement(path);
    CPCByteBuffer block;
    list.GetFlieListBlock(block);
    CPCSuperBlock super;
    super.AddSingleBlock(&block);
    super.GetSuperBlock(answer);
    // The whole list goes into one answer, so a list always answers 0x1600, the last-answer code.
    return BLOCK_ANSWER_LAST;
}

int CPCNewPcCommunicationServer::HandleGetBlockTelegram(CPCByteBuffer* request, CPCByteBuffer* answer)
{
    if (!answer)
        return BLOCK_ANSWER_FAILED;
    QString directory = ExtractDirectoryFromByteBuffer(request);
    if (!IsOfferedDirectory(directory))
        return BLOCK_ANSWER_FAILED;
    // The configuration and data managers are fresh for each request and give all their blocks at
    // once; only the member file-system manager can leave files over.
    CPCSuperBlock super;
    {
        CPCConfigurationManager configuration;
        configuration.SetSourceDirectory(directory);
        CPCByteBuffer blocks;
        const int n = configuration.GetBlocks(&blocks);
        super.AddBlocks(&blocks, n);
    }
    {
        CPCDataManager data;
        CPCByteBuffer blocks;
        const int n = data.GetBlocks(directory, &blocks);
        super.AddBlocks(&blocks, n);
    }
    CPCByteBuffer blocks;
    // A non-empty directory makes the member manager start anew, dropping whatever files an
    // earlier get had left.
    const int n = m_pFileSystemManager->GetBlocks(directory, &blocks);
    super.AddBlocks(&blocks, n);
    super.GetSuperBlock(answer);
    // 0x1601 asks the PC for a continuation telegram, which HandleContBlockTelegram serves.
    return m_pFileSystemManager->IsSomethingLeft() ? BLOCK_ANSWER_MORE : BLOCK_ANSWER_LAST;
}

int CPCNewPcCommunicationServer::HandleContBlockTelegram(CPCByteBuffer* request, CPCByteBuffer* answer)
{
    Q_UNUSED(request);
    if (!answer)
        return BLOCK_ANSWER_FAILED;
    CPCSuperBlock super;
    CPCByteBuffer blocks;
    // An empty directory makes the manager continue with the files left by the last get; the
    // answer code becomes 0x1600 once nothing is left.
    const int n = m_pFileSystemManager->GetBlocks(QString(), &blocks);
    super.AddBlocks(&blocks, n);
    super.GetSuperBlock(answer);
    return m_pFileSystemManager->IsSomethingLeft() ? BLOCK_ANSWER_MORE : BLOCK_ANSWER_LAST;
}

int CPCNewPcCommunicationServer::HandleSetBlockTelegram(CPCByteBuffer* request, CPCByteBuffer* answer)
{
    bool refused = false;
    const int code
        = ApplySetBlocks(request, answer, &CPCRawBlock::RestoreFileFromBlock, BLOCK_ANSWER_DONE, refused);
    // A file that was not stored must not be reported stored.
    return refused ? BLOCK_ANSWER_FAILED : code;
}

int CPCNewPcCommunicationServer::ApplySetBlocks(CPCByteBuffer* request, CPCByteBuffer* answer,
    bool (*restoreRaw)(CPCByteBuffer*), int rawCode, bool& refused)
{
    refused = false;
    if (!answer || !request)
        return BLOCK_ANSWER_FAILED;
    CPCSuperBlock super;
    super.CreateFromStream(request);
    // If no block of a known type is found, the result stays 2, the failure code; otherwise it is
    // the code of the last known block applied.
    int code = BLOCK_ANSWER_FAILED;
    const int count = super.GetNumberOfBlocks();
    for (int i = 0; i < count; ++i) {
        CPCByteBuffer payload;
        switch (super.GetBlock(i, &payload)) {
        case CPCSuperBlock::TYPE_INI: {
            CPCConfigurationManager configuration;
            // A settings section is applied without a result check and always counts as done.
            configuration.SetBlock(&payload);
            code = BLOCK_ANSWER_DONE;
            break;
        }
        case CPCSuperBlock::TYPE_RAW:
            // A refused file or command only sets refused; the loop still applies the remaining
            // blocks.
            if (!restoreRaw(&payload))
                refused = true;
            code = rawCode;
            break;
        case CPCSuperBlock::TYPE_COMMAND:
            if (!CPCCommandBlock::ExecuteCommandFromBlock(&payload, answer))
                refused = true;
            code = BLOCK_ANSWER_DONE;
            break;
        // Blocks of any other type are skipped and leave the code as it was.
        default:
            break;
        }
    }
    return code;
}

void CPCNewPcCommunicationServer::SetMaxTelegramLength(long length)
{
    // The budget is capped at the split server's largest super block, so a length of twice that
    // cap sets the cap itself.
    if (length > 0)
        m_pFileSystemManager->SetSingleBlockMaxSize(
            int(qMin<long>(length, CPCNewPcCommunicationSplitServer::MAX_SUPER_BLOCK_SIZE)));
}

void CPCNewPcCommunicationServer::RereadRFIDConfiguration()
{
    CPCConfigurationManager configuration;
    configuration.RereadInformation();
}
