// The village's first dialogue over the village, from the packed archive's own frames, font
// and text, against a checked-in frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "core/resources/resource_id.h"
#include "game/world/area_fixture.h"
#include "graphics/display/graphics_service.h"
#include "ui/widgets/frame_check.h"

namespace {

using namespace area_test;

// The dry well's text, the first the village's scripts show.
constexpr std::int32_t kWellText = static_cast<std::int32_t>(TEXT_ID_BASE + 0x100);

class DialogueFrameTest : public AreaWorldTest {};

TEST_F(DialogueFrameTest, TheWellsDialogueIsDrawnOverTheVillage) {
    changeTo(0, 232, 320);
    ASSERT_EQ(m_world->state(), WORLD_STATE_READY);
    m_world->setState(WORLD_STATE_PLAYING);
    m_world->update(kFrameMs);
    m_world->openDialogue(kWellText);
    ASSERT_GT(m_world->boxes().dialogue.lineCount, 0) << "the text, the font and the frame's text box";
    ASSERT_EQ(m_world->paint(), 1);
    Surface* frame = getGraphicsService()->getCurrentSurface();
    ASSERT_NE(frame, nullptr);
    ui_test::expectFrame(*frame, Rect16{0, 0, 240, 320}, "village_dialogue",
                         std::filesystem::path(__FILE__).parent_path() / "frames");
}

}  // namespace
