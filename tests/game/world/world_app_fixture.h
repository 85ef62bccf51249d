// A game world made as the game page makes one, in GameApp itself over the archive the test puts
// beside it (the packed tessak.big unless beforeStart puts another), with the sprite bank read.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "game/sprites/sprite_bank.h"
#include "game/world/game_world.h"
#include "ui/ui_fixture.h"

namespace world_test {

class WorldAppTest : public ui_test::UiAppTest {
protected:
    void SetUp() override {
        UiAppTest::SetUp();
        // As the program's start does.
        getSpriteBank()->init();
        m_world = std::make_unique<GameWorld>();
    }

    void TearDown() override {
        m_world.reset();
        getSpriteBank()->unloadAll();
        UiAppTest::TearDown();
    }

    std::unique_ptr<GameWorld> m_world;
};

}  // namespace world_test
