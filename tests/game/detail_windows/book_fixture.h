// The company book as a player reaches it: KITBENCH started from the set-up screen, the player seated in
// the company the screens show and its book opened; the pages register their links as they are drawn,
// and the message boxes are answered with Enter (yes, OK).
#pragma once
#include "detail_windows/company_book.h"
#include "detail_windows/company_book_handler.h"
#include "economy/economy_records.h"
#include "game/screens/main_screen_fixture.h"
#include "mapview/main_window_ids.h"
#include "ui/list_box.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "world/records/economy.h"

class BookTest : public MainScreenTest {
  protected:
    Company* own = nullptr;

    void TearDown() override {
        g_engineHooks.idle = keepUiAlive;
        MainScreenTest::TearDown();
    }
    void openBook() {
        openKitMap();
        g_engineHooks.idle = answerMessageBoxes;
        // Nobody is seated when a map starts without a set-up record: the player takes the chair of the
        // company the screens show, as the take-over and founding commands seat him.
        ASSERT_NE(getCurrentCompany(), nullptr);
        ASSERT_NE(getLocalPlayer(), nullptr);
        Company::setControllingPlayer(getCurrentCompany(), uint32_t(g_localPlayerId));
        ASSERT_GT(localPlayerCompanyId(), 0u);
        own = getCompany(localPlayerCompanyId());
        g_shownCompanyId = int32_t(own->id);
        setScreenMode(kCompanyDetailScreen, 1);
        ASSERT_EQ(g_screenMode, kCompanyDetailScreen);
        ASSERT_NE(book(), nullptr);
    }
    // The book of a roster company as a player opens it: the side list's company tab, then a double
    // click on the company's row.
    static void openBookFromSideList(uint32_t company) {
        const auto clickOn = [](const Control* c, int32_t x, int32_t y) {
            ASSERT_NE(c, nullptr);
            click(c->screenX() + x, c->screenY() + y);
        };
        clickOn(findControlInAnyWindow(kCompanyTabButton), 10, 10);
        const auto* list = dynamic_cast<const ListBoxControl*>(findControlInAnyWindow(kCompanyList));
        ASSERT_NE(list, nullptr);
        const int32_t row = list->findRow(int32_t(company));
        ASSERT_GE(row, 0);
        plat::advanceFakeTime(1000); // no earlier click makes the first of these a double click
        for (int i = 0; i < 2; ++i)
            clickOn(list, 100, 20 + row * 54);
        ASSERT_EQ(g_screenMode, kCompanyDetailScreen);
        ASSERT_EQ(g_shownCompanyId, int32_t(company));
    }
    static Window* book() { return screenWindow(kCompanyDetailScreen); }
    static bool has(uint32_t id) { return book()->findControl(id) != nullptr; }
    static void draw() {
        invalidateWholeScreen();
        updateScreen();
    }
    static uint32_t release(int32_t id) {
        // The answers left over from the last box must not answer the next, which may even take the
        // closed one's place in memory: the answering hook forgets it while no box is open.
        clearInputEvents();
        answerMessageBoxes();
        UiEvent e{};
        e.type = EV_CONTROL_RELEASED;
        e.p1 = uint32_t(id);
        return companyDetailScreenHandler(&e);
    }
    Company* otherCompany() const {
        for (int32_t n = 0; Company* c = getRosterCompany(n); ++n)
            if (c != own) return c;
        return nullptr;
    }
};
