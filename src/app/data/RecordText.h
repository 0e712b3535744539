#pragma once
#include <QString>
#include <QStringView>

namespace fenmark {

// A text of a record: a view of UTF-16 text that the record's list keeps or of a literal, or the
// feed's own UTF-8 text in the document the list keeps, decoded only when asked for (a screen
// draws only the rows it shows). Only the list makes one of kept text, so a record cannot be
// pointed at a string that goes away first; a record is read while its list lives.
class RecordText {
public:
    constexpr RecordText() = default;
    template <qsizetype N> static constexpr RecordText literal(const char16_t (&s)[N]) {
        return RecordText(QStringView(s, N - 1));
    }

    // The UTF-16 text; only of a text kept as UTF-16 (a list's names, literals, kept views).
    QStringView view() const {
        Q_ASSERT(size_ >= 0);
        return QStringView(static_cast<const char16_t*>(data_), size_);
    }
    // Feed text decodes as QString::fromUtf8 decodes it.
    QString toString() const {
        return size_ < 0 ? QString::fromUtf8(static_cast<const char*>(data_)) : view().toString();
    }
    bool isNull() const { return data_ == nullptr; }
    bool isEmpty() const { return size_ < 0 ? *static_cast<const char*>(data_) == '\0' : size_ == 0; }
    qsizetype size() const { return size_ < 0 ? toString().size() : size_; }

    friend bool operator==(const RecordText& a, QStringView b) {
        return a.size_ < 0 ? QStringView(a.toString()) == b : a.view() == b;
    }
    friend bool operator==(const RecordText& a, const QString& b) { return a == QStringView(b); }

private:
    friend class TextStore;
    friend class LeaderboardList;
    constexpr explicit RecordText(QStringView v) : data_(v.utf16()), size_(v.size()) {}
    // NUL-terminated UTF-8 that the list keeps alive.
    static RecordText utf8(const char* text) {
        RecordText t;
        t.data_ = text;
        t.size_ = -1;
        return t;
    }
    const void* data_ = nullptr;
    qsizetype size_ = 0; // -1: UTF-8, NUL-terminated
};

} // namespace fenmark
