#pragma once
#include "platform/Platform.h"
#include "platform/net/FakeNetwork.h"
#include "toolkit/control/AppContext.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

namespace fenmark::testing {

// PNG bytes of a plain picture of the given size.
inline QByteArray pngBytes(int w, int h, quint32 argb = 0xFF2F7A4E) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(argb);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// A fresh app on the virtual clock with fixture HTTP.
class LoaderFixture : public ::testing::Test {
protected:
    rt::Platform p{rt::Scheduler::Virtual};
    fenmark::AppContext ctx{p};
    std::shared_ptr<rt::FakeNetwork> net = std::make_shared<rt::FakeNetwork>();

    LoaderFixture() { p.setNetwork(net); }

    void advance(qint64 ms) { p.scheduler().advance(ms); }
    // Runs exactly one more display frame.
    void frame() {
        const qint64 at = p.scheduler().frameCount();
        while (p.scheduler().frameCount() == at)
            p.scheduler().advance(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
};

} // namespace fenmark::testing
