// The player profile sub-screen of the Leaderboard tab.
#include "app/components/DefaultContent.h"
#include "app/components/News_Segment.h"
#include "app/components/leaderboard/PlayerProfile.h"
#include "app/shell/MainSwf.h"
#include "app/views/LeaderboardView.h"
#include "platform/events/Event.h"
#include "platform/text/TextField.h"
#include "toolkit/components/image/ImageContainer.h"
#include "toolkit/components/scroller/Scroller.h"

#include <algorithm>

namespace fenmark {

namespace {

constexpr int PHOTO_W = 200;
constexpr int PHOTO_H = 300;
constexpr double PHOTO_TOP = 10;
constexpr double TEXT_GAP = 10;
constexpr double TEXT_MAX_H = 400; // taller than this, the text scrolls
constexpr double BUTTON_H = 60;

// One button row of the profile: the title at the left, the arrow at the right end, one target.
std::shared_ptr<News_Segment> buttonRow(LeaderboardView& view, MainSwf& shell, const QString& title,
                                        const QString& type, double y, double padding) {
    auto row = std::make_shared<News_Segment>(0, int(y));
    row->setName(type);
    row->setDocClass(shell.sharedShell());
    // On a 320-wide screen the row is 300 wide; the floor of 0 keeps a tiny screen from giving a
    // negative width.
    const double w = std::max(0, shell._screenWidth - 20);
    if (const auto& bg = row->bg()) {
        bg->setWidth(w);
        bg->setHeight(BUTTON_H);
    }
    row->imageContainer()->setVisible(false);
    if (const auto& m = row->mcMask())
        m->setVisible(false);
    row->setTitle(title);
    if (const auto& t = row->descriptionText()) {
        t->setX(15);
        t->setY((BUTTON_H - t->height()) / 2);
    }
    if (const auto& a = row->arrow_mc())
        a->setPosition(w - a->width() - padding * 2, (BUTTON_H - a->height()) / 2);
    row->setType(type);
    row->setProp(QStringLiteral("type"), type);
    row->setMouseChildren(false);
    row->setButtonMode(true);
    row->setUseHandCursor(true);
    // A button acts on the press; no tap test.
    row->addEventListener(rt::MouseEvent::MOUSE_DOWN, &view, &LeaderboardView::mouseHandler);
    return row;
}

} // namespace

// First half of opening a profile: the screen is pushed with what the pressed row knows, and
// updatePlayerProfile fills it when the feed replies. A null row still pushes a screen, only
// without id, name or rank.
void LeaderboardView::addPlayerProfile(const std::shared_ptr<rt::DisplayObject>& row) {
    auto profile = std::make_shared<PlayerProfile>();
    profile->setName(QStringLiteral("PlayerProfile"));
    if (row) {
        profile->setProp(QStringLiteral("playerID"), row->prop(QStringLiteral("playerID")));
        profile->setProp(QStringLiteral("playerName"), row->prop(QStringLiteral("playerName")));
        // The rank has to be kept here: updatePlayerProfile takes none from the reply and passes
        // this one on to the scorecard button.
        profile->setCurrentPosition(row->prop(QStringLiteral("currentRank")).toString());
    }
    _pushSubScreen(profile, _leftMargin);
}

// Fills the screen on top of _articleArray. If another kind of screen is last by now, the cast
// gives null and the reply is dropped; each way out hides the loader.
void LeaderboardView::updatePlayerProfile(const FeedRows& list) {
    MainSwf* shell = docClass();
    auto profile = _articleArray.isEmpty() ? nullptr : std::dynamic_pointer_cast<PlayerProfile>(_articleArray.back());
    if (!shell || !profile) {
        _hideLoader();
        return;
    }
    const double W = shell->_screenWidth, H = shell->_screenHeight, T = shell->menuHeightTop;
    // Only the first row counts. Its fields are, in order, id, name, photo, country and biography,
    // which is why fewer than five make no profile.
    const FeedRow fields = list.isEmpty() ? FeedRow() : list.front();
    // The reader makes a row of whatever the reply held: one without a name is no profile.
    if (fields.size() < 5 || fields[1].toString().trimmed().isEmpty()) {
        auto panel = DefaultContent::getInstance();
        if (!panel->docClass())
            panel->setDocClass(shell->sharedShell());
        panel->setContent(QStringLiteral("players"), W - 10, H - (T + 10), profile);
        _hideLoader();
        return;
    }
    const int id = fields[0].toInt();
    const QString name = fields[1].toString();
    shell->trackPageView(QStringLiteral("Leaderboard/PlayerProfile/") + name);
    profile->setProp(QStringLiteral("playerID"), id);
    profile->setProp(QStringLiteral("playerName"), name);

    if (const auto& mask = profile->mcMask()) {
        mask->setWidth(PHOTO_W);
        mask->setHeight(PHOTO_H);
        mask->setPosition(0, PHOTO_TOP);
    }
    profile->imageContainer()->setPosition(0, PHOTO_TOP);
    profile->setImageWidth(PHOTO_W);
    profile->setImageHeight(PHOTO_H);

    const double textX = PHOTO_W + TEXT_GAP;
    // On a 320-wide screen with a margin of 10 this is 320 - 20 - 210 = 90; on narrower screens it
    // stops at 40, so the width cannot reach zero or below.
    const double textW = std::max(40.0, W - 2 * _leftMargin - textX);
    // Width first, then the texts, then the height check below: the choice of a scroller depends
    // on how tall the filled text is.
    profile->profileText()->setWidth(textW);
    profile->setPlayerName(name);
    profile->setPlayerCountry(fields[3].toString());
    profile->setPlayerBiography(fields[4].toString());
    profile->setPlayerPhoto(fields[2].toString());

    const auto& text = profile->profileTextMC();
    if (text->height() > TEXT_MAX_H) {
        // The scroller takes over the text's place on the screen, so the text itself goes back to
        // the origin.
        text->setPosition(0, 0);
        auto scroller = std::make_shared<Scroller>(text, text->width(), TEXT_MAX_H);
        scroller->setPosition(textX, PHOTO_TOP);
        profile->addChild(scroller);
        profile->setArticleScroller(scroller);
        profile->setScrollerAdded(true);
    } else {
        text->setPosition(textX, PHOTO_TOP);
    }

    // The fixed rows clear the tallest text: it ends at 10 + 400 = 410, this button runs from 435
    // to 495 and the next starts at 515.
    auto stats = buttonRow(*this, *shell, QStringLiteral("Statistics"), QStringLiteral("statisticsButton"), 435,
                           _imagePadding);
    auto card = buttonRow(*this, *shell, QStringLiteral("Scorecard"), QStringLiteral("scorecardButton"), 515,
                          _imagePadding);
    // addStatistics and addScoreCard take a plain DisplayObject and read the name through prop, so
    // it is stored there as well as through the typed setters.
    for (const auto& b : {stats, card}) {
        b->setPlayerID(id);
        b->setPlayerName(name);
        b->setProp(QStringLiteral("playerID"), id);
        b->setProp(QStringLiteral("playerName"), name);
        profile->addChild(b);
    }
    card->setCurrentRank(profile->currentPosition());
    card->setProp(QStringLiteral("currentRank"), profile->currentPosition());
    _hideLoader();
}

} // namespace fenmark
