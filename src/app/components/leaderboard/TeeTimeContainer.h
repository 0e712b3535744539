#pragma once
#include "platform/display/MovieClip.h"

#include <QString>

namespace fenmark {

// The Tee Times page frame: background, mask and the header with the day buttons, the day's
// title and date, and the column labels.
class TeeTimeContainer : public rt::MovieClip {
public:
    TeeTimeContainer();
    QString className() const override { return QStringLiteral("TeeTimeContainer"); }

    // The title replaces what the header text holds; the description goes on a line under it.
    QString title() const { return _title; }
    void setTitle(const QString& text);
    QString description() const { return _description; }
    void setDescription(const QString& text);

private:
    int _titleTextSize = 22;
    int _descriptionTextSize = 16;
    QString _titleTextColor = QStringLiteral("#001C4B");
    QString _descriptionTextColor = QStringLiteral("#333333");
    QString _title;
    QString _description;
};

} // namespace fenmark
