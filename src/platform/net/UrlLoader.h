#pragma once
#include "platform/events/EventDispatcher.h"
#include "platform/net/NetworkBackend.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <memory>

namespace rt {

class Scheduler;

// The runtime's loader of text and binary data. Events: "open", "progress" (ProgressEvent),
// "httpStatus" (DataEvent, code = status), then "complete" or "ioError" (DataEvent with the reason).
// Every event comes from the scheduler on the app thread, never from inside load(); after close(),
// or a new load(), nothing of the old request is delivered.
class UrlLoader : public EventDispatcher {
public:
    static inline const QString HTTP_STATUS = QStringLiteral("httpStatus");

    // Without a backend the current platform's network is used.
    explicit UrlLoader(std::shared_ptr<NetworkBackend> backend = nullptr);
    ~UrlLoader() override;

    void load(const QString &url);
    void close();

    const QByteArray &data() const { return data_; }
    QString text() const { return QString::fromUtf8(data_); }
    const QString &url() const { return url_; }
    bool loading() const { return loading_; }
    int status() const { return status_; }
    qint64 bytesLoaded() const { return bytesLoaded_; }
    qint64 bytesTotal() const { return bytesTotal_; }

    const RequestOptions &options() const { return options_; }
    void setOptions(const RequestOptions &o) { options_ = o; }

private:
    void post(quint64 gen, std::function<void()> fn);
    NetworkBackend *backend();
    void onProgress(quint64 gen, qint64 loaded, qint64 total);
    void onDone(quint64 gen, const QByteArray &body, int status);
    void onFailed(quint64 gen, const QString &reason, int status);
    bool dispatchStatus(quint64 gen, int status); // false when a handler moved on

    std::shared_ptr<NetworkBackend> ownBackend_;
    std::weak_ptr<Object> usedBackend_;
    NetworkBackend *usedRaw_ = nullptr;
    bool usedShared_ = false;
    QPointer<Scheduler> scheduler_;
    NetworkBackend::Handle handle_ = 0;
    quint64 generation_ = 0;
    RequestOptions options_;
    QString url_;
    QByteArray data_;
    bool loading_ = false;
    int status_ = 0;
    qint64 bytesLoaded_ = 0;
    qint64 bytesTotal_ = 0;
};

} // namespace rt
