// The review prompt: which run ends ask for a rating, what the answers do to the stored counts,
// the wait since launch, stored counts that cannot be counts, and which store addresses open.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "economy/StoreKeys.h"
#include "engine/platform/Settings.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/Prefab.h"
#include "services/ReviewManager.h"
#include "tests/support/GameFixture.h"
#include "ui/Popup/PopupManager.h"
#include "ui/Popup/PopupRating.h"

namespace {

using engine::Settings;
using ZelvoGames::ReviewManager;
using ZelvoGames::Popup::PopupManager;
using ZelvoGames::Popup::PopupRating;
namespace StoreKeys = ZelvoGames::StoreKeys;

constexpr const char* kStorePage = "https://example.com/store/ringleap";

// Registers itself as the opener in its constructor and withdraws in its destructor, so addresses
// opened during a test land in its list. Copying is deleted because the registration is made with
// this object's address.
class RecordingOpener final : public engine::UrlOpener {
public:
    RecordingOpener() { Provide(this); }
    ~RecordingOpener() override { Withdraw(*this); }
    RecordingOpener(const RecordingOpener&) = delete;
    RecordingOpener& operator=(const RecordingOpener&) = delete;
    bool Open(const std::string& address) override {
        opened.push_back(address);
        return true;
    }
    std::vector<std::string> opened;
};

class ReviewManagerTest : public testing_support::GameWorldTest {
protected:
    ReviewManagerTest() {
        world.CreateObject("Popups").AddComponent<PopupManager>();
        // The launch's first second has passed, as it has at any run's end.
        Frames(61);
    }

    // A run ends; the rating popup it opened, if any.
    PopupRating* EndRun(const std::string& storeAddress = kStorePage) {
        // A search by type alone could find a popup left from an earlier run, so a change in the
        // active count decides whether this run end opened one.
        const int before = PopupManager::ActivePopupCount();
        ReviewManager::CheckAndShowReviewNag(ratingTemplate, storeAddress);
        if (PopupManager::ActivePopupCount() == before) return nullptr;
        return world.FindObjectOfType<PopupRating>();
    }

    const engine::Prefab ratingTemplate = engine::Prefab::Of<PopupRating>(
        "Rating", [](engine::GameObject& root) { root.AddComponent<PopupRating>(); });
    RecordingOpener opener;
};

TEST_F(ReviewManagerTest, ThePromptComesAfterFiveRunsThenEveryTenUntilThePlayerSaysOk) {
    struct Answer {
        int run;  // the run whose end shows the prompt
        bool ok;  // the player's answer: OK, else no thanks
    };
    // With the defaults (5 first, then 10): the 5th, 15th and 25th ends ask; OK at the 25th
    // stops every later prompt.
    const std::vector<Answer> answers = {{5, false}, {15, false}, {25, true}};
    std::vector<int> asked;
    std::size_t next = 0;
    for (int run = 1; run <= 60; ++run) {
        PopupRating* popup = EndRun();
        if (popup == nullptr) continue;
        asked.push_back(run);
        // Run 5 brings the count to 5 and the prompt sets it to 0; ten more runs reach 10 at run
        // 15, and again at run 25.
        EXPECT_EQ(ReviewManager::WaitCount(), 0) << "the count restarts at every prompt";
        EXPECT_TRUE(ReviewManager::InitialPopupShown());
        // The bounds check gives an unexpected fourth prompt a no-thanks answer, so such a failure
        // appears in the compared run list and not as a read past the end of the table.
        const bool ok = next < answers.size() && answers[next].ok;
        ++next;
        ok ? popup->OnOkPressed() : popup->OnNoThanksPressed();
        Frames();
    }
    EXPECT_EQ(asked, (std::vector<int>{5, 15, 25}));
    EXPECT_TRUE(ReviewManager::Rated());
    EXPECT_EQ(Settings::GetInt(StoreKeys::RatingRated), 1);
    EXPECT_EQ(opener.opened, std::vector<std::string>{kStorePage}) << "only OK opens the page";
}

TEST_F(ReviewManagerTest, TheTuningsCountsWinAndTheRatingHoldsAcrossLaunches) {
    // The first prompt waits for 2 runs and later ones for 3, which gives 2, then 2 + 3 = 5 and 5
    // + 3 = 8.
    ReviewManager::SetReviewPopupFirstAppearanceWaitCount(2);
    ReviewManager::SetReviewPopupWaitCount(3);
    std::vector<int> asked;
    for (int run = 1; run <= 8; ++run) {
        if (PopupRating* popup = EndRun()) {
            asked.push_back(run);
            popup->OnNoThanksPressed();
        }
    }
    EXPECT_EQ(asked, (std::vector<int>{2, 5, 8}));
    // A new launch reads the same store: OK once, never again.
    EndRun();
    // Run 8 left the count at 0, so the end above and this one make 2, and the next meets the wait
    // of 3.
    EndRun();
    PopupRating* popup = EndRun();
    ASSERT_NE(popup, nullptr);
    popup->OnOkPressed();
    Frames();
    for (int run = 0; run < 20; ++run)
        EXPECT_EQ(EndRun(), nullptr);
    // The prompt answered with OK restarted the count at 0, so the 20 silent ends add up to
    // exactly 20.
    EXPECT_EQ(ReviewManager::WaitCount(), 20) << "the runs are still counted";
}

TEST_F(ReviewManagerTest, AWaitSinceLaunchHoldsThePromptAndTheNextRunEndAfterItShowsIt) {
    ReviewManager::SetReviewPopupWaitTime(3.0f);  // the launch is about 1 s old
    // Six ends pass the default first threshold of 5, yet the time condition still blocks the
    // prompt, and the count keeps growing instead of restarting.
    for (int run = 1; run <= 6; ++run)
        EXPECT_EQ(EndRun(), nullptr) << run;
    EXPECT_EQ(ReviewManager::WaitCount(), 6);
    // At the pace where 61 frames pass one second, 150 more add about 2.5 s, so the launch is
    // about 3.5 s old and beyond the 3 s wait.
    Frames(150);
    EXPECT_NE(EndRun(), nullptr) << "the count is already past its threshold";
    EXPECT_EQ(ReviewManager::WaitCount(), 0);
}

TEST_F(ReviewManagerTest, StoredValuesThatAreNoCountsReadAsTheirDefaults) {
    struct Case {
        const char* what;
        int waitCount;
        float waitTime;
        int rated;
        bool asks;  // at this run's end
        int countAfter;
    };
    // With the store cleared the first threshold is 5, so a stored 4 asks at this end. Adding one
    // to INT_MAX would overflow, so that count must hold and still ask; -40 is taken as 0 and
    // becomes 1, which is too few.
    const Case cases[] = {
        {"a count at the int limit stays there", INT_MAX, 0.0f, 0, true, 0},
        {"a negative count starts from 0", -40, 0.0f, 0, false, 1},
        {"a wait time that is not a number waits nothing", 4, NAN, 0, true, 0},
        {"a rated flag other than 1 is not a rating", 4, 0.0f, 7, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing also removes what the previous case's prompt stored; once a first prompt has
        // been shown the longer wait of 10 applies, and a stored 4 would not ask.
        Settings::DeleteAll();
        Settings::SetInt(StoreKeys::RatingWaitCount, c.waitCount);
        Settings::SetFloat(StoreKeys::RatingReviewPopupWaitTime, c.waitTime);
        Settings::SetInt(StoreKeys::RatingRated, c.rated);
        PopupRating* popup = EndRun();
        EXPECT_EQ(popup != nullptr, c.asks);
        EXPECT_EQ(ReviewManager::WaitCount(), c.countAfter);
        if (popup != nullptr) popup->OnNoThanksPressed();
        Frames();
    }
}

TEST_F(ReviewManagerTest, OkOpensOnlyAWebStorePage) {
    struct Case {
        std::string address;
        bool opens;
    };
    const Case cases[] = {
        {kStorePage, true},
        {"http://example.com/app", true},
        {"market://details?id=com.example", false},
        {"file:///home/player", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        opener.opened.clear();
        // The previous case ended with OK, and a kept rating would suppress this case's prompt.
        Settings::DeleteAll();
        // One short of the first threshold of 5, so a single run end asks.
        ReviewManager::SetWaitCount(4);
        PopupRating* popup = EndRun(c.address);
        ASSERT_NE(popup, nullptr);
        popup->OnOkPressed();
        Frames();
        EXPECT_TRUE(ReviewManager::Rated()) << "the rating is recorded whatever the page";
        EXPECT_EQ(opener.opened.size(), c.opens ? 1u : 0u);
    }
}

TEST_F(ReviewManagerTest, WithoutATemplateTheRunIsCountedAndNothingBreaks) {
    ReviewManager::SetWaitCount(4);
    // Called directly because EndRun passes the working template. The prompt is due at 5, but with
    // nothing to show the count stays at 5 and does not restart.
    ReviewManager::CheckAndShowReviewNag(engine::Prefab{}, kStorePage);
    EXPECT_FALSE(PopupManager::HasActivePopup());
    EXPECT_EQ(ReviewManager::WaitCount(), 5);
    EXPECT_FALSE(ReviewManager::InitialPopupShown()) << "nothing was shown";
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                        "The review prompt cannot open: give the game manager a rating popup "
                        "template and put a popup manager in the scene."));
}

}  // namespace
