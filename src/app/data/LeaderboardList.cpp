#include "app/data/LeaderboardList.h"

namespace fenmark {

void LeaderboardList::reserve(qsizetype records, qsizetype textUnits) {
    records_.reserve(size_t(records));
    textHint_ = textUnits;
}

void LeaderboardList::reorder(const std::vector<quint32>& order) {
    // In place, cycle by cycle: the records are where the read just wrote them, while a new block
    // would be memory no cache holds yet.
    Q_ASSERT(order.size() == records_.size());
    std::vector<bool> placed(order.size(), false);
    for (size_t start = 0; start < order.size(); ++start) {
        if (placed[start] || order[start] == start) {
            placed[start] = true;
            continue;
        }
        LeaderboardData held = std::move(records_[start]);
        size_t at = start;
        for (;;) {
            placed[at] = true;
            const size_t from = order[at];
            if (from == start) {
                records_[at] = std::move(held);
                break;
            }
            records_[at] = std::move(records_[from]);
            at = from;
        }
    }
}

TextStore& LeaderboardList::newTexts() {
    texts_ = std::make_shared<TextStore>(textHint_);
    return *texts_;
}

} // namespace fenmark
