// Media: decoding a 720p H.264 clip and converting each picture to 762x437 for the display, on one
// thread, as a multiple of real time, beside a bare libavcodec decode of the same clip (the floor).
// Time to first picture through the engine (RTMP on demand, HTTP progressive) on the loopback
// fixture, beside bare librtmp/libavformat doing the same (skipped when the fixture is not running).
#include "platform/Platform.h"
#include "platform/log/DebugLog.h"
#include "platform/media/DynamicStream.h"
#include "platform/media/EngineMediaBackend.h"
#include "platform/media/FrameConverter.h"
#include "platform/media/RecordingAudioOutput.h"
#include "platform/media/VideoSink.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <librtmp/rtmp.h>
}

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QProcess>
#include <QThread>
#include <benchmark/benchmark.h>

namespace {

// Each line is cut at its first '=', so a value may itself contain one; eq > 0 drops blank lines
// and lines with an empty key. A file that cannot be opened gives an empty hash, which the
// first-picture benchmarks take as the sign to skip.
QHash<QString, QString> fixture() {
    QHash<QString, QString> env;
    QFile f(qEnvironmentVariable("RIG_DIR", QStringLiteral("/tmp/fenmark-media")) + QStringLiteral("/rig.env"));
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& line : f.readAll().split('\n'))
            if (int eq = line.indexOf('='); eq > 0)
                env.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    return env;
}

// The fixture's 720p clip, or one made here with the ffmpeg command.
QString clip720() {
    // The folder and its default must match those in fixture(), since both look into the same rig.
    QString rig = qEnvironmentVariable("RIG_DIR", QStringLiteral("/tmp/fenmark-media")) + QStringLiteral("/www/clip720.mp4");
    if (QFile::exists(rig))
        return rig;
    QString own = QStringLiteral("/tmp/fenmark-bench-clip720.mp4");
    // The clip stays in /tmp and is reused by later runs. execute() blocks until ffmpeg ends; if
    // no file results, decodeClip reports it when opening fails.
    if (!QFile::exists(own))
        QProcess::execute(QStringLiteral("ffmpeg"),
                          {"-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                           "testsrc2=size=1280x720:rate=30,noise=alls=12:allf=t", "-t", "10", "-c:v", "libx264",
                           "-profile:v", "high", "-b:v", "3M", "-pix_fmt", "yuv420p", own});
    return own;
}

// Decodes every picture on one thread; `convert` also turns each into the display's bitmap.
void decodeClip(benchmark::State& state, bool convert) {
    const QByteArray path = clip720().toUtf8();
    double frames = 0, seconds = 0, media = 0;
    for (auto _ : state) {
        AVFormatContext* fmt = nullptr;
        if (avformat_open_input(&fmt, path.constData(), nullptr, nullptr) < 0 || avformat_find_stream_info(fmt, nullptr) < 0) {
            state.SkipWithError("cannot open the 720p clip");
            return;
        }
        const AVCodec* codec = nullptr;
        int vi = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        AVCodecContext* ctx = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(ctx, fmt->streams[vi]->codecpar);
        // Both fields must be set before avcodec_open2, which reads them. With frame and slice
        // threads off, the elapsed time stands for the work of one thread.
        ctx->thread_count = 1;
        ctx->thread_type = 0;
        avcodec_open2(ctx, codec, nullptr);
        rt::FrameConverter converter;
        AVPacket* pkt = av_packet_alloc();
        AVFrame* f = av_frame_alloc();
        QElapsedTimer t;
        // Opening the clip, probing it and setting up the decoder stay outside the time; demuxing,
        // decoding and, if asked for, conversion are inside.
        t.start();
        long n = 0;
        // One packet may yield no picture or several, because the decoder reorders frames, so this
        // receives until the decoder wants more input or reports its end.
        auto drain = [&] {
            while (avcodec_receive_frame(ctx, f) == 0) {
                ++n;
                if (convert)
                    benchmark::DoNotOptimize(converter.convert(f, 762, 437));
                av_frame_unref(f);
            }
        };
        while (av_read_frame(fmt, pkt) >= 0) {
            if (pkt->stream_index == vi && avcodec_send_packet(ctx, pkt) >= 0)
                drain();
            av_packet_unref(pkt);
        }
        // A null packet tells the decoder that the input is over, so that it releases the pictures
        // it still holds. Without it the last ones would be missing from n.
        avcodec_send_packet(ctx, nullptr);
        drain();
        double s = t.nsecsElapsed() / 1e9;
        state.SetIterationTime(s);
        frames += n;
        seconds += s;
        // Playing time of the decoded pictures: 300 at 30 a second are 10 s, and if they took 2 s
        // to decode, x_real_time is 5.
        media += n / av_q2d(fmt->streams[vi]->avg_frame_rate);
        av_frame_free(&f);
        av_packet_free(&pkt);
        avcodec_free_context(&ctx);
        avformat_close_input(&fmt);
    }
    state.counters["fps"] = frames / seconds;
    state.counters["x_real_time"] = media / seconds;
}

void BM_Decode720pBareFloor(benchmark::State& state) { decodeClip(state, false); }
void BM_DecodeConvert720pTo762x437(benchmark::State& state) { decodeClip(state, true); }
// An iteration decodes the whole clip, so the count is fixed at three instead of being left to the
// library to choose.
BENCHMARK(BM_Decode720pBareFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DecodeConvert720pTo762x437)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Only notes that a picture came; firstFrameEngine polls the flag between rounds of event
// processing.
struct FirstFrame : rt::VideoSink {
    bool got = false;
    void videoFrame(const QImage&, double) override { got = true; }
    void videoCleared() override {}
};

// Through the engine: connect, play, first picture on the app thread.
void firstFrameEngine(benchmark::State& state, bool rtmp) {
    auto env = fixture();
    if (env.isEmpty()) {
        state.SkipWithError("media fixture not running (scripts/media-fixture start)");
        return;
    }
    for (auto _ : state) {
        // Platform, backend and connection are new in each iteration, so no iteration profits from
        // a connection opened by the one before.
        rt::Platform p(rt::Scheduler::Real);
        p.log().setQuiet(true);
        auto backend = std::make_shared<rt::EngineMediaBackend>();
        backend->setAudioFactory([] { return std::make_unique<rt::RecordingAudioOutput>(); });
        p.setMedia(backend);
        QElapsedTimer t;
        t.start();
        auto conn = backend->createConnection();
        conn->connect(rtmp ? env["RIG_RTMP"].section("://", 1) + "/vod" : QString());
        // Events must be processed here for the connection to make progress on this thread. This
        // wait and the one for the picture share one limit of 5000 ms from t.start(): 4 s spent
        // connecting leave 1 s for the picture.
        while (!conn->connected() && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        auto stream = conn->createStream();
        auto sink = std::make_shared<FirstFrame>();
        // The sink is attached before play() so that it is in place for the first picture.
        stream->attachVideo(sink);
        stream->setUseFastStartBuffer(true);
        stream->play(rtmp ? QStringLiteral("clip.mp4") : env["RIG_HTTP"] + "/clip.mp4");
        while (!sink->got && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        // Taken before the closing calls, so teardown is not counted.
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        stream->close();
        conn->close();
    }
}

// Read callback for the AVIOContext. libavformat expects AVERROR_EOF rather than 0 at the end, so
// 0 and negative results both become that.
int readRtmp(void* r, uint8_t* buf, int size) {
    int n = RTMP_Read(static_cast<RTMP*>(r), reinterpret_cast<char*>(buf), size);
    return n > 0 ? n : AVERROR_EOF;
}

// The floor: the bare libraries, blocking, no threads or posting.
void firstFrameBare(benchmark::State& state, bool rtmp) {
    auto env = fixture();
    if (env.isEmpty()) {
        state.SkipWithError("media fixture not running (scripts/media-fixture start)");
        return;
    }
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        RTMP* r = nullptr;
        AVIOContext* io = nullptr;
        // Allocated by hand because pb has to be set before avformat_open_input runs.
        AVFormatContext* fmt = avformat_alloc_context();
        // RTMP_SetupURL takes a writable string and keeps pointers into it, so this array must
        // outlive the session r.
        QByteArray url = (rtmp ? env["RIG_RTMP"] + "/vod/clip.mp4" : env["RIG_HTTP"] + "/clip.mp4").toUtf8();
        if (rtmp) {
            r = RTMP_Alloc();
            RTMP_Init(r);
            RTMP_SetupURL(r, url.data());
            RTMP_Connect(r, nullptr);
            RTMP_ConnectStream(r, 0);
            // The buffer comes from av_malloc because libavformat may free or replace it. The 0
            // makes the context read-only, and the last null means it cannot seek.
            io = avio_alloc_context(static_cast<unsigned char*>(av_malloc(32768)), 32768, 0, r, readRtmp, nullptr, nullptr);
            fmt->pb = io;
            fmt->flags |= AVFMT_FLAG_CUSTOM_IO;
        }
        AVDictionary* o = nullptr;
        // In microseconds: stream probing looks at no more than half a second of media, which
        // would otherwise add to the time measured.
        av_dict_set(&o, "analyzeduration", "500000", 0);
        // RTMP_Read delivers an FLV stream, so the format is named outright and no URL is given;
        // HTTP leaves the format to be detected.
        avformat_open_input(&fmt, rtmp ? nullptr : url.constData(), rtmp ? av_find_input_format("flv") : nullptr, &o);
        av_dict_free(&o);
        avformat_find_stream_info(fmt, nullptr);
        const AVCodec* codec = nullptr;
        int vi = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        AVCodecContext* ctx = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(ctx, fmt->streams[vi]->codecpar);
        avcodec_open2(ctx, codec, nullptr);
        AVPacket* pkt = av_packet_alloc();
        AVFrame* f = av_frame_alloc();
        bool got = false;
        // Stops at the first decoded picture; a packet that yields none just leads to the next.
        while (!got && av_read_frame(fmt, pkt) >= 0) {
            if (pkt->stream_index == vi && avcodec_send_packet(ctx, pkt) >= 0)
                got = avcodec_receive_frame(ctx, f) == 0;
            av_packet_unref(pkt);
        }
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        av_frame_free(&f);
        av_packet_free(&pkt);
        avcodec_free_context(&ctx);
        avformat_close_input(&fmt);
        // avformat_close_input leaves a custom pb to its owner. The buffer is freed through io,
        // since it may no longer be the one allocated above, and r goes last because io reads from
        // it.
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
        if (r) {
            RTMP_Close(r);
            RTMP_Free(r);
        }
    }
}

void BM_FirstFrameRtmpBareFloor(benchmark::State& s) { firstFrameBare(s, true); }
void BM_FirstFrameRtmpEngine(benchmark::State& s) { firstFrameEngine(s, true); }
void BM_FirstFrameHttpBareFloor(benchmark::State& s) { firstFrameBare(s, false); }
void BM_FirstFrameHttpEngine(benchmark::State& s) { firstFrameEngine(s, false); }
BENCHMARK(BM_FirstFrameRtmpBareFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FirstFrameRtmpEngine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FirstFrameHttpBareFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FirstFrameHttpEngine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    // Must come before the QGuiApplication, which picks its platform plugin when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
