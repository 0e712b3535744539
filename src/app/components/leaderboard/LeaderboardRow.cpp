/*
 * Fills and lays out one table row whose children come from a library symbol and are found by name
 * on each use. Position and name text goes through writeColumn and the scores through writeBox; a
 * child the symbol lacks is skipped. The subclass supplies the wording of the boxes through three
 * virtual methods and their order through the box names. layoutColumns stores the row height that
 * writeColumn later centres by.
 */
#include "app/components/leaderboard/LeaderboardRow.h"
#include "app/components/leaderboard/ScoreText.h"
#include "art/Library.h"
#include "platform/text/HtmlText.h"
#include "platform/text/TextField.h"

namespace fenmark {

LeaderboardRow::LeaderboardRow(const QString& symbol, QStringList boxNames) : boxNames_(std::move(boxNames)) {
    Library::instance().build(symbol, *this);
}

LeaderboardRow::~LeaderboardRow() = default;

// The row's fields travel as properties too, so that whoever gets the row as a plain display
// object (the content controller, the sub-screens) can read them.
void LeaderboardRow::setPlayerID(int v) {
    _playerID = v;
    setProp(QStringLiteral("playerID"), v);
}

void LeaderboardRow::setCurrentPosition(int v) {
    _currentPosition = v;
    setProp(QStringLiteral("currentPosition"), v);
}

void LeaderboardRow::setType(const QString& v) {
    _type = v;
    setProp(QStringLiteral("type"), v);
}

void LeaderboardRow::setPlayerName(const QString& v) {
    _playerName = v;
    setProp(QStringLiteral("playerName"), v);
    writeColumn(QStringLiteral("nameText"), v);
}

void LeaderboardRow::setCurrentRank(const QString& v) {
    _currentRank = v;
    setProp(QStringLiteral("currentRank"), v);
    writeColumn(QStringLiteral("posText"), v);
}

// The field keeps v as given, but a negative count or one that ScoreText::sane rejects shows
// ScoreText::NOT_SHOWN, so holesText is not asked to word it.
void LeaderboardRow::setNumberOfHolesPlayed(int v) {
    _numberOfHolesPlayed = v;
    const bool count = v >= 0 && ScoreText::sane(v);
    writeBox(QStringLiteral("holeBox"), count ? holesText(v) : ScoreText::NOT_SHOWN, _boxTextSize);
}

// Shares holeBox with setNumberOfHolesPlayed, so whichever is called last is what shows; the
// stored count is untouched.
void LeaderboardRow::setNumberHole(const QString& v) {
    if (v.isEmpty())
        writeBox(QStringLiteral("holeBox"), QStringLiteral("-"), _boxTextSize);
    else
        writeBox(QStringLiteral("holeBox"), ScoreText::feedText(v), _holeTextSize);
}

void LeaderboardRow::setParRelativeScore(double v) {
    _parRelativeScore = v;
    writeBox(QStringLiteral("parBox"), parBoxText(v), _boxTextSize);
}

void LeaderboardRow::setTotal(double v) {
    _total = v;
    writeBox(QStringLiteral("totalBox"), totalBoxText(v), _boxTextSize);
}

void LeaderboardRow::writeColumn(const QString& fieldName, const QString& text) {
    auto field = child<rt::TextField>(fieldName);
    if (!field)
        return;
    field->setAutoSize(rt::TextFieldAutoSize::LEFT);
    field->setHtmlText(QStringLiteral("<font size=\"%1\" color=\"%2\">%3</font>")
                           .arg(_titleTextSize)
                           .arg(_titleTextColor, rt::html::escape(text)));
    // The height is read after the text is set, as autosize lets the new text change it. A field
    // 24 high in a row of 60 lands at y 18.
    field->setY((rowHeight_ - field->height()) / 2);
}

// "Par" keeps the field's own format; numbers and texts get a size of their own.
void LeaderboardRow::writeBox(const QString& boxName, const QString& text, double size) {
    auto box = child<rt::DisplayObjectContainer>(boxName);
    if (!box)
        return;
    auto field = box->child<rt::TextField>(QStringLiteral("boxText"));
    if (!field)
        return;
    if (text.isEmpty() || text == QLatin1String("Par"))
        field->setHtmlText(text);
    else
        field->setHtmlText(QStringLiteral("<font size=\"%1\">%2</font>").arg(size).arg(rt::html::escape(text)));
}

QString LeaderboardRow::boxText(const QString& boxName) const {
    auto box = child<rt::DisplayObjectContainer>(boxName);
    auto field = box ? box->child<rt::TextField>(QStringLiteral("boxText")) : nullptr;
    return field ? field->text() : QString();
}

void LeaderboardRow::layoutColumns(const QList<double>& widths, double height) {
    // Too few widths leave the row as it was, including rowHeight_; three boxes need five widths.
    if (widths.size() < 2 + boxNames_.size())
        return;
    rowHeight_ = height;
    // With widths 40, 160, 50, 50 and 60 the left part is 200 wide and full is 360, so rightSeg
    // starts at 200 and is 160 wide.
    const double left = widths[0] + widths[1];
    double full = 0;
    for (double w : widths)
        full += w;
    auto fit = [](const rt::DisplayObjectPtr& o, double x, double w, double h) {
        if (!o)
            return;
        o->setX(x);
        o->setWidth(w);
        o->setHeight(h);
    };
    fit(getChildByName(QStringLiteral("leftSeg")), 0, left, height);
    fit(getChildByName(QStringLiteral("rightSeg")), left, full - left, height);
    if (auto pos = child<rt::TextField>(QStringLiteral("posText"))) {
        pos->setX(4);
        pos->setY((height - pos->height()) / 2);
    }
    if (auto name = child<rt::TextField>(QStringLiteral("nameText"))) {
        name->setX(widths[0]);
        name->setY((height - name->height()) / 2);
    }
    if (auto arrow = getChildByName(QStringLiteral("arrow"))) {
        arrow->setX(left - 14);
        arrow->setY((height - arrow->height()) / 2);
    }
    double x = left;
    for (int i = 0; i < boxNames_.size(); ++i) {
        const double w = widths[2 + i];
        if (auto box = getChildByName(boxNames_[i])) {
            // Boxes keep their own width and are centred in the column: a box 30 wide in a 50 wide
            // column starting at 200 goes to 210.
            box->setX(x + (w - box->width()) / 2);
            box->setY((height - box->height()) / 2);
        }
        // Advances even when the box is missing, so later boxes stay under their own columns.
        x += w;
    }
    if (auto line = getChildByName(QStringLiteral("cutLine"))) {
        line->setY(height);
        line->setWidth(full);
    }
    if (auto text = child<rt::TextField>(QStringLiteral("cutText"))) {
        text->setY(height + 2);
        text->setWidth(full);
    }
}

// Works one way: keep does not bring back a line already dropped, and a second drop finds nothing
// to remove. Taking the children out, not hiding them, is what makes hasCutLine false.
void LeaderboardRow::setCutLine(bool keep) {
    if (keep)
        return;
    if (auto line = getChildByName(QStringLiteral("cutLine")))
        removeChild(line);
    if (auto text = getChildByName(QStringLiteral("cutText")))
        removeChild(text);
}

} // namespace fenmark
