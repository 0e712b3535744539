// The tee-times feed read into the day's starting groups, and the players feed read into the
// follow picker's list.
#include "app/feeds/FeedsManager.h"
#include "app/feeds/FeedLimits.h"
#include "app/feeds/FeedNumber.h"
#include "app/screen/ContentController.h"
#include "platform/xml/XmlDocument.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fenmark {

namespace {

const QString TEETIMES = QStringLiteral("teetimes");
const QString FOLLOW_PLAYER = QStringLiteral("followPlayer");

using feednumber::integerOf;

QString textOf(const rt::XmlElement& e, const char* name) {
    const QString v = e.attribute(name);
    return v.isNull() ? QString(QLatin1String("")) : FeedLimits::name(v);
}

// Shown as "last name, first name": the part after the first blank, a comma and a blank, then the
// part before it. Underscores are dropped first.
QString rearrangedPlayerName(const QString& raw) {
    QString name = raw;
    name.remove(QLatin1Char('_'));
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    // A one-word name has nothing to turn round; ", " alone would leave the row nameless.
    if (blank < 0)
        return name;
    return name.mid(blank + 1) + QStringLiteral(", ") + name.left(blank);
}

} // namespace

void FeedsManager::_readTeeTimes(const rt::XmlDocument& doc) {
    const rt::XmlElement root = doc.root();
    std::vector<rt::XmlElement> days =
        root ? root.children(rt::XmlName::any("day")) : std::vector<rt::XmlElement>();
    if (days.empty()) {
        _errorXMLMangager(TEETIMES);
        return;
    }
    // Both levels from the last: the screen walks the groups from the end, so they show in
    // document order, and writes stored player k into line k.
    FeedRows groups;
    for (auto d = days.crbegin(); d != days.crend(); ++d) {
        std::vector<rt::XmlElement> list = d->children(rt::XmlName::none("Group"));
        FeedLimits::capRows(list);
        for (auto g = list.crbegin(); g != list.crend(); ++g) {
            QVariantList players;
            std::vector<rt::XmlElement> ps = g->children(rt::XmlName::none("Player"));
            FeedLimits::capRows(ps);
            for (auto p = ps.crbegin(); p != ps.crend(); ++p)
                players.append(QVariant(QVariantList{textOf(*p, "no"), integerOf(*p, "id"),
                                                     textOf(*p, "Country"), FeedLimits::name(p->text())}));
            groups.append(fenmark::FeedRow{textOf(*g, "Tee-offTime"), QVariant(players)});
        }
    }
    // Groups are held last first: the ones kept are the first of the document.
    if (groups.size() > FeedLimits::ROWS_LIMIT)
        groups.remove(0, groups.size() - FeedLimits::ROWS_LIMIT);
    _teetimesArray = std::move(groups);
    controller()->updateContent(_teetimesArray, TEETIMES);
}

void FeedsManager::_readReadAllPlayers(const rt::XmlDocument& doc) {
    const rt::XmlElement root = doc.root();
    std::vector<rt::XmlElement> players =
        root ? root.children(rt::XmlName::any("player")) : std::vector<rt::XmlElement>();
    FeedLimits::capRows(players);
    if (players.empty()) {
        _errorXMLMangager(FOLLOW_PLAYER);
        return;
    }
    FeedRows rows;
    for (auto p = players.crbegin(); p != players.crend(); ++p) {
        const int id = integerOf(*p, "playerId");
        if (!_checkPlayerInLeaderBoard(id))
            continue;
        rows.append(fenmark::FeedRow{id, rearrangedPlayerName(textOf(*p, "playerName"))});
    }
    // Names descending by character code; the picker walks the list from the end.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const fenmark::FeedRow& a, const fenmark::FeedRow& b) { return b[1].toString() < a[1].toString(); });
    controller()->updateSubScreenContent(rows, FOLLOW_PLAYER);
}

} // namespace fenmark
