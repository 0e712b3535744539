#pragma once
#include <QString>
#include <QStringView>

namespace fenmark {

// A text of a record: a view of text that the record's list keeps, or of a literal. Only a text
// store makes one of kept text, so a record cannot be pointed at a string that goes away first;
// a record is read while its list lives.
class RecordText {
public:
    constexpr RecordText() = default;
    template <qsizetype N> static constexpr RecordText literal(const char16_t (&s)[N]) {
        return RecordText(QStringView(s, N - 1));
    }

    QStringView view() const { return view_; }
    QString toString() const { return view_.toString(); }
    bool isNull() const { return view_.isNull(); }
    bool isEmpty() const { return view_.isEmpty(); }
    qsizetype size() const { return view_.size(); }

    friend bool operator==(const RecordText& a, QStringView b) { return a.view_ == b; }
    friend bool operator==(const RecordText& a, const QString& b) { return a.view_ == QStringView(b); }

private:
    friend class TextStore;
    constexpr explicit RecordText(QStringView v) : view_(v) {}
    QStringView view_;
};

} // namespace fenmark
