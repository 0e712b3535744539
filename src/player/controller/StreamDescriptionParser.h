#pragma once
#include "platform/events/EventDispatcher.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace rt {
class UrlLoader;
class XmlDocument;
}

namespace fenmark::player {

// What the three stream-description parsers share: the document is fetched over HTTP under a
// deadline, then read by the subclass. Each load ends in exactly one "parsed" or one "error"
// (an rt::DataEvent whose code is one of the numbers below); a new load or close() drops the old one.
class StreamDescriptionParser : public rt::EventDispatcher {
public:
    static inline const QString PARSED = QStringLiteral("parsed");
    static inline const QString ERROR = QStringLiteral("error");

    static constexpr int ERROR_HTTP_LOAD_FAILED = 14;
    static constexpr int ERROR_BAD_XML = 15;
    static constexpr int ERROR_XML_NOT_RSS = 16;
    static constexpr int ERROR_XML_NOT_BOSS = 18;
    static constexpr int ERROR_LOAD_TIME_OUT = 20;

    static constexpr int DEFAULT_TIMEOUT_MS = 15000;

    StreamDescriptionParser();
    ~StreamDescriptionParser() override;

    void load(const QString& url);
    void close();
    bool loading() const { return loader_ != nullptr; }

    int timeoutMs() const { return timeoutMs_; }
    void setTimeoutMs(int ms) { timeoutMs_ = ms > 0 ? ms : DEFAULT_TIMEOUT_MS; }

    // Reads bytes already fetched, as a completed load would (used by tests and by load itself).
    void parseBytes(const QByteArray& bytes);

protected:
    // Reads a well-formed document; returns 0 when it holds what the parser wants, or an error number.
    virtual int read(const rt::XmlDocument& doc, QString& why) = 0;
    virtual void reset() = 0;
    virtual const char* logName() const = 0;

private:
    void onComplete(rt::Event& e);
    void onError(rt::Event& e);
    void fail(int number, const QString& why);
    void stopLoading();

    std::shared_ptr<rt::UrlLoader> loader_;
    quint64 deadline_ = 0;
    int timeoutMs_ = DEFAULT_TIMEOUT_MS;
};

} // namespace fenmark::player
