// The script writer lays out an area's event scripts field by field, and the script source reads
// them from text: opcodes and arguments by name, the settings of each script, the texts shown,
// and what the world could not run as written refused with the line it is on.
#include "pack/writers/script_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scripts/opcodes.h"
#include "pack/writers/script_writer.h"

namespace {

using pack::Bytes;
using pack::ScriptCommandRecord;
using pack::ScriptRecord;

// The fields follow one another without padding. Each count, the autostart mark and the flag take
// one byte; ids, keys, opcodes and arguments take two, low byte first.
TEST(ScriptWriterTest, LaysOutEachScriptWithItsKeysAndCommands) {
    // The last member of a command overrides its stored argument count. Left at nullopt, the count
    // comes from the arguments, so OP_WAIT with {500} is stored with 1 and OP_END_IF_TRUE with 0.
    const std::vector<ScriptRecord> scripts = {
        {-2, 0x0102, true, -1, {7, -1}, {{OP_WAIT, {500}, std::nullopt}, {OP_END_IF_TRUE, {}, std::nullopt}}},
        // A count that disagrees with the arguments written, as fixtures need it.
        {3, 4, false, 0, {}, {{OP_CAMERA_TO, {9}, std::int8_t{-1}}}},
    };
    // 500 is 0x01F4 and so is stored as F4 01. The first script takes 6 bytes of settings, 5 of
    // follow-on keys and 9 of commands, the second 13, which with the leading count makes 34.
    const Bytes expected = {
        2,                                            // scripts
        0xFE, 0xFF, 0x02, 0x01, 1,    0xFF,           // id -2, chain key, autostart, flag -1
        2,    7,    0,    0xFF, 0xFF,                 // follow-on keys 7 and -1
        2,    16,   0,    1,    0xF4, 0x01, 7, 0, 0,  // OP_WAIT 500; OP_END_IF_TRUE
        3,    0,    4,    0,    0,    0,    0, 1, 2,
        0,    0xFF, 9,    0,  // no follow-ons; OP_CAMERA_TO, count -1, then 9
    };
    EXPECT_EQ(pack::scriptsResource(scripts), expected);

    // The command count is one byte, and 128 is the first number past a signed byte's 127. The
    // refusal names the script and puts its reason into the string passed in.
    std::string why;
    ScriptRecord tooLong;
    tooLong.commands.resize(128);
    EXPECT_FALSE(pack::scriptsResource({tooLong}, &why));
    EXPECT_NE(why.find("script 0: more commands"), std::string::npos) << why;
    // The number of scripts is held to the same limit. The reason string may be left out when only
    // the refusal matters.
    EXPECT_FALSE(pack::scriptsResource(std::vector<ScriptRecord>(128)));
}

TEST(ScriptSourceTest, ReadsScriptsCommandsAndTheTextsTheyShow) {
    // Names resolve through one another: elder stands for well and well for 30, so "script elder"
    // gets id 30 and "then 6 well" gives the keys 6 and 30.
    const std::string text = R"(# two scripts
define well 30
define elder well          # a name may stand for another's value

script 0
  autostart
  OP_CHANGE_AREA 0 3 232 320 -1 0x10
script elder
  chain 5
  then 6 well
  flag -3
  dialogue 2               # text 0x102
  set_facing player left
  message_box 0x10 0 1
)";
    std::string why;
    const std::optional<pack::ScriptSource> source = pack::parseScriptSource(text, &why);
    ASSERT_TRUE(source) << why;
    ASSERT_EQ(source->scripts.size(), 2u);
    const ScriptRecord& first = source->scripts[0];
    EXPECT_EQ(first.id, 0);
    EXPECT_TRUE(first.autostart);
    EXPECT_EQ(first.chainKey, 0);
    // The hexadecimal 0x10 arrives as 16. The empty last member shows that the parser sets no
    // count of its own and leaves it to the arguments.
    EXPECT_EQ(first.commands,
              (std::vector<ScriptCommandRecord>{{OP_CHANGE_AREA, {0, 3, 232, 320, -1, 16}, {}}}));
    const ScriptRecord& second = source->scripts[1];
    EXPECT_EQ(second.id, 30);
    EXPECT_FALSE(second.autostart);
    EXPECT_EQ(second.chainKey, 5);
    EXPECT_EQ(second.flag, -3);
    EXPECT_EQ(second.followOns, (std::vector<std::int16_t>{6, 30}));
    // The lower-case names without their OP_ prefix find the same opcodes, and player and left
    // become numbers. The command keeps the text argument as written, here 2 and 16.
    EXPECT_EQ(second.commands,
              (std::vector<ScriptCommandRecord>{{OP_DIALOGUE, {2}, {}},
                                                {OP_SET_FACING, {pack::SCRIPT_PLAYER_ID, 2}, {}},
                                                {OP_MESSAGE_BOX, {16, 0, 1}, {}}}));
    ASSERT_EQ(source->texts.size(), 2u);
    EXPECT_EQ(source->texts[0].number, 0x102);
    EXPECT_EQ(source->texts[0].line, 12u);
    EXPECT_EQ(source->texts[1].number, 0x110);
    EXPECT_EQ(source->texts[1].line, 14u);
}

TEST(ScriptSourceTest, RefusesWhatTheWorldCouldNotRunNamingTheLine) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // Limits are tested just past their ends where possible: tile set 4 after 3, area 11 after 10.
    // Text 0x7F00 plus 0x100 is 0x8000, one more than a signed 16-bit number holds, and 40000 is
    // too large for an argument.
    const Case cases[] = {
        {"script 1\n  wait 10 20\n", "line 2: OP_WAIT takes 1 argument(s), not 2"},
        {"script 1\n  OP_CAMERA_TO 1 2\n", "line 2: OP_CAMERA_TO takes 3 argument(s), not 2"},
        {"script 1\n\n  jump 4\n", "line 3: no opcode or setting is named 'jump'"},
        {"script 1\n  Wait 4\n", "line 2: no opcode or setting is named 'Wait'"},
        {"script 1\n  change_area 4 0 0 0 0 0\n", "line 2: tile set 4 is not one of 0 to 3"},
        {"script 1\n  change_area -1 0 0 0 0 0\n", "line 2: tile set -1"},
        {"script 1\n  change_area 0 11 0 0 0 0\n", "line 2: area 11 is not one of 0 to 10"},
        {"script 1\n  dialogue 0x7F00\n", "line 2: text 32512 is past the text numbers"},
        {"script 1\n  wait 40000\n", "line 2: '40000' is no name and no number"},
        {"script 1\n  wait later\n", "line 2: 'later' is no name"},
        {"wait 10\n", "line 1: 'wait' comes before the first script"},
        {"script 1\n  chain 2\n  chain 3\n", "line 3: the script's chain key is given twice"},
        {"script 1\n  then\n", "line 2: 'then' takes one or more chain keys"},
        {"script 1\n  flag 200\n", "line 2: 'flag' is a number from -128 to 127"},
        {"define up 4\n", "line 1: 'up' is named already"},
        {"define 12 4\n", "line 1: '12' is a number"},
        {"script\n", "line 1: 'script' takes its id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string why;
        EXPECT_FALSE(pack::parseScriptSource(c.text, &why));
        // The reason is searched for as a part of the message, so a row may give only its
        // beginning, as the one for tile set -1 does.
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
    std::string many;
    for (int k = 0; k <= 127; ++k) many += "script " + std::to_string(k) + "\n";
    std::string why;
    EXPECT_FALSE(pack::parseScriptSource(many, &why));
    EXPECT_NE(why.find("line 128: an area holds at most 127 scripts"), std::string::npos) << why;
}

}  // namespace
