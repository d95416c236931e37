// The concordance tool k4texts-uses on a small tree of its own: which window
// shows a text, with window names resolved in the program the source
// belongs to.

#include "tests/support/TestSupport.h"
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QString>

#include <string>

namespace {

// The tree: each program's window manager and factory, the levelling
// programs' shared manager, the device screens' manager (every program's),
// and one text used in a window of each.
const QList<QPair<const char*, const char*>> kUsesTree = {
    { "translate/texts/english.tsv",
        "number\tplaceholders\ttext\n1001\t\tShaft table\n1002\t\tFlat table\n1003\t\tLine table\n"
        "1004\t\tSpot\n" },
    { "apps/shaft/shell/CSHWindowManager.h",
        "#include \"devscreens/CMSWindowManager.h\"\n"
        "class CSHWindowManager : public CMSWindowManager {\npublic:\n"
        "    enum : int {\n        WINDOW_RESULTS_TABLE = 2,\n    };\n};\n" },
    { "apps/shaft/shell/CSHWindowManager.cpp",
        "#include \"apps/shaft/shell/CSHWindowManager.h\"\n"
        "CJXWindow* CSHWindowManager::CreateWindow(int id)\n{\n    switch (id) {\n"
        "    case WINDOW_RESULTS_TABLE:\n        return new CSHResultsTable(nullptr);\n    }\n"
        "    return CMSWindowManager::CreateWindow(id);\n}\n" },
    { "apps/shaft/results/CSHResultsTable.cpp",
        "void CSHResultsTable::Retranslate()\n{\n    SetTitle(Str(1001));\n}\n" },
    { "apps/level/app/CLVWindowManager.h",
        "class CLVWindowManager : public CMSWindowManager {\npublic:\n"
        "    enum : int {\n        WINDOW_RESULTS_TABLE = 3,\n    };\n};\n" },
    { "apps/flat/app/CFLWindowManager.h",
        "#include \"apps/level/app/CLVWindowManager.h\"\n"
        "class CFLWindowManager : public CLVWindowManager {\npublic:\n"
        "    enum : int {\n        WINDOW_XY_VIEW = 6,\n    };\n};\n" },
    { "apps/flat/app/CFLWindowManager.cpp",
        "#include \"apps/flat/app/CFLWindowManager.h\"\n"
        "CJXWindow* CFLWindowManager::CreateWindow(int id)\n{\n    switch (id) {\n"
        "    case WINDOW_RESULTS_TABLE:\n        return new CFLResultsTable(nullptr);\n"
        "    case WINDOW_XY_VIEW:\n        return new CMSXYView(nullptr);\n    }\n    return nullptr;\n}\n" },
    { "apps/flat/app/CFLResultsTable.cpp",
        "void CFLResultsTable::Retranslate()\n{\n    SetTitle(Str(1002));\n}\n" },
    { "apps/straight/app/CSTWindowManager.h",
        "#include \"apps/level/app/CLVWindowManager.h\"\n"
        "class CSTWindowManager : public CLVWindowManager {\npublic:\n"
        "    enum : int {\n        WINDOW_XY_VIEW = 8,\n    };\n};\n" },
    { "apps/straight/app/CSTWindowManager.cpp",
        "#include \"apps/straight/app/CSTWindowManager.h\"\n"
        "CJXWindow* CSTWindowManager::CreateWindow(int id)\n{\n    switch (id) {\n"
        "    case WINDOW_RESULTS_TABLE:\n        return new CSTResultsTable(nullptr);\n"
        "    case WINDOW_XY_VIEW:\n        return new CMSXYView(nullptr);\n    }\n    return nullptr;\n}\n" },
    { "apps/straight/app/CSTResultsTable.cpp",
        "void CSTResultsTable::Retranslate()\n{\n    SetTitle(Str(1003));\n}\n" },
    { "devscreens/CMSWindowManager.h",
        "class CMSWindowManager : public CJXWindowManager {\npublic:\n"
        "    enum : int {\n        WINDOW_XY_VIEW = 40000,\n    };\n};\n" },
    { "devscreens/CMSWindowManager.cpp",
        "#include \"devscreens/CMSWindowManager.h\"\n"
        "CJXWindow* CMSWindowManager::CreateWindow(int id)\n{\n    switch (id) {\n"
        "    case WINDOW_XY_VIEW:\n        return new CMSXYView(nullptr);\n    }\n    return nullptr;\n}\n" },
    { "devscreens/CMSXYView.cpp", "void CMSXYView::Retranslate()\n{\n    SetTitle(Str(1004));\n}\n" },
};

struct UsesRow {
    int number;
    // What the concordance says of the text's one use: form; class, windows.
    const char* shown;
};

class TextsUsesTool : public testing::TestWithParam<UsesRow> { };

} // namespace

TEST_P(TextsUsesTool, NamesTheWindowOfEachUseInItsProgram)
{
    const UsesRow row = GetParam();
    const QString tree = k4test::Sysroot() + "/tree";
    for (const auto& file : kUsesTree) {
        const QString path = tree + "/" + file.first;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        ASSERT_TRUE(k4test::WriteFile(path, file.second)) << file.first;
    }
    // The tool reads the tree it lies in.
    const QString tool = tree + "/tools/texts/k4texts-uses";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(tool).path()));
    QFile::remove(tool);
    ASSERT_TRUE(QFile::copy(QString(K4_SOURCE_DIR) + "/tools/texts/k4texts-uses", tool));
    ASSERT_TRUE(QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    const k4test::ToolRun run = k4test::RunTool(
        QFile::encodeName(tool).constData(), { "--number", QByteArray::number(row.number) });
    ASSERT_TRUE(run.exited);
    ASSERT_EQ(run.status, 0) << run.err.constData();
    const QList<QByteArray> lines = run.out.split('\n');
    ASSERT_GE(lines.size(), 2) << run.out.constData();
    EXPECT_TRUE(lines[0].startsWith(QByteArray::number(row.number) + "\t")) << run.out.constData();
    EXPECT_TRUE(lines[1].endsWith(QByteArray("(Str; ") + row.shown + ")")) << run.out.constData();
}

// One window name, WINDOW_RESULTS_TABLE, with an id of the shaft program's
// own and another of the levelling programs' shared manager; a view that
// the device screens and two programs each show under an id of their own.
INSTANTIATE_TEST_SUITE_P(Rows, TextsUsesTool,
    testing::Values(UsesRow { 1001, "CSHResultsTable, window WINDOW_RESULTS_TABLE = 2" },
        UsesRow { 1002, "CFLResultsTable, window WINDOW_RESULTS_TABLE = 3" },
        UsesRow { 1003, "CSTResultsTable, window WINDOW_RESULTS_TABLE = 3" },
        UsesRow { 1004,
            "CMSXYView, window WINDOW_XY_VIEW = 40000, WINDOW_XY_VIEW = 6 (flat), WINDOW_XY_VIEW = 8 (straight)" }),
    [](const testing::TestParamInfo<UsesRow>& info) { return std::to_string(info.param.number); });
