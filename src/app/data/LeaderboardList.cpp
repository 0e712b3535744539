#include "app/data/LeaderboardList.h"

namespace fenmark {

void LeaderboardList::reserve(qsizetype records, qsizetype textUnits) {
    records_.reserve(size_t(records));
    textHint_ = textUnits;
}

void LeaderboardList::reorder(const std::vector<quint32>& order) {
    std::vector<LeaderboardData> sorted;
    sorted.reserve(order.size());
    for (quint32 i : order)
        sorted.push_back(records_[i]);
    records_ = std::move(sorted);
}

TextStore& LeaderboardList::newTexts() {
    texts_ = std::make_shared<TextStore>(textHint_);
    return *texts_;
}

} // namespace fenmark
