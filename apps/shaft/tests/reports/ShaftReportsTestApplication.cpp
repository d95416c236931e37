// The report tests run with the shaft program's own application object.

#include "apps/shaft/shell/CSHApplication.h"
#include "tests/support/TestSupport.h"

namespace {

QApplication* ShaftReportsMakeApplication(int& argc, char** argv)
{
    return new CSHApplication(argc, argv);
}

const k4test::ApplicationFactory s_shaftReportsApplicationFactory(&ShaftReportsMakeApplication);

} // namespace
