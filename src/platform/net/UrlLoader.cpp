/*
 * Loads a URL through a network backend and turns the backend's callbacks into events sent from
 * scheduler tasks. Each request carries the generation number current when it started; close()
 * raises that number, so tasks queued for an older request are skipped. Handlers may call load()
 * or close() themselves, so the number is checked again between two events of one answer.
 */
#include "platform/net/UrlLoader.h"
#include "platform/Platform.h"
#include "platform/net/UrlPolicy.h"

namespace rt {

UrlLoader::UrlLoader(std::shared_ptr<NetworkBackend> backend) : ownBackend_(std::move(backend)) {}

UrlLoader::~UrlLoader() {
    close();
}

// Remembers which platform backend took the request, so that close() cancels on that one.
// usedShared_ tells a shared backend that has since gone from one that was never shared.
NetworkBackend *UrlLoader::backend() {
    if (ownBackend_)
        return ownBackend_.get();
    NetworkBackend &b = Platform::current().network();
    usedBackend_ = b.weak_from_this();
    usedShared_ = !usedBackend_.expired();
    usedRaw_ = &b;
    return &b;
}

void UrlLoader::post(quint64 gen, std::function<void()> fn) {
    if (!scheduler_)
        return;
    scheduler_->callLater(
        0,
        [this, gen, fn = std::move(fn)] {
            // Compared when the task runs, not when it is queued: a task of generation 4 is
            // skipped once close() has made it 5.
            if (gen == generation_)
                fn();
        },
        this);
}

void UrlLoader::load(const QString &url) {
    close();
    // Must be read after close(), which has just raised it.
    const quint64 gen = generation_;
    scheduler_ = &Platform::current().scheduler();
    url_ = url;
    data_.clear();
    status_ = 0;
    bytesLoaded_ = bytesTotal_ = 0;
    loading_ = true;

    QString reason;
    // A refused address gives an "ioError" with code 0 and no "open", and the backend is never
    // asked.
    if (UrlPolicy::parseWebUrl(url, &reason).isEmpty()) {
        post(gen, [this, gen, reason] { onFailed(gen, reason, 0); });
        return;
    }
    post(gen, [this] {
        Event e(Event::OPEN);
        dispatchEvent(e);
    });

    // The backend may call back after this loader is gone, so each callback tests self before
    // touching this.
    OwnerRef self(this);
    RequestCallbacks cb;
    cb.progress = [this, self, gen](qint64 loaded, qint64 total) {
        if (self.alive())
            post(gen, [this, gen, loaded, total] { onProgress(gen, loaded, total); });
    };
    cb.done = [this, self, gen](const QByteArray &body, int status) {
        if (self.alive())
            post(gen, [this, gen, body, status] { onDone(gen, body, status); });
    };
    cb.failed = [this, self, gen](const QString &why, int status) {
        if (self.alive())
            post(gen, [this, gen, why, status] { onFailed(gen, why, status); });
    };
    NetworkBackend *b = backend();
    handle_ = b->get(url, options_, std::move(cb));
}

void UrlLoader::close() {
    ++generation_; // whatever is queued or still in flight for the old request is dropped
    loading_ = false;
    if (handle_) {
        const auto h = handle_;
        handle_ = 0;
        if (ownBackend_)
            ownBackend_->cancel(h);
        else if (!usedShared_ || usedBackend_.lock())
            usedRaw_->cancel(h); // a backend not owned by a shared pointer lives as long as the app
    }
}

void UrlLoader::onProgress(quint64 gen, qint64 loaded, qint64 total) {
    (void)gen;
    bytesLoaded_ = loaded;
    // An unknown total arrives as -1 and is shown as 0.
    bytesTotal_ = total < 0 ? 0 : total;
    ProgressEvent e(ProgressEvent::PROGRESS, bytesLoaded_, bytesTotal_);
    dispatchEvent(e);
}

bool UrlLoader::dispatchStatus(quint64 gen, int status) {
    status_ = status;
    DataEvent e(HTTP_STATUS, QString::number(status));
    e.code = status;
    const LifeWatch life = watchLife();
    dispatchEvent(e);
    // A handler may have destroyed the loader, so life is tested before generation_ is read.
    return !life.gone() && gen == generation_;
}

void UrlLoader::onDone(quint64 gen, const QByteArray &body, int status) {
    handle_ = 0;
    data_ = body;
    bytesLoaded_ = body.size();
    // With no announced total, a body of 500 bytes ends as 500 of 500.
    if (bytesTotal_ < bytesLoaded_)
        bytesTotal_ = bytesLoaded_;
    if (!dispatchStatus(gen, status))
        return;
    loading_ = false;
    Event e(Event::COMPLETE);
    dispatchEvent(e);
}

// A 404 sends "httpStatus" and then "ioError", both with code 404; status 0 sends only "ioError".
void UrlLoader::onFailed(quint64 gen, const QString &reason, int status) {
    handle_ = 0;
    if (status > 0 && !dispatchStatus(gen, status))
        return;
    loading_ = false;
    DataEvent e(DataEvent::IO_ERROR, reason);
    e.code = status;
    dispatchEvent(e);
}

} // namespace rt
