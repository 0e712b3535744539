// The statistics feed of one player, read three ways: the profile (bio), the statistics rows and
// the scorecard (course pars and the rounds' scores).
#include "app/feeds/FeedsManager.h"
#include "app/screen/ContentController.h"
#include "platform/xml/XmlDocument.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace fenmark {

namespace {

// A feed text as a number: blank is 0, anything that is not a decimal number is not a number.
double number(const QString& raw) {
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return 0;
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!decimal.match(text).hasMatch())
        return std::numeric_limits<double>::quiet_NaN();
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (ok)
        return v;
    return text.startsWith(QLatin1Char('-')) ? -std::numeric_limits<double>::infinity()
                                             : std::numeric_limits<double>::infinity();
}

// A whole number: the fraction dropped; not a number, or out of an int's range, is 0.
int integer(const QString& raw) {
    const double v = std::trunc(number(raw));
    if (!std::isfinite(v) || v < double(std::numeric_limits<int>::min()) || v > double(std::numeric_limits<int>::max()))
        return 0;
    return int(v);
}

QString textOf(const rt::XmlElement& e, const char* name) {
    const QString v = e ? e.attribute(name) : QString();
    return v.isNull() ? QString(QLatin1String("")) : v;
}

// The children of every `outer` child of the root, in document order, all in any namespace.
std::vector<rt::XmlElement> nested(const rt::XmlElement& root, const char* outer, const char* inner) {
    std::vector<rt::XmlElement> out;
    if (!root)
        return out;
    for (const rt::XmlElement& o : root.children(rt::XmlName::any(outer)))
        for (const rt::XmlElement& i : o.children(rt::XmlName::any(inner)))
            out.push_back(i);
    return out;
}

} // namespace

void FeedsManager::_readPlayers(const rt::XmlDocument& doc) {
    const rt::XmlElement root = doc.root();
    const rt::XmlElement bio = root ? root.child(rt::XmlName::none("bio")) : rt::XmlElement();
    const rt::XmlElement majors = bio ? bio.child(rt::XmlName::none("majors")) : rt::XmlElement();
    const QString biography = majors ? majors.text() : QString();
    const QString photo = _absoluteUrl(textOf(bio, "pic_url"));
    const fenmark::FeedRow row{integer(textOf(root, "id")), textOf(bio, "name"), photo,
                               textOf(bio, "country"), biography.isNull() ? QString(QLatin1String("")) : biography};
    controller()->updateSubScreenContent(FeedRows{row}, QStringLiteral("playerProfile"));
}

void FeedsManager::_readStatistics(const rt::XmlDocument& doc) {
    const std::vector<rt::XmlElement> stats = nested(doc.root(), "stats", "stat");
    // From the last: the screen walks the rows from the end, so they show in feed order.
    FeedRows rows;
    for (auto it = stats.crbegin(); it != stats.crend(); ++it)
        rows.append(fenmark::FeedRow{textOf(*it, "name"), number(it->attribute("value")),
                                     number(it->attribute("field_value")), true, textOf(*it, "label"),
                                     textOf(*it, "field_label")});
    controller()->updateSubScreenContent(rows, QStringLiteral("statistics"));
}

void FeedsManager::_readScoreCard(const rt::XmlDocument& doc) {
    const rt::XmlElement root = doc.root();
    // Every list from the last; the scorecard walks each from its end.
    QVariantList holes;
    const std::vector<rt::XmlElement> holeList = nested(root, "course", "hole");
    for (auto it = holeList.crbegin(); it != holeList.crend(); ++it)
        holes.append(QVariant(QVariantList{textOf(*it, "no"), textOf(*it, "par")}));

    QVariantList rounds;
    const std::vector<rt::XmlElement> roundList = nested(root, "scores", "round");
    for (auto r = roundList.crbegin(); r != roundList.crend(); ++r) {
        QVariantList scores;
        const std::vector<rt::XmlElement> scoreList = r->children(rt::XmlName::none("score"));
        for (auto s = scoreList.crbegin(); s != scoreList.crend(); ++s)
            scores.append(QVariant(QVariantList{textOf(*s, "hole"), textOf(*s, "strokes"), textOf(*s, "topar")}));
        rounds.append(QVariant(QVariantList{textOf(*r, "no"), textOf(*r, "status"), textOf(*r, "strokes"),
                                            textOf(*r, "totaltopar"), textOf(*r, "holesplayed"),
                                            textOf(*r, "teetime"), textOf(*r, "course"), textOf(*r, "startingtee"),
                                            QVariant(scores)}));
    }
    controller()->updateSubScreenContent(FeedRows{fenmark::FeedRow{QVariant(holes), QVariant(rounds)}},
                                         QStringLiteral("scorecard"));
}

} // namespace fenmark
