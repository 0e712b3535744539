// The leaderboard feed read as the whole field, as the followed players only, and (never
// requested) for the wide table; the leaderboard order.
#include "app/feeds/FeedsManager.h"
#include "app/feeds/FeedLimits.h"
#include "app/feeds/FeedNumber.h"
#include "app/screen/ContentController.h"
#include "app/shell/MainSwf.h"
#include "platform/xml/XmlDocument.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace fenmark {

namespace {

const QString LEADERBOARD = QStringLiteral("leaderboard");
const QString FOLLOWING = QStringLiteral("following");
const QString LANDSCAPE = QStringLiteral("leaderboardLandscape");
const double NaN = std::numeric_limits<double>::quiet_NaN();

using feednumber::integer;
using feednumber::number;

const char* raw(const pugi::xml_node& n, const char* name) { return n.attribute(name).as_string(""); }
QString text(const pugi::xml_node& n, const char* name) { return QString::fromUtf8(raw(n, name)); }
int integerOf(const pugi::xml_node& n, const char* name) { return integer(raw(n, name)); }

// A player's attributes in one pass: looking each name up on its own scans the list every time.
enum Field { Id, Name, PositionInt, Position, Country, LastPlayed, Tot, Score, ScoreInt, Hole, R1, R2, R3, R4, Fields };

struct PlayerAttributes {
    const char* v[Fields];
    explicit PlayerAttributes(const pugi::xml_node& n) {
        std::fill(std::begin(v), std::end(v), "");
        bool seen[Fields] = {};
        for (pugi::xml_attribute a : n.attributes()) {
            const int f = fieldOf(a.name());
            if (f >= 0 && !seen[f]) { // the first of a name, as a lookup by name would find
                seen[f] = true;
                v[f] = a.value();
            }
        }
    }
    const char* operator[](Field f) const { return v[f]; }
    QString text(Field f) const { return QString::fromUtf8(v[f]); }
    int integer(Field f) const { return feednumber::integer(v[f]); }

    static int fieldOf(const char* name) {
        auto is = [name](const char* known) { return std::strcmp(name, known) == 0; };
        switch (name[0]) {
        case 'i': return is("id") ? Id : -1;
        case 'n': return is("name") ? Name : -1;
        case 'p': return is("position_int") ? PositionInt : is("position") ? Position : -1;
        case 'c': return is("country") ? Country : -1;
        case 'l': return is("last_played") ? LastPlayed : -1;
        case 't': return is("tot") ? Tot : -1;
        case 's': return is("score") ? Score : is("score_int") ? ScoreInt : -1;
        case 'h': return is("hole") ? Hole : -1;
        case 'r':
            return name[1] >= '1' && name[1] <= '4' && name[2] == '\0' ? R1 + (name[1] - '1') : -1;
        default: return -1;
        }
    }
};

// The score of the last round that has one, read from the feed's text in place.
double parRelative(const PlayerAttributes& a) {
    auto has = [&a](Field f) { return *a[f] != '\0'; };
    if (has(R1) && !has(R2))
        return number(a[R1]);
    if (has(R2) && !has(R3))
        return number(a[R2]);
    if (has(R3) && !has(R4))
        return number(a[R3]);
    if (has(R4))
        return number(a[R4]);
    return NaN;
}

struct Board {
    rt::XmlElement root;
    rt::XmlElement first; // the first leaderboard element, which carries the cut
    std::vector<pugi::xml_node> players;
};

Board playersOf(const rt::XmlDocument& doc) {
    Board b;
    b.root = doc.root();
    if (b.root.isNull())
        return b;
    for (const rt::XmlElement& board : b.root.children(rt::XmlName::any("leaderboard"))) {
        if (b.first.isNull())
            b.first = board;
        for (const rt::XmlElement& p : board.children(rt::XmlName::any("player")))
            b.players.push_back(p.node());
    }
    FeedLimits::capRows(b.players);
    return b;
}

// Where each id stood at the read before: its first place, as a search from the front finds it.
class PreviousPlaces {
public:
    explicit PreviousPlaces(const QList<int>& previous) {
        places_.reserve(size_t(previous.size()));
        for (qsizetype i = 0; i < previous.size(); ++i)
            places_.try_emplace(previous[i], i);
    }
    // "up" when the player stands earlier in the document than at the read before, "down" later.
    QString arrow(int id, qsizetype index) const {
        const auto it = places_.find(id);
        if (it == places_.end() || it->second == index)
            return QStringLiteral("same");
        return index < it->second ? QStringLiteral("up") : QStringLiteral("down");
    }

private:
    std::unordered_map<int, qsizetype> places_;
};

std::shared_ptr<LeaderboardData> record(const PlayerAttributes& a, const PreviousPlaces& previous, qsizetype index) {
    auto d = std::make_shared<LeaderboardData>();
    d->playerID = a.integer(Id);
    d->playerName = FeedLimits::name(a.text(Name));
    if (*a[PositionInt])
        d->currentPosition = a.integer(PositionInt);
    d->currentRank = a.text(Position);
    d->country = FeedLimits::name(a.text(Country));
    d->numberOfHolesPlayed = a.integer(LastPlayed);
    d->total = std::strcmp(a[Score], "Par") == 0 ? 0.0 : number(a[Score]);
    d->hole = a.text(Hole);
    d->tot = a.text(Tot);
    d->scoreText = a.text(Score);
    d->arrowFrame = previous.arrow(d->playerID, index);
    auto rounds = std::make_shared<RoundData>();
    rounds->round1 = a.text(R1);
    rounds->round2 = a.text(R2);
    rounds->round3 = a.text(R3);
    rounds->round4 = a.text(R4);
    d->parRelativeScore = parRelative(a);
    d->roundData = std::move(rounds);
    return d;
}

QVariantList championshipInfo(const rt::XmlElement& root, const MainSwf& shell, const QString& updated) {
    return {FeedLimits::title(text(root.node(), "TournamentName")), shell.convertLeaderboardDate(updated),
            FeedLimits::name(text(root.node(), "CurrentRound")), shell.championship_status};
}

} // namespace

void FeedsManager::_readLeaderboard(const rt::XmlDocument& doc) {
    const Board board = playersOf(doc);
    if (board.players.empty()) // the failure route hands the cached rows again, or the panel
        throw FeedReadError("leaderboard without players");

    LeaderboardList list;
    list.reserve(qsizetype(board.players.size()));
    _followPlayerLeaderBoard.clear();
    MainSwf* shell = docClass();
    if (shell)
        shell->championshipInfoArray = championshipInfo(board.root, *shell, text(board.root.node(), "last_updated"));
    // 0 means no cut, and must not match a record whose id was missing.
    const int cut = board.first.isNull() ? 0 : integerOf(board.first.node(), "cut_id");

    const PreviousPlaces previous(_positionArray);
    QList<int> positions(qsizetype(board.players.size()), 0);
    for (qsizetype i = qsizetype(board.players.size()) - 1; i >= 0; --i) {
        auto d = record(PlayerAttributes(board.players[size_t(i)]), previous, i);
        _followPlayerLeaderBoard.append(d->playerID);
        if (cut != 0 && d->playerID == cut && shell) {
            shell->cutID = cut;
            shell->cutScore = integer(d->parRelativeScore);
        }
        positions[i] = d->playerID;
        list.append(std::move(d));
    }
    _positionArray = std::move(positions);
    if (shell)
        shell->checkFollowingArray();

    _leaderboardArray = std::move(sortData(list));
    controller()->updateLeaderboard(_leaderboardArray, LEADERBOARD);
}

void FeedsManager::_readFollowing(const rt::XmlDocument& doc) {
    const Board board = playersOf(doc);
    if (board.players.empty())
        throw FeedReadError("leaderboard without players");

    MainSwf* shell = docClass();
    LeaderboardList list;
    const PreviousPlaces previous(_positionArray);
    QList<int> positions(qsizetype(board.players.size()), 0);
    // The field the follow picker offers: a user who opens Following before the Leaderboard
    // must still find the players there.
    _followPlayerLeaderBoard.clear();
    for (qsizetype i = qsizetype(board.players.size()) - 1; i >= 0; --i) {
        const PlayerAttributes a(board.players[size_t(i)]);
        const int id = a.integer(Id);
        if (shell && shell->checkArray(id))
            list.append(record(a, previous, i));
        positions[i] = id;
        _followPlayerLeaderBoard.append(id);
    }
    _positionArray = std::move(positions);

    _followingArray = std::move(sortData(list));
    controller()->updateLeaderboard(_followingArray, FOLLOWING, true);
}

void FeedsManager::_readLeaderboardLandscape(const rt::XmlDocument& doc) {
    const Board board = playersOf(doc);
    if (board.players.empty())
        throw FeedReadError("leaderboard without players");

    LeaderboardList list;
    _followPlayerLeaderBoard.clear();
    MainSwf* shell = docClass();
    if (shell)
        shell->championshipInfoArray = championshipInfo(board.root, *shell, storedTimeStamp(LEADERBOARD));

    const PreviousPlaces previous(_positionArray);
    QList<int> positions(qsizetype(board.players.size()), 0);
    for (qsizetype i = qsizetype(board.players.size()) - 1; i >= 0; --i) {
        const PlayerAttributes a(board.players[size_t(i)]);
        auto d = record(a, previous, i);
        d->currentPosition = a.integer(PositionInt);
        d->parRelativeScore = number(a[ScoreInt]);
        d->total = number(a[Tot]);
        d->hole.clear();
        d->tot.clear();
        d->scoreText.clear();
        _followPlayerLeaderBoard.append(d->playerID);
        positions[i] = d->playerID;
        list.append(std::move(d));
    }
    _positionArray = std::move(positions);
    if (shell)
        shell->checkFollowingArray();

    _leaderboardArray = std::move(sortData(list));
    controller()->updateSubScreenContentLeaderboard(_leaderboardArray, LANDSCAPE);
}

bool FeedsManager::_checkPlayerInLeaderBoard(int playerId) const {
    return _followPlayerLeaderBoard.lastIndexOf(playerId) >= 0;
}

// ---- order ----

LeaderboardList& FeedsManager::sortData(LeaderboardList& rows) {
    // Stable, so rows equal in position and name keep their reading order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const std::shared_ptr<LeaderboardData>& a, const std::shared_ptr<LeaderboardData>& b) {
                         return sortByPosition(*a, *b) < 0;
                     });
    return rows;
}

int FeedsManager::sortByName(const LeaderboardData& a, const LeaderboardData& b) {
    return sortStrings(b.playerName, a.playerName);
}

int FeedsManager::sortByPosition(const LeaderboardData& a, const LeaderboardData& b) {
    const int byPosition = sortNumbers(b.currentPosition, a.currentPosition);
    return byPosition != 0 ? byPosition : sortByName(a, b);
}

int FeedsManager::sortByHole(const LeaderboardData& a, const LeaderboardData& b) {
    const int byHole = sortNumbers(formatHoleForSort(a.hole), formatHoleForSort(b.hole));
    return byHole != 0 ? byHole : sortByPosition(a, b);
}

double FeedsManager::formatHoleForSort(const QString& hole) {
    // A starting time goes negative, so times come before hole counts.
    if (hole.contains(QLatin1Char(':')))
        return number(QStringLiteral("-") + QString(hole).remove(QLatin1Char(':')));
    return number(hole);
}

int FeedsManager::sortStrings(const QString& x, const QString& y) {
    // By UTF-16 code units: upper case before lower case.
    const int c = QString::compare(x, y, Qt::CaseSensitive);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int FeedsManager::sortNumbers(double x, double y) {
    if (x < y)
        return -1;
    if (x > y)
        return 1;
    return 0; // equal, or either is not a number
}

} // namespace fenmark
