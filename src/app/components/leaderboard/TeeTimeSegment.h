#pragma once
#include "platform/display/MovieClip.h"

#include <QList>
#include <QString>

namespace rt {
class TextField;
}

namespace fenmark {

// One starting group of the Tee Times page: the tee-off time and a line per player. The art has
// five player lines; a larger group gets further lines under them, drawn like the fifth.
class TeeTimeSegment : public rt::MovieClip {
public:
    TeeTimeSegment(int x = 0, int y = 0);
    QString className() const override { return QStringLiteral("TeeTimeSegment"); }

    // Columns as widths: time, name, country; the background takes their sum.
    void layoutColumns(const QList<double>& widths);
    void setTime(const QString& text);
    // Line k gets the name; its country field is emptied (the country is not shown).
    void setPlayer(int k, const QString& name);
    int playerLines() const { return _lines; }

private:
    std::shared_ptr<rt::TextField> _lineField(const QString& prefix, int k);

    int _lines = 5;
    double _lineStep = 22;
    QList<double> _columns;
};

} // namespace fenmark
