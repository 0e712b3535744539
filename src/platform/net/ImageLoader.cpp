/*
 * Fetches a picture through an inner UrlLoader and turns the received bytes into a QImage. Open,
 * progress, status and error events are rebuilt and dispatched again from this object. Completion
 * goes through onComplete() first, which decodes the body and then sends either "complete" or an
 * "ioError". decode() keeps no state, so it also works on bytes that came from elsewhere.
 */
#include "platform/net/ImageLoader.h"

#include <QBuffer>
#include <QImageReader>

namespace rt {

ImageLoader::ImageLoader(std::shared_ptr<NetworkBackend> backend) : loader_(std::move(backend)) {
    loader_.addEventListener(Event::OPEN, this, "open", [this](Event &) {
        Event e(Event::OPEN);
        dispatchEvent(e);
    });
    loader_.addEventListener(ProgressEvent::PROGRESS, this, "progress", [this](Event &ev) {
        // The casts in these handlers rely on UrlLoader sending PROGRESS as a ProgressEvent, and
        // HTTP_STATUS and IO_ERROR as DataEvents.
        auto &p = static_cast<ProgressEvent &>(ev);
        ProgressEvent e(ProgressEvent::PROGRESS, p.bytesLoaded, p.bytesTotal);
        dispatchEvent(e);
    });
    loader_.addEventListener(UrlLoader::HTTP_STATUS, this, "status", [this](Event &ev) {
        auto &d = static_cast<DataEvent &>(ev);
        DataEvent e(UrlLoader::HTTP_STATUS, d.text);
        e.code = d.code;
        dispatchEvent(e);
    });
    loader_.addEventListener(DataEvent::IO_ERROR, this, "error", [this](Event &ev) {
        auto &d = static_cast<DataEvent &>(ev);
        DataEvent e(DataEvent::IO_ERROR, d.text);
        e.code = d.code;
        dispatchEvent(e);
    });
    loader_.addEventListener(Event::COMPLETE, this, "complete", [this](Event &ev) { onComplete(ev); });
}

void ImageLoader::load(const QString &url) {
    // image() is null from here until a new picture decodes, and stays null if the load fails.
    image_ = QImage();
    loader_.load(url);
}

void ImageLoader::close() {
    loader_.close();
}

void ImageLoader::onComplete(Event &) {
    QString reason;
    image_ = decode(loader_.data(), maxDimension_, &reason);
    if (image_.isNull()) {
        DataEvent e(DataEvent::IO_ERROR, reason);
        // The transfer itself succeeded, so this error can carry code 200 with a reason such as
        // "not an image".
        e.code = loader_.status();
        dispatchEvent(e);
        return;
    }
    Event e(Event::COMPLETE);
    dispatchEvent(e);
}

QImage ImageLoader::decode(const QByteArray &bytes, int maxDimension, QString *reason) {
    auto refuse = [&](const QString &why) {
        if (reason)
            *reason = why;
        return QImage();
    };
    if (bytes.isEmpty())
        return refuse(QStringLiteral("empty image"));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        return refuse(QStringLiteral("not an image"));
    // Refuse oversized pictures before decoding them, so a small file cannot claim gigabytes.
    const QSize size = reader.size();
    // Each side is compared, not the area: with a cap of 4096, 4096x4096 passes and 4097x1 is
    // refused.
    auto tooLarge = [&](QSize s) { return s.width() > maxDimension || s.height() > maxDimension; };
    if (size.isValid() && tooLarge(size))
        return refuse(QStringLiteral("image too large: %1x%2").arg(size.width()).arg(size.height()));
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return refuse(QStringLiteral("image could not be decoded: ") + reader.errorString());
    // A format that does not tell its size up front skipped the first check, so the decoded
    // picture is measured too.
    if (tooLarge(image.size()))
        return refuse(QStringLiteral("image too large: %1x%2").arg(image.width()).arg(image.height()));
    if (reason)
        reason->clear();
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace rt
