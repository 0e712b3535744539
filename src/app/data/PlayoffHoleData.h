#pragma once
#include <QString>
#include <QStringList>

namespace fenmark {

// One playoff hole. The reader leaves the number list empty; the playoff screen's hole grid uses
// records of this class as its rows and fills the list itself.
class PlayoffHoleData {
public:
    PlayoffHoleData() = default;

    double no() const { return _no; }
    void setNo(double v) { _no = v; }
    double course_hole() const { return _course_hole; }
    void setCourse_hole(double v) { _course_hole = v; }
    double par() const { return _par; }
    void setPar(double v) { _par = v; }
    double yards() const { return _yards; }
    void setYards(double v) { _yards = v; }
    double metres() const { return _metres; }
    void setMetres(double v) { _metres = v; }
    const QString& comment() const { return _comment; }
    void setComment(const QString& v) { _comment = v; }

    void addNumber(const QString& text) { _dataNumber.append(text); }
    const QStringList& dataNumber() const { return _dataNumber; }

protected:
    double _no = 0;
    double _course_hole = 0;
    double _par = 0;
    double _yards = 0;
    double _metres = 0;
    QString _comment;
    QStringList _dataNumber;
};

} // namespace fenmark
