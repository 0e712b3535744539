#pragma once
#include "app/data/LeaderboardData.h"
#include "app/data/TextStore.h"

#include <cstring>
#include <memory>
#include <vector>

namespace fenmark {

// The rows of a leaderboard page: records side by side in one vector, the store of their texts
// and the document whose texts they point at, both shared by every copy of the list (a copy of a
// record is read while some list holding its texts lives).
class LeaderboardList {
public:
    using const_iterator = std::vector<LeaderboardData>::const_iterator;
    using const_reverse_iterator = std::vector<LeaderboardData>::const_reverse_iterator;

    qsizetype size() const { return qsizetype(records_.size()); }
    bool isEmpty() const { return records_.empty(); }
    const LeaderboardData& operator[](qsizetype i) const { return records_[size_t(i)]; }
    LeaderboardData& operator[](qsizetype i) { return records_[size_t(i)]; }
    const LeaderboardData& front() const { return records_.front(); }
    const LeaderboardData& back() const { return records_.back(); }
    const_iterator begin() const { return records_.begin(); }
    const_iterator end() const { return records_.end(); }
    const_reverse_iterator rbegin() const { return records_.rbegin(); }
    const_reverse_iterator rend() const { return records_.rend(); }
    const_reverse_iterator crbegin() const { return records_.crbegin(); }
    const_reverse_iterator crend() const { return records_.crend(); }

    // Room for `records` rows and about `textUnits` UTF-16 units of their texts.
    void reserve(qsizetype records, qsizetype textUnits = 0);
    // A new record at the end, its fields at their defaults; its texts come from keep().
    LeaderboardData& append() { return records_.emplace_back(); }
    LeaderboardData& append(const LeaderboardData& record) { return records_.emplace_back(record); }
    void clear() {
        records_.clear();
        texts_.reset();
        source_.reset();
    }
    // Texts kept for this list's records.
    RecordText keepUtf8(const char* text) { return texts().keepUtf8(text); }
    RecordText keep(QStringView text) { return texts().keep(text); }
    // The store itself, for a reader keeping many texts in a row.
    TextStore& texts() { return texts_ ? *texts_ : newTexts(); }
    // The document this list's feed texts live in, held while any copy of the list lives.
    void holdSource(std::shared_ptr<const void> source) { source_ = std::move(source); }
    // A NUL-terminated UTF-8 text of the held document (or a literal), decoded when read.
    RecordText sourceText(const char* utf8) const {
        Q_ASSERT(source_);
        return RecordText::utf8(utf8);
    }
    // The same for a name, cut to FeedLimits::NAME_LIMIT when read.
    RecordText sourceName(const char* utf8) const {
        Q_ASSERT(source_);
        return RecordText::utf8(utf8, RecordText::NAME - qsizetype(std::strlen(utf8)));
    }

    // The records in the order given: order[k] is the index of the record to stand at k.
    void reorder(const std::vector<quint32>& order);

private:
    TextStore& newTexts();

    std::vector<LeaderboardData> records_;
    std::shared_ptr<TextStore> texts_;
    std::shared_ptr<const void> source_;
    qsizetype textHint_ = 0;
};

} // namespace fenmark
