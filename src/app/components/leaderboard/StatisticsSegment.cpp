/*
 * Builds one statistic row from library art and writes its texts as markup. Two pairs of bars
 * exist: the displayed pair sits in statsDisplay and is reached through its getters, while
 * updateStatBar and updateFieldBar resize a second pair that gets no parent here. Sizing one pair
 * leaves the other as it was. The two label setters share setLabel and differ in target field and
 * colour.
 */
#include "app/components/leaderboard/StatisticsSegment.h"
#include "app/components/BouncyBar.h"
#include "art/Library.h"
#include "platform/text/HtmlText.h"
#include "platform/text/TextField.h"

namespace fenmark {

namespace {
std::shared_ptr<BouncyBar> bar(const QString& name, quint32 colour, double y) {
    auto b = std::make_shared<BouncyBar>();
    b->setName(name);
    b->setColor(colour);
    b->setY(y);
    return b;
}
} // namespace

StatisticsSegment::StatisticsSegment() {
    Library::instance().build(QStringLiteral("StatisticsSegment"), *this);
    statsDisplay_ = child<rt::MovieClip>(QStringLiteral("statsDisplay"));
    // An empty clip stands in when the art has none, so later code can use statsDisplay_ without a
    // null test.
    if (!statsDisplay_) {
        statsDisplay_ = std::make_shared<rt::MovieClip>();
        statsDisplay_->setName(QStringLiteral("statsDisplay"));
        addChild(statsDisplay_);
    }
    displayStatBar_ = bar(QStringLiteral("statBar"), 0x005A87, 0);
    displayFieldBar_ = bar(QStringLiteral("fieldBar"), 0xC10000, 22);
    // The order matters: in an empty clip, index 1 is valid only after index 0 is taken. Both bars
    // end up ahead of the children the art placed.
    statsDisplay_->addChildAt(displayStatBar_, 0);
    statsDisplay_->addChildAt(displayFieldBar_, 1);
    // The row's own pair, kept off the display; only updateStatBar and updateFieldBar move them.
    statBar = bar(QStringLiteral("statBar"), 0x005A87, 0);
    fieldBar = bar(QStringLiteral("fieldBar"), 0xC10000, 0);
}

StatisticsSegment::~StatisticsSegment() = default;

void StatisticsSegment::setStatName(const QString& v) {
    _statName = v;
    if (auto t = child<rt::TextField>(QStringLiteral("stat_name"))) {
        t->setAutoSize(rt::TextFieldAutoSize::LEFT);
        t->setHtmlText(QStringLiteral("<p><b><font size=\"%1\" color=\"%2\">%3</font></b></p>")
                           .arg(QString::number(_nameTextSize), _nameTextColor, rt::html::escape(v)));
    }
}

void StatisticsSegment::setLabel(const QString& fieldName, const QString& text, const QString& colour) {
    // Looks inside statsDisplay_, not in the row itself, where stat_name is found. A missing field
    // leaves just the stored text.
    if (auto t = statsDisplay_->child<rt::TextField>(fieldName)) {
        t->setAutoSize(rt::TextFieldAutoSize::LEFT);
        t->setHtmlText(QStringLiteral("<p><b><font size=\"%1\" color=\"%2\">%3</font></b></p>")
                           .arg(QString::number(_labelTextSize), colour, rt::html::escape(text)));
    }
}

void StatisticsSegment::setStatLabel(const QString& v) {
    _statLabel = v;
    setLabel(QStringLiteral("statLabelText"), v, PLAYER_COLOUR);
}

void StatisticsSegment::setFieldLabel(const QString& v) {
    _fieldLabel = v;
    setLabel(QStringLiteral("fieldLabelText"), v, FIELD_COLOUR);
}

void StatisticsSegment::updateStatBar(double width, double delay) { statBar->setWidth(width, delay); }
void StatisticsSegment::updateFieldBar(double width, double delay) { fieldBar->setWidth(width, delay); }

} // namespace fenmark
