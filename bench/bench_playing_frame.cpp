// A playing frame of a 720p source in the app's 762x437 player: the picture decoded (libavcodec),
// converted to the display's bitmap format (as the engine does), handed to the player's video
// surface (the rt::Bitmap takes it) and the stage painted, as the window paints it. CPU time of this
// thread per frame, and as a share of the 33 ms a frame may take at 30 frames a second. Beside it,
// from the same run and the same packets, its floor: libavcodec alone decoding them.
//
// Two placements: the player upright on a stage of its own size, and turned a quarter clockwise on
// the phone's 480x800 stage, as the overlay shows it.
//
// The 720p source is made for the run by scripts/sample-clips into a temporary folder.
#include "BenchSupport.h"

#include "platform/Platform.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Stage.h"
#include "platform/log/DebugLog.h"
#include "platform/media/FakeMediaBackend.h"
#include "platform/media/FrameConverter.h"
#include "platform/store/MemoryStore.h"
#include "player/model/Model.h"
#include "player/view/VideoView.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace {

constexpr int PLAYER_W = 762, PLAYER_H = 437;
constexpr double FRAME_BUDGET_US = 1e6 / 30;

// The 720p source's video packets, read once into memory so that no file read is timed.
struct Source {
    std::vector<AVPacket*> packets;
    AVCodecParameters* par = nullptr;
    QString error;

    Source() {
        const QString script = QStringLiteral(FENMARK_SOURCE_DIR "/scripts/sample-clips");
        const QString file = dir.filePath(QStringLiteral("clip720.mp4"));
        if (QProcess::execute(QStringLiteral("bash"), {script, QStringLiteral("--one"), file,
                                                      QStringLiteral("1280x720"), QStringLiteral("10")}) != 0) {
            error = QStringLiteral("scripts/sample-clips could not make the 720p source (is ffmpeg there?)");
            return;
        }
        AVFormatContext* fmt = nullptr;
        const QByteArray path = file.toUtf8();
        if (avformat_open_input(&fmt, path.constData(), nullptr, nullptr) < 0 ||
            avformat_find_stream_info(fmt, nullptr) < 0) {
            error = QStringLiteral("cannot open the 720p source");
            avformat_close_input(&fmt);
            return;
        }
        const int vi = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        par = avcodec_parameters_alloc();
        avcodec_parameters_copy(par, fmt->streams[vi]->codecpar);
        AVPacket* pkt = av_packet_alloc();
        while (av_read_frame(fmt, pkt) >= 0) {
            if (pkt->stream_index == vi)
                packets.push_back(av_packet_clone(pkt));
            av_packet_unref(pkt);
        }
        av_packet_free(&pkt);
        avformat_close_input(&fmt);
    }
    ~Source() {
        for (AVPacket*& p : packets)
            av_packet_free(&p);
        avcodec_parameters_free(&par);
    }

    QTemporaryDir dir;
};

// One decoder, single-threaded so that all of its work is on the thread measured.
struct Decoder {
    AVCodecContext* ctx = nullptr;
    AVFrame* frame = av_frame_alloc();
    size_t next = 0;

    explicit Decoder(const AVCodecParameters* par) {
        const AVCodec* codec = avcodec_find_decoder(par->codec_id);
        ctx = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(ctx, par);
        ctx->thread_count = 1;
        ctx->thread_type = 0;
        avcodec_open2(ctx, codec, nullptr);
    }
    ~Decoder() {
        av_frame_free(&frame);
        avcodec_free_context(&ctx);
    }
    // The next picture, feeding packets as the decoder asks; from the start again at the end.
    const AVFrame* decode(const std::vector<AVPacket*>& packets) {
        av_frame_unref(frame);
        while (true) {
            const int got = avcodec_receive_frame(ctx, frame);
            if (got == 0)
                return frame;
            if (got == AVERROR_EOF) {
                avcodec_flush_buffers(ctx);
                next = 0;
            } else if (next < packets.size()) {
                avcodec_send_packet(ctx, packets[next++]);
            } else {
                avcodec_send_packet(ctx, nullptr);
            }
        }
    }
};

// The player's video surface on a stage, as the app has it: upright, or turned onto the phone.
struct Player {
    explicit Player(bool turned)
        : platform(rt::Scheduler::Virtual, turned ? 480 : PLAYER_W, turned ? 800 : PLAYER_H),
          screen(platform.stage().stageWidth(), platform.stage().stageHeight(), QImage::Format_ARGB32_Premultiplied) {
        platform.setMedia(std::make_shared<rt::FakeMediaBackend>());
        platform.setStore(std::make_shared<rt::MemoryStore>());
        platform.setLog(std::make_shared<rt::DebugLog>(true));
        model = std::make_shared<fenmark::player::Model>(QVariantMap{{QStringLiteral("mode"), QStringLiteral("overlay")}});
        view = std::make_shared<fenmark::player::VideoView>(model, PLAYER_W, PLAYER_H);
        if (turned) {
            // A quarter turn clockwise about its top-left corner, below the overlay's header.
            view->setRotation(90);
            view->setPosition(480 - 43, 0);
        }
        platform.stage().addChild(view);
        model->resize(PLAYER_W, PLAYER_H);
        view->scaleVideo(1280, 720); // the size the metadata gives
        paint();
    }
    void paint() {
        rt::Stage& stage = platform.stage();
        if (!stage.damaged())
            return;
        QPainter p(&screen);
        p.fillRect(screen.rect(), Qt::black);
        rt::renderTree(stage, p, QTransform());
        p.end();
        stage.markPainted();
    }

    rt::Platform platform;
    QImage screen;
    std::shared_ptr<fenmark::player::Model> model;
    std::shared_ptr<fenmark::player::VideoView> view;
};

void BM_PlayingFrame720p(benchmark::State& state) {
    static Source source;
    if (!source.error.isEmpty() || source.packets.empty()) {
        state.SkipWithError(qPrintable(source.error.isEmpty() ? QStringLiteral("no video packets") : source.error));
        return;
    }
    Player player(state.range(0) != 0);
    Decoder playing(source.par), bare(source.par);
    rt::FrameConverter converter;
    double decodeUs = 0, convertUs = 0, uploadUs = 0, paintUs = 0, bareUs = 0;
    double t = 0;
    for (auto _ : state) {
        const double t0 = bench::cpuSeconds();
        const AVFrame* f = playing.decode(source.packets);
        const double t1 = bench::cpuSeconds();
        const QImage picture = converter.convert(f);
        const double t2 = bench::cpuSeconds();
        player.view->videoFrame(picture, t += 1.0 / 30);
        const double t3 = bench::cpuSeconds();
        player.paint();
        const double t4 = bench::cpuSeconds();
        benchmark::DoNotOptimize(bare.decode(source.packets));
        const double t5 = bench::cpuSeconds();
        decodeUs += (t1 - t0) * 1e6;
        convertUs += (t2 - t1) * 1e6;
        uploadUs += (t3 - t2) * 1e6;
        paintUs += (t4 - t3) * 1e6;
        bareUs += (t5 - t4) * 1e6;
        benchmark::DoNotOptimize(player.screen.constBits());
    }
    const double n = double(state.iterations());
    const double frameUs = (decodeUs + convertUs + uploadUs + paintUs) / n;
    state.counters["frame_us"] = frameUs;
    state.counters["decode_us"] = decodeUs / n;
    state.counters["convert_us"] = convertUs / n;
    state.counters["upload_us"] = uploadUs / n;
    state.counters["paint_us"] = paintUs / n;
    state.counters["bare_decode_us"] = bareUs / n;
    state.counters["budget_pct"] = frameUs / FRAME_BUDGET_US * 100;
    state.counters["bare_budget_pct"] = bareUs / n / FRAME_BUDGET_US * 100;
    state.counters["x_bare_decode"] = bareUs > 0 ? frameUs * n / bareUs : 0;
    const QSize surface(int(player.view->video()->width()), int(player.view->video()->height()));
    state.SetLabel(QStringLiteral("%1, picture %2x%3")
                       .arg(state.range(0) ? QStringLiteral("turned on the phone") : QStringLiteral("upright"))
                       .arg(surface.width())
                       .arg(surface.height())
                       .toStdString());
}
// 300 frames: ten seconds of the source, its key frames and the frames between them alike.
BENCHMARK(BM_PlayingFrame720p)->Arg(0)->Arg(1)->Iterations(300)->Repetitions(3)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return bench::run(argc, argv); }
