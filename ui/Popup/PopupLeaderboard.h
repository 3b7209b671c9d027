// The desktop's leaderboard: the player's best scores, ranked, the best of them marked, and a
// close button.
//
// The template makes the rows (rows, in rank order, each with its rank and score texts) and the
// line shown when there is nothing to list; Init fills them. Rows beyond the scores are hidden,
// scores beyond the rows are not shown.
#pragma once

#include <span>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/Popup/PopupBase.h"

namespace ZelvoGames::Popup {

class PopupLeaderboard final : public PopupBase {
public:
    struct Row {
        engine::Ref<engine::Image> back;
        engine::Ref<engine::Text> rank;
        engine::Ref<engine::Text> score;
    };

    std::vector<Row> rows;
    engine::Ref<engine::GameObject> emptyLine;
    // The row colours: the best score's and every other's.
    engine::Color bestRowColor{1.0f};
    engine::Color rowColor{1.0f};

    // `scores`, highest first.
    void Init(std::span<const int> scores);
    void OnCloseButtonPressed();

    [[nodiscard]] int shownCount() const noexcept { return shown_; }

private:
    int shown_ = 0;
};

}  // namespace ZelvoGames::Popup
