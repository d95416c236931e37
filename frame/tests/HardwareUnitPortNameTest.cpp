/*
 * Checks that CJXHardwareUnit::GetPortName turns port numbers into the translated texts 938 to
 * 941, with English texts installed for those numbers.
 */
#include "hardware/CJXHardwareUnit.h"
#include "tests/support/EnglishTexts.h"
#include "translate/CITranslator.h"

#include <gtest/gtest.h>

TEST(CJXHardwareUnit, PortNamesAreTranslatedTexts)
{
    k4test::UseEnglishTexts({ { 938, "Cable" }, { 939, "Radio" }, { 940, "None" }, { 941, "Other" } });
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
    // The cases put 1 under Cable, 0 under None, and 256, 263 and 271 under Radio. The values 2,
    // 6, 272, 1007 and -1 all fall to Other.
    for (const Case& c : cases)
        EXPECT_EQ(CJXHardwareUnit::GetPortName(static_cast<CJXPort::EPort>(c.port)), QString(c.name))
            << c.port;
    // No later test looks texts up in this test's removed sysroot.
    delete CITranslator::s_pInstancePrivate;
    CITranslator::s_pInstancePrivate = nullptr;
}
