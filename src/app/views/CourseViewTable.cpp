// The built-in course table: the course and each hole with its title, yards and par, its story
// and the class name of its picture.
#include "app/views/CourseView.h"

#include <QHash>

namespace fenmark {

namespace {

// One row of the table, filled by position from four literals. The fields share one type, so
// swapping two of them, or two literals in an entry, still compiles and would show, say, the story
// where the yards belong. The same order returns in the list from _courseTable, which callers read
// by index 0 to 3. The pointers own nothing: string literals last as long as the program.
struct Entry {
    // For a hole this is more than a heading: it names the row and ends the tracked page path, as
    // in "Course/Holes/HoleStats/The 1st". Rewording it changes the reported name as well.
    const char16_t* title;
    // Plain text that no code adds up or checks. The course's 7211 yards and par 70 are the sums
    // of the holes: 3622 and 35 for the first nine, 3589 and 35 for the second. A changed hole
    // needs a new total by hand, here and in the course description, which repeats both figures.
    const char16_t* subTitle;
    // The course text parts its paragraphs with <br><br>, while the hole stories are single
    // paragraphs without markup. Some stories rest on the yards of other holes: the 4th names the
    // 15th as the one longer par four, which holds at 495 against 496, and the 16th calls itself
    // the shortest hole at 163. Check them when a length changes.
    const char16_t* description;
    // The name given to createBitmapMovieClip, which for a hole also travels on the row as its
    // media URL to the statistics page. Hole entries repeat their key here, but the course uses
    // "ArielShot", so the name cannot be derived from the key.
    const char16_t* picture;
};

// The hash is built on the first call instead of at program start, so it does not depend on the
// order in which static objects of different files are set up. The language guarantees a single
// construction even if two threads make the first call together.
const QHash<QString, Entry>& table() {
    // The keys are "course" and "Hole1" to "Hole18", nineteen in all, matching what addCourse and
    // addHoles ask for. The numbers have no leading zero because addHoles builds them with
    // "Hole%1", and case counts, so "hole1" would not be found. If a key stood here twice, the
    // later entry would silently replace the earlier one. The hash keeps no order, which does not
    // matter as entries are looked up by key.
    static const QHash<QString, Entry> entries = {
        {QStringLiteral("course"),
         {u"Kelderwick", u"Total Yards: 7211 | Total Par 70",
          u"Kelderwick is a true links, laid out on a strip of dune land between the village and the estuary, and "
          u"it has been the home of The Fenmark since the championship’s first playing. The ground is sandy and "
          u"quick, the turf fine and firm, and the wind off the water decides more than any yardage on the card."
          u"<br><br>"
          u"The routing is the old out-and-back of the seaside game: the front nine runs east along the shore, the "
          u"ninth turns for home at the lighthouse dunes, and the back nine returns inland past the Sallow Burn to "
          u"the clubhouse. Because no two holes in a row point the same way, a player meets the breeze from every "
          u"side in the course of a round."
          u"<br><br>"
          u"There are more than a hundred bunkers, most of them small, deep and faced with stacked turf, and many "
          u"cannot be seen from the tee. Gorse and marram grass frame the fairways, and the greens are large and "
          u"rolling, often best approached along the ground – a low, running shot is worth more here than a high one."
          u"<br><br>"
          u"At 7,211 yards and a par of 70, Kelderwick asks for patience more than power. The closing stretch is "
          u"among the hardest in championship golf: the 14th and 15th into the prevailing wind, the short 16th over "
          u"water, and two long par fours to finish, with the burn waiting in front of the last green. “Play it as "
          u"you find it,” the members say, and the champions who have lifted the trophy here did just that.",
          u"ArielShot"}},
        {QStringLiteral("Hole1"),
         {u"The 1st", u"444 Yards | Par 4",
          u"The opening hole runs east with the estuary on the left and the practice ground out of bounds to the "
          u"right. A drive down the left half opens up the green, which sits in a shallow bowl guarded by two pot "
          u"bunkers at the front. Into the wind it is a long second with a fairway wood; downwind, the sandy ground "
          u"can carry a ball onto the green. A par here is a fine start, and the crowd around the first tee makes "
          u"sure no one forgets it.",
          u"Hole1"}},
        {QStringLiteral("Hole2"),
         {u"The 2nd", u"417 Yards | Par 4",
          u"A gentle dogleg to the left along the beach. The tee shot must hold its line over a ridge of marram "
          u"grass, and the fairway tilts towards the sea, so anything drawn too far is lost in the dunes. Five "
          u"bunkers gather drives and approaches alike. The green is long and narrow, with a false front that sends "
          u"weak approaches back down the slope, and most of the field is happy to take a four and walk on.",
          u"Hole2"}},
        {QStringLiteral("Hole3"),
         {u"The 3rd", u"240 Yards | Par 3",
          u"The first of the short holes is anything but short. From the back tee it needs a long iron or a hybrid "
          u"across a reed-fringed pond that catches anything struck thin, to a green that slopes from back to front "
          u"and right to left. Three bunkers sit around the putting surface, the deepest on the left. When the wind "
          u"blows from the north, some players aim for the bank behind the green and trust the slope.",
          u"Hole3"}},
        {QStringLiteral("Hole4"),
         {u"The 4th", u"495 Yards | Par 4",
          u"Only the 15th is a longer par four, and this one was a par five until the committee built its new tee "
          u"in the dunes. "
          u"The fairway swings to the right around a nest of six bunkers, and the bravest line cuts the corner over "
          u"them. Even after a good drive the second is a long iron to a raised green that falls away on every side. "
          u"The scoring average regularly sits above par, and few players are sorry to leave it behind.",
          u"Hole4"}},
        {QStringLiteral("Hole5"),
         {u"The 5th", u"419 Yards | Par 4",
          u"The Sallow Burn first comes into play here, winding across the fairway some sixty yards short of the "
          u"green. Most players take an iron from the tee and leave a mid-iron over the water to a green tucked "
          u"against the dunes on the left. Those who take a driver are rewarded with a pitch, but the burn has "
          u"decided more than one championship on this hole, and a ball in its soft banks is rarely found.",
          u"Hole5"}},
        {QStringLiteral("Hole6"),
         {u"The 6th", u"178 Yards | Par 3",
          u"A short hole played towards the estuary, with nothing between the tee and the sea but sand and wind. "
          u"The green is small and ringed by five bunkers, two of them so deep that players have been known to come "
          u"out backwards. The tee shot is judged by feel rather than by number: on a calm day it is a short iron, "
          u"in a gale from the west it can need a four-iron held low under the breeze.",
          u"Hole6"}},
        {QStringLiteral("Hole7"),
         {u"The 7th", u"564 Yards | Par 5",
          u"The only par five of the outward nine curves to the right along the shore and gives the long hitters a "
          u"chance of a birdie. A bunker at the corner catches drives that do not carry far enough, and a pond "
          u"short of the green punishes a second shot that is pulled. Laying up leaves a short pitch to a wide "
          u"green, which is why so many players make their four here by patience rather than strength.",
          u"Hole7"}},
        {QStringLiteral("Hole8"),
         {u"The 8th", u"453 Yards | Par 4",
          u"The last hole of the outward run doglegs to the left around a high dune topped with gorse. The drive is "
          u"blind, played over a white marker stone, and the fairway beyond is full of humps and hollows that throw "
          u"the ball in unexpected directions. The green sits on a plateau with a steep fall to the right, so even "
          u"from the fairway the approach needs a precise long iron to hold it.",
          u"Hole8"}},
        {QStringLiteral("Hole9"),
         {u"The 9th", u"412 Yards | Par 4",
          u"The ninth turns for home by the lighthouse dunes and plays back towards the village. It is a short par "
          u"four by championship standards, and in a following wind the longest hitters can drive to the front of "
          u"the green. The danger is three bunkers in the middle of the fairway, placed where the ball comes down "
          u"for those who play safe. The green is broad, but a ridge through its middle makes two putts far from "
          u"certain.",
          u"Hole9"}},
        {QStringLiteral("Hole10"),
         {u"The 10th", u"415 Yards | Par 4",
          u"The back nine begins with a drive towards the church spire on the horizon. The Sallow Burn crosses the "
          u"fairway again, this time short of the green, so the second must carry it or be laid up. The green is "
          u"wide and shallow, with a bunker at the back left that catches balls hit with too much club. It is a hole "
          u"that looks easy from the tee and rarely plays that way.",
          u"Hole10"}},
        {QStringLiteral("Hole11"),
         {u"The 11th", u"243 Yards | Par 3",
          u"A long par three played across the wind, with four bunkers waiting for tee shots that drift. The green "
          u"is one of the largest on the course, its front third sloping sharply towards the player, so the place "
          u"of the pin matters more than usual. A shot that finishes on the wrong tier leaves a long, curling putt, "
          u"and a par here is never taken for granted, least of all with the pin cut at the front.",
          u"Hole11"}},
        {QStringLiteral("Hole12"),
         {u"The 12th", u"381 Yards | Par 4",
          u"The shortest par four on the course offers a choice. Players can take an iron to the wide part of the "
          u"fairway short of the bunkers, or drive over the corner of the dogleg to the right and leave only a "
          u"wedge. The green is small and framed by dunes, and so shallow that a long approach can run off the back "
          u"into the rough. It is one of the best chances of a birdie on the inward nine.",
          u"Hole12"}},
        {QStringLiteral("Hole13"),
         {u"The 13th", u"459 Yards | Par 4",
          u"A strong dogleg to the left, the thirteenth bends round a stretch of gorse that swallows any hooked "
          u"drive. The fairway narrows where the longest tee shots come down, and four bunkers guard the approach. "
          u"The green is raised but open at the front, so a running approach is possible when the ground is firm. "
          u"In the afternoon wind this is often the hardest hole on the course.",
          u"Hole13"}},
        {QStringLiteral("Hole14"),
         {u"The 14th", u"547 Yards | Par 5",
          u"The second par five turns left around seven bunkers and plays into the prevailing wind. Few players "
          u"reach the green in two, and a pond beside the green collects the second shots of those who try and "
          u"fail. The lay-up must find the gap between a pair of bunkers a hundred yards out, and the third is "
          u"played to a green that slopes away from the player towards the back.",
          u"Hole14"}},
        {QStringLiteral("Hole15"),
         {u"The 15th", u"496 Yards | Par 4",
          u"A long par four into the wind, the fifteenth asks for two of the best shots of the day. The drive must "
          u"avoid a bunker on the right of the landing area and a grassy hollow on the left. The second is often a "
          u"fairway wood to a green set among the dunes, with ground in front bumpy enough to throw a running ball "
          u"off line. Par is a good score here, and the statistics say so year after year.",
          u"Hole15"}},
        {QStringLiteral("Hole16"),
         {u"The 16th", u"163 Yards | Par 3",
          u"The shortest hole on the course is one of its most famous. The tee shot carries a pond to a green set "
          u"on a shelf in the dunes, with two deep bunkers beside it. In calm air it is a gentle wedge, but when the "
          u"wind gusts the ball can balloon and drop short into the water. On the final day the grandstand around "
          u"the green sees holes in one and disasters alike.",
          u"Hole16"}},
        {QStringLiteral("Hole17"),
         {u"The 17th", u"426 Yards | Par 4",
          u"The penultimate hole bends right along the line of the old railway. The tee shot must stay left of the "
          u"out-of-bounds wall without running into the thick rough beyond the fairway. The Sallow Burn meanders "
          u"across the approach, and the green is guarded by a deep bunker at its front. With the championship in "
          u"the balance, this is a hole where a safe five is often worth more than a brave four.",
          u"Hole17"}},
        {QStringLiteral("Hole18"),
         {u"The 18th", u"459 Yards | Par 4",
          u"The home hole plays back to the clubhouse between the grandstands. A slight dogleg to the left, it needs "
          u"a drive clear of the bunkers on either side of the fairway, then a second over the Sallow Burn, which "
          u"runs right across the front of the green. The green is long and flat, so a player who gets there in two "
          u"can usually walk off with a four – and many a champion has needed exactly that.",
          u"Hole18"}},
    };
    // The reference stays valid after the return because the hash is static, so callers share one
    // table without copying it.
    return entries;
}

} // namespace

// The result has four strings on both paths, and callers index it without looking at its size, so
// a shorter list must not be returned. "Hole3", for instance, gives "The 3rd", "240 Yards | Par
// 3", the story and "Hole3".
QStringList CourseView::_courseTable(const QString& key) {
    // One search serves both the test and the read. The iterator stays valid while it is used,
    // since the hash is const and does not change once built.
    const auto it = table().constFind(key);
    // An unknown key is not treated as an error: "Hole19" would give four empty strings, with
    // nothing logged or thrown. A mistyped key therefore shows up as a page or row with blank
    // texts and an empty picture name.
    if (it == table().cend())
        return {QString(), QString(), QString(), QString()};
    // Without a length fromUtf16 reads up to the closing zero and copies the text, so the strings
    // returned do not depend on the table. The literals are already UTF-16, so the curly quotes
    // and dashes in the stories need no decoding from the source's byte encoding.
    return {QString::fromUtf16(it->title), QString::fromUtf16(it->subTitle), QString::fromUtf16(it->description),
            QString::fromUtf16(it->picture)};
}

} // namespace fenmark
