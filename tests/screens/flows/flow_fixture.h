// The flows over a GameApp built on FakePlatform (not started, so the app flow stays idle) with a
// device whose language and quit the test controls. A flow under test is entered and updated
// directly; finish() ends its top page as the player would, with a focused entry and a result.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/app_fixture.h"
#include "app/game_app.h"
#include "core/runtime/device.h"
#include "core/runtime/event_codes.h"
#include "screens/prompt/prompt_screen.h"
#include "support/fake_platform.h"
#include "ui/flow.h"
#include "ui/pages/dialog_page.h"

using fake::FileOp;

class FlowDevice final : public Device {
public:
    bool hasSystemLanguage() override { return m_systemLanguage; }
    void quit() override { ++m_quits; }

    bool m_systemLanguage = true;
    int m_quits = 0;
};

inline pack::IndexTable languagesTable(std::size_t count) {
    pack::IndexTable table;
    static const char* const kCodes[] = {"en", "fr", "de"};
    static const char* const kNames[] = {"English", "Francais", "Deutsch"};
    for (std::size_t i = 0; i < count; ++i) table.languages.push_back({0, kCodes[i], kNames[i]});
    return table;
}

class FlowTest : public testing::Test {
protected:
    static constexpr std::int32_t kFrameMs = 60;

    // The archive, with this many languages.
    void startApp(std::size_t languages = 1) {
        putArchive(m_platform, {{PROPERTY_TEST_LOCALISATION, "false"}}, languagesTable(languages));
        ASSERT_TRUE(m_game->init());
        m_initialised = true;
    }
    void TearDown() override {
        if (m_flow) m_flow->leave(0, 0);
        m_flow.reset();
        if (m_initialised) m_game->shutdown();
    }

    template <typename F>
    F& enterFlow() {
        auto flow = std::make_unique<F>();
        F& raw = *flow;
        m_flow = std::move(flow);
        m_flow->enter(0, 0);
        m_flow->update(kFrameMs);
        return raw;
    }

    PromptScreen* prompt() const { return dynamic_cast<PromptScreen*>(m_flow->topPage()); }

    // Ends the top page with the result (the focus first, on a prompt), lets the flow answer and
    // applies its transition.
    void finish(std::int32_t result, std::int32_t focused = 0) {
        ASSERT_NE(m_flow->topPage(), nullptr);
        if (PromptScreen* page = prompt()) page->setFocusedEntry(focused);
        m_flow->topPage()->setResult(result);
        m_flow->onPageFinished(m_flow->topId(), m_flow->topPage());
        m_flow->update(kFrameMs);
    }
    // Focuses the entry with the text id on the prompt on top and selects it.
    void choose(std::uint32_t textId) {
        PromptScreen* page = prompt();
        ASSERT_NE(page, nullptr);
        const auto& ids = page->list().ids;
        const auto at = std::find(ids.begin(), ids.end(), textId);
        ASSERT_NE(at, ids.end()) << std::hex << textId;
        finish(PAGE_RESULT_OK, static_cast<std::int32_t>(at - ids.begin()));
    }
    // Selects entry i of the list page on top, as its widgets report it.
    void chooseListEntry(std::int32_t i) {
        auto* list = dynamic_cast<ListMenuPage*>(m_flow->topPage());
        ASSERT_NE(list, nullptr);
        const Control* item = list->entryList().findChildById(static_cast<std::uint32_t>(i));
        ASSERT_NE(item, nullptr);
        list->handleEvent(EVENT_UI_SELECT, 0, item->handle());
        ASSERT_EQ(list->chosenEntry(), i);
        m_flow->onPageFinished(m_flow->topId(), list);
        m_flow->update(kFrameMs);
    }
    std::vector<std::uint32_t> entries() const {
        const PromptScreen* page = prompt();
        if (page == nullptr) return {};
        return {page->list().ids.begin(), page->list().ids.end()};
    }

    FakePlatform m_platform;
    std::unique_ptr<FlowDevice> m_device = std::make_unique<FlowDevice>();
    std::unique_ptr<GameApp> m_game = createGameApp();
    std::unique_ptr<Flow> m_flow;
    bool m_initialised = false;
};
