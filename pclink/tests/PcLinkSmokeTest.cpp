/*
 * Checks that the checksum class builds and gives 0xFEE8 for the check text.
 */
#include "pclink/CPCCheckSum.h"

#include <gtest/gtest.h>

TEST(PcLinkBuild, CheckSumOfTheCheckText)
{
    const unsigned char text[] = "123456789";
    EXPECT_EQ(CPCCheckSum::GetInstance(CPCCheckSum::CRC_TYPE_2)->Generate(text, 9), 0xFEE8);
}
