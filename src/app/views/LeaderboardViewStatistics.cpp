// The statistics sub-screen of the Leaderboard tab: the player against the field, bar by bar.
#include "app/components/BouncyBar.h"
#include "app/components/DefaultContent.h"
#include "app/components/leaderboard/StatisticsScreen.h"
#include "app/components/leaderboard/StatisticsSegment.h"
#include "app/shell/MainSwf.h"
#include "app/views/LeaderboardView.h"
#include "platform/text/TextField.h"

#include <algorithm>
#include <cmath>

namespace fenmark {

namespace {

constexpr double DISPLAY_SCALE = 1.35;
constexpr double MIN_SCALE = 0.1;
constexpr double MAX_SCALE = 1.4;
constexpr double LABEL_GAP = 6;

// The larger value keeps the full bar, the smaller gets its share; never under a tenth.
void scaleBars(BouncyBar& player, BouncyBar& field, double p, double f) {
    double ps = 1, fs = 1;
    if (f > p)
        ps = p / f;
    else if (f < p)
        fs = f / p;
    // A share of an infinite value is not a length; keep the full bar then.
    if (!std::isfinite(ps))
        ps = 1;
    if (!std::isfinite(fs))
        fs = 1;
    ps = std::clamp(ps, MIN_SCALE, MAX_SCALE);
    fs = std::clamp(fs, MIN_SCALE, MAX_SCALE);
    if (f == 0)
        fs = MIN_SCALE;
    if (p == 0)
        ps = MIN_SCALE;
    player.setScaleX(ps);
    field.setScaleX(fs);
}

} // namespace

QString LeaderboardView::getStatName(const QString& key) {
    if (key == u"greens")
        return QStringLiteral("Greens Hit");
    if (key == u"fairways")
        return QStringLiteral("Fairways Hit");
    if (key == u"sand")
        return QStringLiteral("Sand Saves");
    if (key == u"putts")
        return QStringLiteral("Putts Per Hole");
    if (key == u"driving")
        return QStringLiteral("Avg. Driving Distance");
    return key;
}

void LeaderboardView::addStatistics(const std::shared_ptr<rt::DisplayObject>& button) {
    auto screen = std::make_shared<StatisticsScreen>();
    screen->setName(QStringLiteral("StatisticsScreen"));
    _pushSubScreen(screen, _leftMargin);
    const QString name = button ? button->prop(QStringLiteral("playerName")).toString() : QString();
    screen->setPlayerName(name);
    if (MainSwf* shell = docClass())
        shell->trackPageView(QStringLiteral("Leaderboard/PlayerProfile/Statistics/") + name);
}

void LeaderboardView::updatePlayerStats(const FeedRows& stats) {
    MainSwf* shell = docClass();
    auto screen = _articleArray.isEmpty() ? nullptr : std::dynamic_pointer_cast<StatisticsScreen>(_articleArray.back());
    if (!shell || !screen) {
        _hideLoader();
        return;
    }
    const double H = shell->_screenHeight, T = shell->menuHeightTop;
    // A feed that failed, or held no statistic, would leave the header alone on the screen.
    const bool any = std::any_of(stats.cbegin(), stats.cend(), [](const FeedRow& r) { return r.size() >= 6; });
    if (!any) {
        auto panel = DefaultContent::getInstance();
        if (!panel->docClass())
            panel->setDocClass(shell->sharedShell());
        panel->setContent(QStringLiteral("players"), shell->_screenWidth - 10, H - (T + 10), screen);
        _hideLoader();
        return;
    }
    const double rowW = std::max(0.0, double(shell->_screenWidth) - 2 * _leftMargin);
    double y = screen->height() + 30;
    // Five rows share the room under the header; a screen too short still gets visible rows.
    double rowH = (H - (y + T + 20)) / 5;
    if (!std::isfinite(rowH) || rowH < 40)
        rowH = 40;

    for (auto it = stats.crbegin(); it != stats.crend(); ++it) {
        const FeedRow& row = *it;
        if (row.size() < 6)
            continue;
        auto seg = std::make_shared<StatisticsSegment>();
        seg->setDocClass(shell->sharedShell());
        seg->setY(y);
        if (auto bg = seg->child<rt::DisplayObject>(QStringLiteral("bg"))) {
            bg->setWidth(rowW);
            bg->setHeight(rowH);
        }
        seg->setStatName(getStatName(row[0].toString()));
        seg->setStatLabel(row[4].toString());
        seg->setFieldLabel(row[5].toString());
        if (auto name = seg->child<rt::TextField>(QStringLiteral("stat_name")))
            name->setX(10);
        // Added before the bars are scaled: a bar reaching the stage resets its width.
        screen->addChild(seg);

        const auto& display = seg->statsDisplay();
        const double unscaled = display->height();
        display->setScaleX(DISPLAY_SCALE);
        display->setScaleY(DISPLAY_SCALE);
        display->setPosition(10, std::max(30.0, (rowH - unscaled) / 2));
        y += seg->height();

        const double p = row[1].toDouble(), f = row[2].toDouble();
        scaleBars(*seg->displayStatBar(), *seg->displayFieldBar(), p, f);
        for (const auto& [bar, label] : {std::pair{seg->displayStatBar(), QStringLiteral("statLabelText")},
                                         std::pair{seg->displayFieldBar(), QStringLiteral("fieldLabelText")}})
            if (auto t = display->child<rt::TextField>(label)) {
                t->setX(bar->x() + bar->width() + LABEL_GAP);
                t->setY(bar->y() + (bar->height() - t->height()) / 2);
            }
    }
    _hideLoader();
}

} // namespace fenmark
