// The leaderboard feed read as the whole field, as the followed players only, and (never
// requested) for the wide table; the leaderboard order.
#include "app/feeds/FeedsManager.h"
#include "app/feeds/FeedLimits.h"
#include "app/feeds/FeedNumber.h"
#include "app/screen/ContentController.h"
#include "app/shell/MainSwf.h"
#include "platform/xml/XmlDocument.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// `name` is `known`, compared in place (the names are short; a call per name would cost more).
bool is(const char* name, const char* known) {
    for (; *known; ++name, ++known)
        if (*name != *known)
            return false;
    return *name == '\0';
}

// The local part of "p:local" (after the first colon); the readers match in any namespace. A
// name without a prefix, the usual case, is compared at once.
bool localNameIs(const char* name, const char* local) {
    if (is(name, local))
        return true;
    for (const char* c = name; *c; ++c)
        if (*c == ':')
            return is(c + 1, local);
    return false;
}

// A player's attributes in one pass: looking each name up on its own scans the list every time.
enum Field { Id, Name, PositionInt, Position, Country, LastPlayed, Tot, Score, ScoreInt, Hole, R1, R2, R3, R4, Fields };

// The names a player carries, found by their first two characters through a table (a branch per
// name would be mispredicted at every attribute) and then compared whole with the name the entry
// holds. A name that begins a longer one ("position" of "position_int") is that entry cut at
// `shortLength`.
struct FieldName {
    char name[16] = {}; // NUL-terminated and zero-filled; the first byte 0 for a free entry
    qint8 field = -1;
    qint8 shortField = -1;
    quint8 shortLength = 0;
};

constexpr unsigned slotOf(const char* name) { return (unsigned(uchar(name[0])) * 5 + uchar(name[1])) & 31; }

struct FieldTable {
    FieldName entries[32];
    constexpr FieldTable() {
        add("id", Id);
        add("name", Name);
        add("position_int", PositionInt, Position, 8);
        add("country", Country);
        add("last_played", LastPlayed);
        add("tot", Tot);
        add("score_int", ScoreInt, Score, 5);
        add("hole", Hole);
        add("r1", R1);
        add("r2", R2);
        add("r3", R3);
        add("r4", R4);
    }
    constexpr void add(const char* name, Field field, Field shortField = Fields, quint8 shortLength = 0) {
        FieldName& f = entries[slotOf(name)];
        for (int i = 0; name[i]; ++i)
            f.name[i] = name[i];
        f.field = qint8(field);
        f.shortField = qint8(shortField);
        f.shortLength = shortLength;
    }
    // The field named `name`, or Fields for a name the records do not take.
    constexpr int fieldOf(const char* name) const {
        const FieldName& f = entries[slotOf(name)];
        // A free entry stops at once: a name is never empty.
        qsizetype i = 0;
        while (f.name[i] && name[i] == f.name[i])
            ++i;
        if (f.name[i] == '\0' && name[i] == '\0')
            return f.field;
        return i == f.shortLength && name[i] == '\0' ? int(f.shortField) : int(Fields);
    }
    // The same for a name followed by readable bytes up to its 16th: compared whole in one step.
    // Every name the table holds is shorter, so a name without its end in those bytes is none.
    int fieldOfPadded(const char* name) const {
#if defined(__SSE2__)
        const __m128i given = _mm_loadu_si128(reinterpret_cast<const __m128i*>(name));
        const unsigned ends = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(given, _mm_setzero_si128())));
        if (ends == 0)
            return Fields;
        const unsigned length = unsigned(std::countr_zero(ends));
        const FieldName& f = entries[slotOf(name)];
        const __m128i held = _mm_loadu_si128(reinterpret_cast<const __m128i*>(f.name));
        const unsigned same = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(given, held)));
        const unsigned whole = (2u << length) - 1; // the name's bytes and its end
        if ((same & whole) == whole)
            return f.field;
        const unsigned head = whole >> 1; // the name's bytes only: it is the entry cut there
        return length == f.shortLength && (same & head) == head ? int(f.shortField) : int(Fields);
#else
        return fieldOf(name);
#endif
    }
};
constexpr FieldTable FIELD_NAMES;
static_assert(FIELD_NAMES.fieldOf("position") == Position && FIELD_NAMES.fieldOf("score_int") == ScoreInt &&
                  FIELD_NAMES.fieldOf("r4") == R4 && FIELD_NAMES.fieldOf("posit") == Fields,
              "the table holds every name apart");

struct PlayerAttributes {
    const char* v[Fields + 1]; // the last takes the names no field has
    // `padded`: the document's texts are followed by XmlDocument::TEXT_PADDING readable bytes.
    PlayerAttributes(const pugi::xml_node& n, bool padded) {
        if (padded)
            fill<true>(n);
        else
            fill<false>(n);
    }
    template <bool Padded> void fill(const pugi::xml_node& n) {
        static_assert(rt::XmlDocument::TEXT_PADDING >= sizeof(FieldName::name));
        std::fill(std::begin(v), std::end(v), "");
        unsigned seen = 0;
        if (!*n.first_attribute().name())
            return;
        // One call a step: the iterator's handle is advanced in place (next_attribute() builds a
        // new one through two calls), and read through the pointer it gives once. A parsed
        // attribute always has a name: the empty one past the last ends the walk.
        pugi::xml_attribute_iterator it = n.attributes_begin();
        const pugi::xml_attribute* a = it.operator->();
        for (const char* name = a->name(); *name; ++it, name = a->name()) {
            const int f = Padded ? FIELD_NAMES.fieldOfPadded(name) : FIELD_NAMES.fieldOf(name);
            const char* value = a->value();
            const unsigned bit = 1u << f;
            v[f] = seen & bit ? v[f] : value; // the first of a name, as a lookup by name would find
            seen |= bit;
        }
    }
    const char* operator[](Field f) const { return v[f]; }
    int integer(Field f) const { return feednumber::integer(v[f]); }
};

// 0 for a player without a position.
int positionOf(const PlayerAttributes& a) { return *a[PositionInt] ? a.integer(PositionInt) : 0; }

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
    bool padded = false; // see XmlDocument::textsPadded()
    rt::XmlElement root;
    rt::XmlElement first; // the first leaderboard element, which carries the cut
    std::vector<pugi::xml_node> players;
};

// Elements named `local` (in any namespace) under `parent`, in document order.
template <class Each> void elementsNamed(const pugi::xml_node& parent, const char* local, Each each) {
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (localNameIs(c.name(), local) && c.type() == pugi::node_element)
            each(c);
}

Board playersOf(const rt::XmlDocument& doc) {
    Board b;
    b.padded = doc.textsPadded();
    b.root = doc.root();
    if (b.root.isNull())
        return b;
    b.players.reserve(FeedLimits::ROWS_LIMIT + 1); // a field's worth, kept or cut: no growth on the way

    elementsNamed(b.root.node(), "leaderboard", [&b](const pugi::xml_node& board) {
        if (b.first.isNull())
            b.first = rt::XmlElement(board);
        elementsNamed(board, "player", [&b](const pugi::xml_node& p) { b.players.push_back(p); });
    });
    FeedLimits::capRows(b.players);
    return b;
}

// Where each id stood at the read before: its first place, as a search from the front finds it.
// Open addressing in one block: a read looks up every player.
class PreviousPlaces {
public:
    explicit PreviousPlaces(const QList<int>& previous) {
        int bits = 4;
        while ((size_t(1) << bits) < size_t(previous.size()) * 2)
            ++bits;
        const size_t count = size_t(1) << bits;
        shift_ = 32 - bits;
        mask_ = count - 1;
        slots_.assign(count, Slot{});
        for (qsizetype i = 0; i < previous.size(); ++i) {
            Slot& s = slots_[slotOf(previous[i])];
            if (s.place == 0)
                s = Slot{previous[i], qint32(i + 1)};
        }
    }
    // "up" when the player stands earlier in the document than at the read before, "down" later.
    RecordText arrow(int id, qsizetype index) const {
        static constexpr RecordText SAME = RecordText::literal(u"same"), UP = RecordText::literal(u"up"),
                                    DOWN = RecordText::literal(u"down");
        const qsizetype before = qsizetype(slots_[slotOf(id)].place) - 1;
        if (before < 0 || before == index)
            return SAME;
        return index < before ? UP : DOWN;
    }

private:
    struct Slot {
        int id = 0;
        qint32 place = 0; // index + 1; 0 is a free slot
    };
    // The slot holding `id`, or the free one where it would go.
    size_t slotOf(int id) const {
        size_t i = size_t((quint32(id) * 0x9E3779B1u) >> shift_);
        while (slots_[i].place != 0 && slots_[i].id != id)
            i = (i + 1) & mask_;
        return i;
    }
    std::vector<Slot> slots_;
    size_t mask_ = 0;
    int shift_ = 28;
};

// A read's list, with room for its players, holding the document their texts are read from.
LeaderboardList listFor(const Board& board, const rt::XmlDocument& doc) {
    LeaderboardList list;
    list.reserve(qsizetype(board.players.size()));
    list.holdSource(doc.shared());
    return list;
}

// What the order needs of a row, read once and kept side by side: its position, its name, and
// (worked out only when the rows are out of order) the name's first four UTF-16 units as one
// integer. The id rides along, so a record made after the order reads none of them again.
struct OrderKey {
    int position;
    int id;
    RecordText name;
    quint64 prefix = 0;
};

OrderKey orderKey(const LeaderboardList& list, const PlayerAttributes& a) {
    return {positionOf(a), a.integer(Id), list.sourceName(a[Name])};
}

LeaderboardData& record(LeaderboardList& list, const PlayerAttributes& a, const OrderKey& key,
                        const PreviousPlaces& previous, qsizetype index) {
    // Every field given, in order: a record cleared first and then filled costs a block clear.
    return list.append(LeaderboardData{
        .playerID = key.id,
        .playerName = key.name,
        .currentPosition = key.position,
        .currentRank = list.sourceText(a[Position]),
        .country = list.sourceName(a[Country]),
        .numberOfHolesPlayed = a.integer(LastPlayed),
        .parRelativeScore = parRelative(a),
        .status = {},
        .total = is(a[Score], "Par") ? 0.0 : number(a[Score]),
        .roundData = {.round1 = list.sourceText(a[R1]),
                      .round2 = list.sourceText(a[R2]),
                      .round3 = list.sourceText(a[R3]),
                      .round4 = list.sourceText(a[R4])},
        .arrowFrame = previous.arrow(key.id, index),
        .hole = list.sourceText(a[Hole]),
        .tot = list.sourceText(a[Tot]),
        .scoreText = list.sourceText(a[Score]),
    });
}

LeaderboardData& record(LeaderboardList& list, const PlayerAttributes& a, const PreviousPlaces& previous,
                        qsizetype index) {
    return record(list, a, orderKey(list, a), previous, index);
}

QVariantList championshipInfo(const rt::XmlElement& root, const MainSwf& shell, const QString& updated) {
    return {FeedLimits::title(text(root.node(), "TournamentName")), shell.convertLeaderboardDate(updated),
            FeedLimits::name(text(root.node(), "CurrentRound")), shell.championship_status};
}

// The rows' places in the leaderboard order: order[k] is the row to stand at k. Empty when the
// rows stand in it already (the feed's own order, read from the end), which is only checked.
// Stable, so rows equal in position and name keep their reading order.
std::vector<quint32> leaderboardOrder(std::vector<OrderKey>& keys) {
    auto before = [](const OrderKey& a, const OrderKey& b) {
        return a.position != b.position ? a.position > b.position : RecordText::compare(b.name, a.name) < 0;
    };
    const size_t n = keys.size();
    size_t i = 1;
    while (i < n && !before(keys[i], keys[i - 1]))
        ++i;
    if (i >= n)
        return {};
    // The prefixes and the positions are sorted by their digits, stably (no comparison to
    // mispredict); only rows equal in both then compare their names in full.
    std::vector<quint32> order(n), spare(n);
    for (size_t k = 0; k < n; ++k)
        order[k] = quint32(k);
    int low = keys[0].position, high = low;
    quint64 any = 0, every = ~quint64(0);
    for (OrderKey& k : keys) {
        k.prefix = k.name.leadingUnits();
        low = std::min(low, k.position);
        high = std::max(high, k.position);
        any |= k.prefix;
        every &= k.prefix;
    }
    // The prefixes byte by byte, lowest first, each pass keeping the order of the one before;
    // names order from the end, as sortByName has it, so higher bytes come first. A byte every
    // name has alike (the high byte of every ASCII unit) takes no pass.
    int digits[8];
    int varying = 0;
    for (int digit = 0; digit < 8; ++digit)
        if (((any ^ every) >> (8 * digit)) & 0xFF)
            digits[varying++] = digit;
    std::array<std::array<quint32, 257>, 8> counts{};
    for (const OrderKey& k : keys)
        for (int d = 0; d < varying; ++d)
            ++counts[size_t(d)][256 - size_t((k.prefix >> (8 * digits[d])) & 0xFF)];
    for (int d = 0; d < varying; ++d) {
        std::array<quint32, 257>& start = counts[size_t(d)];
        for (size_t k = 1; k < start.size(); ++k)
            start[k] += start[k - 1];
        const int shift = 8 * digits[d];
        for (quint32 row : order)
            spare[start[255 - size_t((keys[row].prefix >> shift) & 0xFF)]++] = row;
        order.swap(spare);
    }
    if (qint64(high) - low <= 4 * qint64(n)) {
        // Positions of a field are a short range: counted into place, highest first.
        std::vector<quint32> start(size_t(high - low) + 2, 0);
        for (const OrderKey& k : keys)
            ++start[size_t(high - k.position) + 1];
        for (size_t k = 1; k < start.size(); ++k)
            start[k] += start[k - 1];
        for (quint32 row : order)
            spare[start[size_t(high - keys[row].position)]++] = row;
        order.swap(spare);
    } else {
        std::stable_sort(order.begin(), order.end(),
                         [&keys](quint32 a, quint32 b) { return keys[a].position > keys[b].position; });
    }
    // Rows alike in position and prefix stand together in reading order: by their whole names,
    // equal names keeping that order.
    for (size_t run = 0; run < n;) {
        const OrderKey& first = keys[order[run]];
        size_t end = run + 1;
        while (end < n && keys[order[end]].position == first.position &&
               keys[order[end]].prefix == first.prefix)
            ++end;
        for (size_t k = run + 1; k < end; ++k) {
            const quint32 row = order[k];
            size_t at = k;
            while (at > run && RecordText::compare(keys[order[at - 1]].name, keys[row].name) < 0) {
                order[at] = order[at - 1];
                --at;
            }
            order[at] = row;
        }
        run = end;
    }
    return order;
}

} // namespace

void FeedsManager::_readLeaderboard(const rt::XmlDocument& doc) {
    const Board board = playersOf(doc);
    if (board.players.empty()) // the failure route hands the cached rows again, or the panel
        throw FeedReadError("leaderboard without players");

    LeaderboardList list = listFor(board, doc);
    MainSwf* shell = docClass();
    if (shell)
        shell->championshipInfoArray = championshipInfo(board.root, *shell, text(board.root.node(), "last_updated"));
    // 0 means no cut, and must not match a record whose id was missing.
    const int cut = board.first.isNull() ? 0 : integerOf(board.first.node(), "cut_id");

    // The players are put in order before their records are made, so each record is written once,
    // where it stands: moving them afterwards costs as much as the order itself.
    const qsizetype n = qsizetype(board.players.size());
    std::vector<PlayerAttributes> attributes;
    attributes.reserve(size_t(n));
    std::vector<OrderKey> keys;
    keys.reserve(size_t(n));
    QList<int> positions(n, 0);
    _followPlayerLeaderBoard.clear();
    _followPlayerLeaderBoard.resize(n);
    int* const place = positions.data(); // detached once, not at every player
    int* followed = _followPlayerLeaderBoard.data();
    for (qsizetype i = n - 1; i >= 0; --i) {
        const PlayerAttributes& a = attributes.emplace_back(board.players[size_t(i)], board.padded);
        const int id = keys.emplace_back(orderKey(list, a)).id;
        *followed++ = id;
        if (cut != 0 && id == cut && shell) {
            shell->cutID = cut;
            shell->cutScore = integer(parRelative(a));
        }
        place[i] = id;
    }
    const PreviousPlaces previous(_positionArray);
    _positionArray = std::move(positions);
    if (shell)
        shell->checkFollowingArray();

    const std::vector<quint32> order = leaderboardOrder(keys);
    for (qsizetype k = 0; k < n; ++k) {
        const qsizetype read = order.empty() ? k : qsizetype(order[size_t(k)]);
        // `read` counts from the document's end.
        record(list, attributes[size_t(read)], keys[size_t(read)], previous, n - 1 - read);
    }
    _leaderboardArray = std::move(list);
    controller()->updateLeaderboard(_leaderboardArray, LEADERBOARD);
}

void FeedsManager::_readFollowing(const rt::XmlDocument& doc) {
    const Board board = playersOf(doc);
    if (board.players.empty())
        throw FeedReadError("leaderboard without players");

    MainSwf* shell = docClass();
    LeaderboardList list;
    list.holdSource(doc.shared());
    const PreviousPlaces previous(_positionArray);
    QList<int> positions(qsizetype(board.players.size()), 0);
    // The field the follow picker offers: a user who opens Following before the Leaderboard
    // must still find the players there.
    _followPlayerLeaderBoard.clear();
    _followPlayerLeaderBoard.reserve(qsizetype(board.players.size()));
    for (qsizetype i = qsizetype(board.players.size()) - 1; i >= 0; --i) {
        const PlayerAttributes a(board.players[size_t(i)], board.padded);
        const int id = a.integer(Id);
        if (shell && shell->checkArray(id))
            record(list, a, previous, i);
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

    LeaderboardList list = listFor(board, doc);
    _followPlayerLeaderBoard.clear();
    MainSwf* shell = docClass();
    if (shell)
        shell->championshipInfoArray = championshipInfo(board.root, *shell, storedTimeStamp(LEADERBOARD));

    const PreviousPlaces previous(_positionArray);
    QList<int> positions(qsizetype(board.players.size()), 0);
    for (qsizetype i = qsizetype(board.players.size()) - 1; i >= 0; --i) {
        const PlayerAttributes a(board.players[size_t(i)], board.padded);
        LeaderboardData& d = record(list, a, previous, i);
        d.currentPosition = a.integer(PositionInt);
        d.parRelativeScore = number(a[ScoreInt]);
        d.total = number(a[Tot]);
        d.hole = {};
        d.tot = {};
        d.scoreText = {};
        _followPlayerLeaderBoard.append(d.playerID);
        positions[i] = d.playerID;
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
    std::vector<OrderKey> keys;
    keys.reserve(size_t(rows.size()));
    for (const LeaderboardData& d : rows)
        keys.push_back({d.currentPosition, d.playerID, d.playerName});
    const std::vector<quint32> order = leaderboardOrder(keys);
    if (!order.empty())
        rows.reorder(order);
    return rows;
}

int FeedsManager::sortByName(const LeaderboardData& a, const LeaderboardData& b) {
    return RecordText::compare(b.playerName, a.playerName);
}

int FeedsManager::sortByPosition(const LeaderboardData& a, const LeaderboardData& b) {
    const int byPosition = sortNumbers(b.currentPosition, a.currentPosition);
    return byPosition != 0 ? byPosition : sortByName(a, b);
}

int FeedsManager::sortByHole(const LeaderboardData& a, const LeaderboardData& b) {
    const int byHole = sortNumbers(formatHoleForSort(a.hole.toString()), formatHoleForSort(b.hole.toString()));
    return byHole != 0 ? byHole : sortByPosition(a, b);
}

double FeedsManager::formatHoleForSort(const QString& hole) {
    // A starting time goes negative, so times come before hole counts.
    if (hole.contains(QLatin1Char(':')))
        return number(QStringLiteral("-") + QString(hole).remove(QLatin1Char(':')));
    return number(hole);
}

int FeedsManager::sortStrings(QStringView x, QStringView y) {
    // By UTF-16 code units: upper case before lower case.
    const int c = x.compare(y, Qt::CaseSensitive);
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
