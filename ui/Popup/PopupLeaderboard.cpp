/*
 * Writes a ranked list of scores into a fixed set of rows and shows either the rows or the empty
 * line, depending on whether a score could be listed.
 */
#include "ui/Popup/PopupLeaderboard.h"

#include <algorithm>
#include <string>

#include "engine/scene/GameObject.h"

namespace ZelvoGames::Popup {

void PopupLeaderboard::Init(std::span<const int> scores) {
    shown_ = static_cast<int>(std::min(scores.size(), rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const bool taken = i < scores.size();
        if (engine::Image* back = row.back.Get()) {
            back->gameObject().SetActive(shown_ > 0);
            // With 3 scores and 5 rows, index 0 gets bestRowColor, 1 and 2 get rowColor, and 3 and
            // 4 get openRowColor.
            back->color = !taken ? openRowColor : i == 0 ? bestRowColor : rowColor;
        }
        if (engine::Text* rank = row.rank.Get()) rank->SetText(std::to_string(i + 1));
        if (engine::Text* score = row.score.Get())
            score->SetText(taken ? std::to_string(scores[i]) : std::string(kOpenScore));
    }
    if (engine::GameObject* empty = emptyLine.Get()) empty->SetActive(shown_ == 0);
}

void PopupLeaderboard::OnCloseButtonPressed() {
    Close();
}

}  // namespace ZelvoGames::Popup
