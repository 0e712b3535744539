#pragma once
#include <QString>
#include <QStringView>

namespace fenmark {

// A text of a record: a view of UTF-16 text that the record's list keeps or of a literal, or the
// feed's own UTF-8 text in the document the list keeps, decoded only when asked for (a screen
// draws only the rows it shows). A feed name is cut to FeedLimits::NAME_LIMIT when decoded. Only
// the list makes one of kept text, so a record cannot be pointed at a string that goes away
// first; a record is read while its list lives.
class RecordText {
public:
    constexpr RecordText() = default;
    template <qsizetype N> static constexpr RecordText literal(const char16_t (&s)[N]) {
        return RecordText(QStringView(s, N - 1));
    }

    // The UTF-16 text; only of a text kept as UTF-16 (a list's kept texts, literals, kept views).
    QStringView view() const {
        Q_ASSERT(size_ >= 0);
        return QStringView(static_cast<const char16_t*>(data_), size_);
    }
    // Feed text decodes as QString::fromUtf8 decodes it.
    QString toString() const { return size_ >= 0 ? view().toString() : decoded(); }
    bool isNull() const { return data_ == nullptr; }
    bool isEmpty() const {
        return size_ >= 0 ? size_ == 0 : size_ == UTF8 ? *utf8() == '\0' : size_ == NAME;
    }
    qsizetype size() const { return size_ < 0 ? toString().size() : size_; }

    friend bool operator==(const RecordText& a, QStringView b) {
        return a.size_ < 0 ? QStringView(a.toString()) == b : a.view() == b;
    }
    friend bool operator==(const RecordText& a, const QString& b) { return a == QStringView(b); }

    // The order of the texts' UTF-16 code units, as QStringView::compare has it: -1, 0 or 1.
    static int compare(const RecordText& a, const RecordText& b);
    // The first four UTF-16 code units packed so that the integers order as the units do (a
    // shorter text is padded with zeros).
    quint64 leadingUnits() const;

private:
    friend class TextStore;
    friend class LeaderboardList;
    // size_ below 0: UTF8 for feed text; NAME - n for a feed name of n bytes.
    static constexpr qsizetype UTF8 = -1, NAME = -2;

    constexpr explicit RecordText(QStringView v) : data_(v.utf16()), size_(v.size()) {}
    // NUL-terminated UTF-8 that the list keeps alive.
    static RecordText utf8(const char* text, qsizetype kind = UTF8) {
        RecordText t;
        t.data_ = text;
        t.size_ = kind;
        return t;
    }
    const char* utf8() const { return static_cast<const char*>(data_); }
    bool isName() const { return size_ <= NAME; }
    qsizetype nameBytes() const { return NAME - size_; }
    QString decoded() const;

    const void* data_ = nullptr;
    qsizetype size_ = 0; // UTF-16 units; below 0, UTF-8 (see UTF8 and NAME)
};

} // namespace fenmark
