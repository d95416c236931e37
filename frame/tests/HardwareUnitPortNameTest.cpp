#include "frame/hardware/CJXHardwareUnit.h"
#include "tests/support/TestSupport.h"
#include "translate/CILanguage.h"
#include "translate/CITranslator.h"

#include <gtest/gtest.h>

namespace {

void PortNameDropTranslator()
{
    delete CITranslator::s_pInstancePrivate;
    CITranslator::s_pInstancePrivate = nullptr;
}

} // namespace

TEST(CJXHardwareUnit, PortNamesAreTranslatedTexts)
{
    const QString oldRoot = CITranslator::GetRootDataDirectory();
    const QString root = k4test::Sysroot() + "/data";
    ASSERT_TRUE(k4test::WriteFile(root + "/english/" + CILanguage::FileName("english"),
        k4test::Utf16Le(
            "h\nh\nh\nh\n938\n-\nCable\n#\n939\n-\nRadio\n#\n940\n-\nNone\n#\n941\n-\nOther\n#\n")));
    PortNameDropTranslator();
    CITranslator::SetRootDataDirectory(root);

    struct Case {
        int port;
        const char* name;
    } cases[] = {
        { 1, "Cable" },
        { 256, "Radio" },
        { 263, "Radio" },
        { 271, "Radio" },
        { 0, "None" },
        { 2, "Other" },
        { 6, "Other" },
        { 272, "Other" },
        { 1007, "Other" },
        { -1, "Other" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CJXHardwareUnit::GetPortName(static_cast<CJXPort::EPort>(c.port)), QString(c.name))
            << c.port;

    PortNameDropTranslator();
    CITranslator::SetRootDataDirectory(oldRoot);
}
