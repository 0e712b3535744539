/*
 * Fetches a description, hands the parsed XML to the subclass's read() and reports the outcome as
 * one event. load() arms a deadline and a loader; whichever of completion, loader error or
 * deadline comes first goes through stopLoading(), which disarms the others. Both outcomes clean
 * up before they dispatch, so a listener may start the next load from its handler.
 */
#include "player/controller/StreamDescriptionParser.h"
#include "platform/Platform.h"
#include "platform/log/DebugLog.h"
#include "platform/net/UrlLoader.h"
#include "platform/xml/XmlDocument.h"

#include <QUrl>

namespace fenmark::player {

namespace {
void logLine(const char* who, const QString& text) {
    if (auto* p = rt::Platform::currentOrNull())
        p->log().write(QStringLiteral("[%1] %2").arg(QLatin1String(who), text));
}
// Description addresses may carry tokens in their query: logs get the address without it.
QString loggable(const QString& url) { return QUrl(url).adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo).toString(); }
} // namespace

StreamDescriptionParser::StreamDescriptionParser() = default;

// Without this, the deadline or the loader could still call into a destroyed parser.
StreamDescriptionParser::~StreamDescriptionParser() { stopLoading(); }

void StreamDescriptionParser::load(const QString& url) {
    stopLoading();
    // Clears the previous results at once, so the getters do not show the old source while the new
    // one loads.
    reset();
    loader_ = std::make_shared<rt::UrlLoader>();
    rt::RequestOptions options = loader_->options();
    // The loader's own time-outs run on real time, the deadline below on the app's clock: either
    // one ending the load reads as a time-out.
    options.connectTimeoutMs = timeoutMs_;
    options.totalTimeoutMs = timeoutMs_;
    // 2 MiB, or 2097152 bytes.
    options.maxBytes = 2 * 1024 * 1024;
    loader_->setOptions(options);
    loader_->addEventListener(rt::Event::COMPLETE, this, &StreamDescriptionParser::onComplete);
    loader_->addEventListener(rt::DataEvent::IO_ERROR, this, &StreamDescriptionParser::onError);
    if (auto* p = rt::Platform::currentOrNull())
        deadline_ = p->scheduler().callLater(
            timeoutMs_, [this] {
                // The task is already running, so its handle is cleared first and stopLoading()
                // does not try to cancel it.
                deadline_ = 0;
                fail(ERROR_LOAD_TIME_OUT, QStringLiteral("no answer within %1 ms").arg(timeoutMs_));
            },
            this);
    logLine(logName(), QStringLiteral("loading ") + loggable(url));
    loader_->load(url);
}

void StreamDescriptionParser::close() { stopLoading(); }

// Does nothing when idle, so it can be called at any point. Listeners are removed before close(),
// so closing cannot report back here.
void StreamDescriptionParser::stopLoading() {
    if (deadline_) {
        if (auto* p = rt::Platform::currentOrNull())
            p->scheduler().cancel(deadline_);
        deadline_ = 0;
    }
    if (loader_) {
        loader_->removeListenersOf(this);
        loader_->close();
        loader_.reset();
    }
}

void StreamDescriptionParser::onComplete(rt::Event&) {
    if (!loader_)
        return;
    // Taken before stopLoading(), which lets go of the loader.
    const QByteArray bytes = loader_->data();
    stopLoading();
    parseBytes(bytes);
}

void StreamDescriptionParser::onError(rt::Event& e) {
    auto* de = dynamic_cast<rt::DataEvent*>(&e);
    const QString why = de ? de->text : QString();
    // Time-outs are told from other failures only by the loader's text.
    const bool timedOut = why.contains(QLatin1String("time-out")) || why == QLatin1String("stalled");
    fail(timedOut ? ERROR_LOAD_TIME_OUT : ERROR_HTTP_LOAD_FAILED, why);
}

void StreamDescriptionParser::parseBytes(const QByteArray& bytes) {
    reset();
    rt::XmlDocument doc;
    if (!doc.parse(bytes)) {
        fail(ERROR_BAD_XML, doc.error());
        return;
    }
    QString why;
    const int number = read(doc, why);
    if (number != 0) {
        // read() may have filled some fields before it failed.
        reset();
        fail(number, why);
        return;
    }
    // Held across the dispatch, in which a listener may drop its reference to this parser.
    auto hold = keepAlive();
    rt::Event parsed(PARSED);
    dispatchEvent(parsed);
}

void StreamDescriptionParser::fail(int number, const QString& why) {
    stopLoading();
    logLine(logName(), QStringLiteral("error %1: %2").arg(number).arg(why));
    auto hold = keepAlive();
    rt::DataEvent e(ERROR, why);
    e.code = number;
    dispatchEvent(e);
}

} // namespace fenmark::player
