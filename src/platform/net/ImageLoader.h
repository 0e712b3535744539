#pragma once
#include "platform/events/EventDispatcher.h"
#include "platform/net/UrlLoader.h"

#include <QImage>

namespace rt {

// Loads a picture through a UrlLoader and decodes it with QImageReader. Same events as UrlLoader;
// "complete" only once the picture is decoded, a picture that cannot be decoded or is larger than
// the dimension cap is an "ioError".
class ImageLoader : public EventDispatcher {
public:
    static constexpr int DEFAULT_MAX_DIMENSION = 4096;

    explicit ImageLoader(std::shared_ptr<NetworkBackend> backend = nullptr);
    ~ImageLoader() override = default;

    void load(const QString &url);
    void close();

    const QImage &image() const { return image_; }
    const QString &url() const { return loader_.url(); }
    bool loading() const { return loader_.loading(); }
    int maxDimension() const { return maxDimension_; }
    void setMaxDimension(int px) { maxDimension_ = px > 0 ? px : DEFAULT_MAX_DIMENSION; }
    UrlLoader &loader() { return loader_; }

    // Decodes the bytes; a null image with the reason set on failure.
    static QImage decode(const QByteArray &bytes, int maxDimension, QString *reason = nullptr);

private:
    void onComplete(Event &e);

    UrlLoader loader_;
    QImage image_;
    int maxDimension_ = DEFAULT_MAX_DIMENSION;
};

} // namespace rt
