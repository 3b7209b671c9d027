// The desktop's leaderboard: the player's best scores, ranked, the best of them marked, and a
// close button.
//
// The template makes the rows (rows, in rank order, each with its rank and score texts) and the
// line shown when there is nothing to list; Init fills them. With at least one score every row
// shows: the ranks not yet taken as open places (kOpenScore, in the open row colour), so the
// board keeps its shape; with none, only the empty line shows. Scores beyond the rows are not
// shown.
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
    static constexpr const char* kOpenScore = "\u2013";  // an en dash

    // The row colours: the best score's, every other score's, and an open place's.
    engine::Color bestRowColor{1.0f};
    engine::Color rowColor{1.0f};
    engine::Color openRowColor{1.0f};

    // `scores`, highest first.
    void Init(std::span<const int> scores);
    void OnCloseButtonPressed();

    [[nodiscard]] int shownCount() const noexcept { return shown_; }

private:
    int shown_ = 0;
};

}  // namespace ZelvoGames::Popup
