#include "kzlibrary/report/kzdebugmessage.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "kzlibrary/report/kzreport_testing.h"

namespace {

using kzreport_testing::CAPTURED_OUTPUT;
using kzreport_testing::SetWordList;

constexpr string_crc kIncludeOnly = KZStringCrcConst("KZDEBUGMESSAGE_INCLUDE_ONLY");
constexpr string_crc kExcludeOnly = KZStringCrcConst("KZDEBUGMESSAGE_EXCLUDE_ONLY");
constexpr string_crc kAudio = KZStringCrcConst("AUDIO");
constexpr string_crc kEarly = KZStringCrcConst("EARLY");

// Which of a few channels print one message each.
std::vector<std::string> Printed(CAPTURED_OUTPUT& output) {
    output.lines.clear();
    KZReport_Printf(KZREPORT_CHANNEL_DEBUG, u"debug\n");
    KZReport_Printf(kAudio, u"audio\n");
    KZReport_Printf(kEarly, u"early\n");
    KZReport_Printf(0, u"zero\n");
    return output.lines;
}

using Lines = std::vector<std::string>;

TEST(KzDebugMessage, NothingIsWrittenBeforeTheFeatureCodesAreApplied) {
    CAPTURED_OUTPUT output;
    EXPECT_EQ(Printed(output), Lines{});
    EXPECT_NE(KZReport_IsChannelBlocked(kAudio), 0);
}

TEST(KzDebugMessage, FeatureCodeListsSteerTheFilter) {
    struct Case {
        const char* what;
        std::initializer_list<string_crc> include;
        std::initializer_list<string_crc> exclude;
        Lines printed;
    };
    const Case cases[] = {
        {"defaults: all but 0", {KZREPORT_CHANNEL_ALL}, {0}, {"debug\n", "audio\n", "early\n"}},
        {"include only DEBUG, plus the earlier enable", {KZREPORT_CHANNEL_DEBUG}, {0}, {"debug\n", "early\n"}},
        {"exclude everything: only the enabled list", {KZREPORT_CHANNEL_ALL}, {KZREPORT_CHANNEL_ALL}, {"early\n"}},
        {"exclude one channel", {KZREPORT_CHANNEL_ALL}, {kAudio}, {"debug\n", "early\n", "zero\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CAPTURED_OUTPUT output;
        KZReport_SetChannelEnabled(kEarly, 1);
        SetWordList(kIncludeOnly, c.include);
        SetWordList(kExcludeOnly, c.exclude);
        KZReport_ApplyChannelFeatureCodes();
        EXPECT_EQ(Printed(output), c.printed);
    }
}

TEST(KzDebugMessage, EnablingAndDisablingMoveAChannelBetweenTheLists) {
    CAPTURED_OUTPUT output;
    KZReport_SetChannelEnabled(KZREPORT_CHANNEL_ALL, 1);
    KZReport_SetChannelEnabled(kAudio, 0);
    EXPECT_FALSE(KZReport_IsChannelShown(kAudio));
    KZReport_SetChannelEnabled(kAudio, 1);
    EXPECT_TRUE(KZReport_IsChannelShown(kAudio));
    KZReport_SetChannelEnabled(KZREPORT_CHANNEL_ALL, 0);
    EXPECT_TRUE(KZReport_IsChannelShown(kAudio));
    EXPECT_FALSE(KZReport_IsChannelShown(kEarly));
    EXPECT_EQ(KZReport_IsChannelBlocked(kAudio), 0);
}

TEST(KzDebugMessage, AThirtyThirdEnabledChannelIsDropped) {
    CAPTURED_OUTPUT output;
    for (string_crc word = 1; word <= 33; ++word) KZReport_SetChannelEnabled(word * 1000, 1);
    EXPECT_TRUE(KZReport_IsChannelShown(32 * 1000));
    EXPECT_FALSE(KZReport_IsChannelShown(33 * 1000));
    for (string_crc word = 1; word <= 33; ++word) KZReport_SetChannelEnabled(word * 7, 0);
    KZReport_SetChannelEnabled(KZREPORT_CHANNEL_ALL, 1);
    EXPECT_FALSE(KZReport_IsChannelShown(32 * 7));
    EXPECT_TRUE(KZReport_IsChannelShown(33 * 7));
}

TEST(KzDebugMessage, MessagesLeaveLineByLine) {
    CAPTURED_OUTPUT output;
    KZReport_SetChannelEnabled(kAudio, 1);
    KZReport_Printf(kAudio, u"no line end");
    EXPECT_EQ(output.lines, Lines{"no line end\n"});
    output.lines.clear();
    KZReport_Printf(kAudio, u"one\ntwo {0}\nthree\n", 2);
    EXPECT_EQ(output.lines, (Lines{"one\n", "two 2\n", "three\n"}));
    output.lines.clear();
    KZReport_Printf(kAudio, u"carriage\r");
    EXPECT_EQ(output.lines, Lines{"carriage\r"});
}

TEST(KzDebugMessage, ADumpLongerThanTheWindowIsWrittenCompletely) {
    CAPTURED_OUTPUT output;
    KZReport_SetChannelEnabled(kAudio, 1);
    std::string dump;
    {
        KZDEBUGMESSAGE_PIPE pipe(kAudio);
        for (int line = 0; line < 60; ++line) {
            const std::string text = "line " + std::to_string(line) + " " + std::string(80, 'x') + "\n";
            dump += text;
            pipe.AppendNarrowString(text.c_str());
        }
        EXPECT_FALSE(pipe.HasOverflowed());
        // Lines left as the window filled; the destructor flushes the rest.
    }
    EXPECT_EQ(output.lines.size(), 60u);
    EXPECT_EQ(output.All(), dump);

    // A single line longer than the window is cut, each piece ended.
    output.lines.clear();
    const std::string long_line(1500, 'y');
    {
        KZDEBUGMESSAGE_PIPE pipe(kAudio);
        pipe.AppendNarrowString(long_line.c_str());
    }
    ASSERT_EQ(output.lines.size(), 2u);
    EXPECT_EQ(output.lines[0], std::string(KZDEBUGMESSAGE_PIPE::WindowCapacity - 1, 'y') + "\n");
    EXPECT_EQ(output.All(), std::string(1023, 'y') + "\n" + std::string(1500 - 1023, 'y') + "\n");
}

TEST(KzDebugMessage, APipeOnAHiddenChannelKeepsItsText) {
    CAPTURED_OUTPUT output;
    KZDEBUGMESSAGE_PIPE pipe(kAudio);
    EXPECT_NE(pipe.IsKindOf(KZSTRINGBUFFER::ClassId), nullptr);
    pipe.AppendNarrowString("held\n");
    pipe.Flush();
    EXPECT_EQ(output.lines, Lines{});
    EXPECT_EQ(pipe.GetLength(), 5);
    KZReport_SetChannelEnabled(kAudio, 1);
    pipe.Flush();
    EXPECT_EQ(output.lines, Lines{"held\n"});
    EXPECT_EQ(pipe.GetLength(), 0);
}

TEST(KzDebugMessage, WritersOnOtherThreadsSeeAWholeFilterWhileItChanges) {
    CAPTURED_OUTPUT output;
    KZReport_SetChannelEnabled(kAudio, 1);
    std::thread writer([] {
        for (int i = 0; i < 2000; ++i) KZReport_Printf(kAudio, u"{0}\n", i);
    });
    // Words around the writer's channel move in and out of the lists meanwhile.
    for (int round = 0; round < 2000; ++round) {
        KZReport_SetChannelEnabled(kAudio - 1 - round % 40, round % 2);
        KZReport_SetChannelEnabled(kAudio + 1 + round % 40, round % 3 == 0);
    }
    writer.join();
    ASSERT_EQ(output.lines.size(), 2000u);
    EXPECT_EQ(output.lines.back(), "1999\n");
}

}  // namespace
