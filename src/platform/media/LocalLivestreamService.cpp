/*
 * Imitates a streaming player with three pieces of state, started, playing and volume, and one
 * scheduled task. Starting first closes whatever ran before, then checks the key and the channel,
 * and schedules either the refusal or the ready call, so the caller is never called back from
 * inside the start. A shared flag, held weakly by each task, is set false on close and replaced on
 * start, which turns leftover tasks into no-ops.
 */
#include "platform/media/LocalLivestreamService.h"
#include "platform/Platform.h"
#include "platform/log/DebugLog.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {
void logLine(const QString& text) {
    if (auto* p = Platform::currentOrNull())
        p->log().write(QStringLiteral("[LivestreamService] ") + text);
}
} // namespace

LocalLivestreamService::LocalLivestreamService() = default;

LocalLivestreamService::~LocalLivestreamService() { close(); }

bool LocalLivestreamService::validKey(const QString& key) {
    if (key.size() != KEY_LENGTH)
        return false;
    return std::all_of(key.begin(), key.end(), [](QChar c) {
        // The ASCII test is needed because isLetterOrNumber() also accepts letters such as é.
        return c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-'));
    });
}

void LocalLivestreamService::start(const LivestreamOptions& options, std::function<void()> ready,
                                   std::function<void(const QString&)> refused) {
    close();
    *alive_ = false;
    // A new flag for this start: tasks of an earlier start hold the old one, which stays false.
    alive_ = std::make_shared<bool>(true);
    options_ = options;
    QString why;
    if (options.developerKey.isEmpty())
        why = QStringLiteral("no developer key is set (setting livestreamDeveloperKey): the player does not start");
    else if (!validKey(options.developerKey))
        why = QStringLiteral("the developer key is not %1 letters, digits, underscores or hyphens: the player does "
                             "not start")
                  .arg(KEY_LENGTH);
    else if (options.channel.trimmed().isEmpty())
        why = QStringLiteral("no channel: the player does not start");
    auto* p = Platform::currentOrNull();
    if (!p)
        return;
    std::weak_ptr<bool> alive = alive_;
    if (!why.isEmpty()) {
        logLine(why);
        task_ = p->scheduler().callLater(0, [alive, refused, why] {
            if (auto a = alive.lock(); a && *a && refused)
                refused(why);
        });
        return;
    }
    // Without auto-load a valid start ends here: nothing is scheduled and neither callback comes.
    if (!options.autoLoad)
        return;
    logLine(QStringLiteral("channel %1: the local stand-in plays nothing").arg(options.channel.left(100)));
    // A negative delay counts as 0, and even 0 goes through the scheduler.
    task_ = p->scheduler().callLater(std::max(0, options.loadDelayMs), [this, alive, ready] {
        auto a = alive.lock();
        if (!a || !*a)
            return;
        // State is settled before ready() runs, so the callback sees started() true and may itself
        // call pause() or close().
        task_ = 0;
        started_ = true;
        playing_ = options_.autoPlay;
        if (ready)
            ready();
    });
}

void LocalLivestreamService::play() {
    if (started_)
        playing_ = true;
}

void LocalLivestreamService::pause() {
    if (started_)
        playing_ = false;
}

void LocalLivestreamService::setVolume(double volume) {
    // NaN is ignored, since clamp would let it through; 1.7 becomes 1 and -0.2 becomes 0. This
    // works before the start too.
    if (!std::isnan(volume))
        volume_ = std::clamp(volume, 0.0, 1.0);
}

void LocalLivestreamService::close() {
    *alive_ = false;
    if (task_)
        if (auto* p = Platform::currentOrNull())
            p->scheduler().cancel(task_);
    // Volume and options are left alone, so a volume set earlier survives a restart.
    task_ = 0;
    started_ = false;
    playing_ = false;
}

} // namespace rt
