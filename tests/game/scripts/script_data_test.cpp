// The script reader on hand-written bytes, so that it and the packer's writer cannot agree on a
// mistake, and the commands it keeps whatever their stored argument counts say.
#include "game/scripts/script_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/io/memory_input_stream.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

ScriptFault read(const Bytes& bytes, ScriptSet& out) {
    MemoryInputStream stream;
    stream.attach(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return readScripts(stream, out);
}

// Two scripts. The first: id 0x0102, chain key 3, autostart, flag 5, follow-ons {7, -2}, and
// three commands: OP_CAMERA_TO (0, 0x0140, 1) with one argument too many, OP_MOVE_OBJECT with
// two of its four, and OP_SET_VAR_A with a count of -1. The second: id 9, autostart, opcode 300.
const Bytes kTwoScripts = {
    0x02,                                                              // script count
    0x02, 0x01, 0x03, 0x00, 0x01, 0x05,                                // id, chain key, autostart, flag
    0x02, 0x07, 0x00, 0xFE, 0xFF,                                      // follow-ons
    0x03,                                                              // command count
    0x02, 0x00, 0x04, 0x00, 0x00, 0x40, 0x01, 0x01, 0x00, 0x2A, 0x00,  // OP_CAMERA_TO + 1 extra
    0x09, 0x00, 0x02, 0x0A, 0x00, 0x0B, 0x00,                          // OP_MOVE_OBJECT, 2 of 4
    0x23, 0x00, 0xFF,                                                  // OP_SET_VAR_A, count -1
    0x09, 0x00, 0x00, 0x00, 0x01, 0x00,                                // the second: id 9, autostart
    0x00,                                                              // no follow-ons
    0x01, 0x2C, 0x01, 0x01, 0x05, 0x00,                                // opcode 300 with one argument
};

TEST(ScriptDataTest, EachCommandKeepsExactlyItsOpcodesArgumentsWhateverItsStoredCount) {
    ScriptSet set;
    ASSERT_EQ(read(kTwoScripts, set), ScriptFault::None);
    ASSERT_EQ(set.scripts.size(), 2U);
    const Script& first = set.scripts[0];
    EXPECT_EQ(first.id, 0x0102);
    EXPECT_EQ(first.chainKey, 3);
    EXPECT_TRUE(first.autostart);
    EXPECT_EQ(first.flag, 5);
    EXPECT_EQ(first.followOns, (std::vector<std::int16_t>{7, -2}));
    ASSERT_EQ(first.commands.size(), 3U);

    // Extra arguments are read past and dropped.
    const ScriptCommand& camera = first.commands[0];
    EXPECT_EQ(camera.opcode, OP_CAMERA_TO);
    EXPECT_FALSE(camera.incomplete);
    EXPECT_EQ(camera.args, (std::array<std::int16_t, SCRIPT_MAX_ARGS>{0, 0x140, 1, 0, 0, 0}));
    // A short command is kept, marked to do nothing; a negative count stores no arguments.
    EXPECT_EQ(first.commands[1].opcode, OP_MOVE_OBJECT);
    EXPECT_TRUE(first.commands[1].incomplete);
    EXPECT_EQ(first.commands[2].opcode, OP_SET_VAR_A);
    EXPECT_TRUE(first.commands[2].incomplete);

    // An opcode outside the table is kept as the one that blocks its script; the last autostart
    // script gives the autostart id.
    ASSERT_EQ(set.scripts[1].commands.size(), 1U);
    EXPECT_EQ(set.scripts[1].commands[0].opcode, OP_HALT);
    EXPECT_FALSE(set.scripts[1].commands[0].incomplete);
    EXPECT_EQ(set.autostartId, std::optional<std::int16_t>{9});
}

TEST(ScriptDataTest, BytesThatEndInsideAScriptLeaveNothing) {
    ScriptSet set;
    for (std::size_t length = 0; length < kTwoScripts.size(); ++length) {
        const Bytes cut(kTwoScripts.begin(), kTwoScripts.begin() + static_cast<std::ptrdiff_t>(length));
        ASSERT_EQ(read(cut, set), ScriptFault::Short) << length;
        EXPECT_TRUE(set.scripts.empty());
        EXPECT_FALSE(set.autostartId.has_value());
    }
    // Negative counts of scripts, follow-ons and commands read as none.
    ASSERT_EQ(read({0x80}, set), ScriptFault::None);
    EXPECT_TRUE(set.scripts.empty());
    ASSERT_EQ(read({0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xF0}, set), ScriptFault::None);
    ASSERT_EQ(set.scripts.size(), 1U);
    EXPECT_TRUE(set.scripts[0].followOns.empty());
    EXPECT_TRUE(set.scripts[0].commands.empty());
}

}  // namespace
