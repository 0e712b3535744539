/*
 * Plays one media source on two threads joined by a queue that mutex_ guards. readerMain() opens
 * the source, through RtmpSession or over HTTP, and pushes Items; decoderMain() takes them in
 * order, decodes them, writes the sound and hands out pictures as the clock reaches them. A seek
 * or a switch is only recorded by the public call; the reader carries it out and pushes a Flush,
 * which makes the decoder start over. Codec parameters travel in the same queue ahead of the
 * packets that need them. start() creates both threads and stop() joins them.
 */
#include "platform/media/StreamEngine.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/FrameConverter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libavutil/time.h>
#include <libswresample/swresample.h>
}

#include <chrono>
#include <vector>

namespace rt {

// One entry of the queue from reader to decoder. It owns its packet and parameters, so dropping an
// entry, or clearing the queue, releases them; both free functions accept the null pointers that
// other kinds carry. A pts of -1 means the packet had no usable time.
struct StreamEngine::Item {
    enum Kind { Packet, Announce, Flush, Eof } kind = Packet;
    AVPacket* pkt = nullptr;
    AVCodecParameters* par = nullptr;
    AVRational tb{1, 1000};
    int stream = -1;
    double pts = -1;
    int generation = 0;
    double dropBefore = -1; // Flush: pictures before this time are decoded but not shown
    bool failed = false;    // Eof: the source broke, no end of stream is reported
    ~Item() {
        av_packet_free(&pkt);
        avcodec_parameters_free(&par);
    }
    // The marker that starts a new generation of pictures (a seek, a switch, a new subscription).
    static std::unique_ptr<Item> flush(int generation, double dropBefore = -1) {
        auto f = std::make_unique<Item>();
        f->kind = Flush;
        f->generation = generation;
        f->dropBefore = dropBefore;
        return f;
    }
};

namespace {

using Steady = std::chrono::steady_clock;

// State for FFmpeg's interrupt callback, which is polled during blocking calls. The reader sets a
// new deadline before each open, seek and read.
struct Interrupt {
    const std::atomic<bool>* stop;
    int64_t deadline = 0; // av_gettime_relative; 0: none
    bool fired = false;
};

// A nonzero result makes FFmpeg give up the call. Only the deadline sets fired, so the caller can
// tell a timeout from a stop() even though both abort the call the same way.
int onInterrupt(void* p) {
    auto* in = static_cast<Interrupt*>(p);
    if (in->stop->load())
        return 1;
    if (in->deadline > 0 && av_gettime_relative() > in->deadline) {
        in->fired = true;
        return 1;
    }
    return 0;
}

struct RtmpIo {
    RtmpSession* session;
    QByteArray pending;
    int pos = 0;
};

// Feeds the FLV bytes of an RTMP session to the demuxer. One readFlv() may deliver more than the
// demuxer asks for, so the rest waits in pending: 50000 bytes asked for 32768 at a time come out
// as 32768 and then 17232. Any failure of the session turns into AVERROR_EOF here, so the reader
// has to ask the session why the data ended.
int readRtmp(void* opaque, uint8_t* buf, int size) {
    auto* io = static_cast<RtmpIo*>(opaque);
    if (io->pos >= io->pending.size()) {
        io->pending.clear();
        io->pos = 0;
        if (!io->session->readFlv(io->pending))
            return AVERROR_EOF;
    }
    int n = std::min(size, int(io->pending.size()) - io->pos);
    std::memcpy(buf, io->pending.constData() + io->pos, size_t(n));
    io->pos += n;
    return n;
}

QString avError(int e) {
    char b[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(e, b, sizeof b);
    return QString::fromUtf8(b);
}

// What the reader holds open: the demuxer, and for RTMP the session under it.
struct Opened {
    AVFormatContext* fmt = nullptr;
    AVIOContext* io = nullptr;
    std::unique_ptr<RtmpSession> session;
    std::unique_ptr<RtmpIo> rtmpIo;
    Interrupt intr;

    // The order follows who uses whom: the demuxer reads through io, io calls readRtmp() with
    // rtmpIo, and rtmpIo points to the session. The buffer is freed through io->buffer because
    // FFmpeg may have replaced the one that was allocated. Each pointer is null afterwards, so a
    // second call does nothing.
    void close() {
        if (fmt)
            avformat_close_input(&fmt);
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
        rtmpIo.reset();
        session.reset();
    }
    ~Opened() { close(); }
};

} // namespace

StreamEngine::StreamEngine(Callbacks callbacks, AudioOutput* audio, Timing timing)
    : cb_(std::move(callbacks)), audio_(audio), timing_(timing) {}

StreamEngine::~StreamEngine() { stop(); }

// Joins threads of an earlier run before stop_ is cleared; the other way round, they could miss
// the stop and run on beside the new ones. The plain fields are then reset while no worker thread
// exists.
void StreamEngine::start(const Source& source, double startSeconds) {
    stop();
    stop_ = false;
    {
        std::lock_guard lock(mutex_);
        source_ = source;
        startAt_ = startSeconds;
        queue_.clear();
        paused_ = seekPending_ = switchPending_ = false;
    }
    bufferFullFlag_ = false;
    firstSoundMs_ = -1;
    startedUs_ = av_gettime_relative();
    time_ = startSeconds;
    reader_ = std::thread([this] { readerMain(); });
    decoder_ = std::thread([this] { decoderMain(); });
}

// Must not run on the reader or decoder thread, so not from a callback either, since a thread
// cannot join itself. stop_ is set before mutex_ is taken and the notify comes after: a waiter
// that tests stop_ under the lock either sees it or is already asleep and gets woken. interrupt()
// breaks off an RTMP call that the condition variable cannot reach.
void StreamEngine::stop() {
    stop_ = true;
    {
        std::lock_guard lock(mutex_);
        if (activeSession_)
            activeSession_->interrupt();
    }
    cv_.notify_all();
    if (reader_.joinable())
        reader_.join();
    if (decoder_.joinable())
        decoder_.join();
    std::lock_guard lock(mutex_);
    queue_.clear();
}

void StreamEngine::setPaused(bool paused) {
    {
        std::lock_guard lock(mutex_);
        paused_ = paused;
    }
    cv_.notify_all();
}

// Only the latest target is kept, so several quick seeks cost one. Negative times become 0.
void StreamEngine::seek(double seconds) {
    {
        std::lock_guard lock(mutex_);
        seekPending_ = true;
        seekTarget_ = std::max(0.0, seconds);
    }
    cv_.notify_all();
}

// As with seek(), a later request replaces one not yet taken. The generation comes from the caller
// and returns with every picture of the new source, which lets the caller tell old pictures from
// new ones.
void StreamEngine::switchTo(const Source& source, int generation) {
    {
        std::lock_guard lock(mutex_);
        switchPending_ = true;
        switchSource_ = source;
        switchGeneration_ = generation;
    }
    cv_.notify_all();
}

void StreamEngine::setMaxBuffer(double seconds) {
    std::lock_guard lock(mutex_);
    maxBuffer_ = std::max(0.1, seconds);
}

// Seconds that must be queued before playback starts or resumes, at least 0.05. bufferTime_, the
// figure shown to the outside, takes the new value at once.
void StreamEngine::setStartBuffer(double seconds) {
    std::lock_guard lock(mutex_);
    startBuffer_ = std::max(0.05, seconds);
    bufferTime_ = startBuffer_;
}

void StreamEngine::push(std::unique_ptr<Item> item) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(item));
    }
    cv_.notify_all();
}

// Seconds of media still ahead of the clock; the caller must hold mutex_. Packets without a time
// and the other kinds are skipped. With packets from 10.0 to 14.0 queued and the clock at 11.5 the
// result is 14.0 - 11.5 = 2.5; when the clock is past the last packet it is 0.
double StreamEngine::queuedSeconds() const {
    double first = -1, last = -1;
    for (auto& i : queue_) {
        if (i->kind != Item::Packet || i->pts < 0)
            continue;
        if (first < 0)
            first = i->pts;
        last = i->pts;
    }
    if (last < 0)
        return 0;
    return std::max(0.0, last - std::max(first, time_.load()));
}

// Each turn of the outer loop opens the source once, and each turn of the inner loop carries out
// one command or reads one packet. Setting reopen leaves the inner loop and starts another outer
// turn with the current src, startAt and generation; leaving it without reopen ends the thread.
void StreamEngine::readerMain() {
    Source src;
    double startAt;
    {
        std::lock_guard lock(mutex_);
        src = source_;
        startAt = startAt_;
    }
    int generation = 0;
    bool started = false; // the first open succeeded
    int resubscribes = 0; // attempts since a live stream last delivered
    // A live stream that broke off is asked for again a few times before it counts as lost.
    auto tryResubscribe = [&]() -> bool {
        // Applies only to a live source that has opened before, and at most three times in a row.
        // The counter goes back to 0 with every packet queued, so a stream that recovers has its
        // three attempts again.
        if (!src.live || !started || resubscribes >= 3 || stop_)
            return false;
        ++resubscribes;
        if (cb_.resubscribe)
            cb_.resubscribe();
        std::unique_lock lock(mutex_);
        // Pauses half a second between attempts, but stop() ends the wait early. What was still
        // queued is then thrown away, and the Flush keeps the generation because to the caller
        // this is still the same stream.
        cv_.wait_for(lock, std::chrono::milliseconds(500), [&] { return stop_.load(); });
        queue_.clear();
        lock.unlock();
        auto f = Item::flush(generation);
        push(std::move(f));
        return !stop_;
    };
    int64_t windowStart = av_gettime_relative();
    qint64 windowBytes = 0;
    double firstPts = -1, lastPts = -1;

    while (!stop_) {
        Opened o;
        o.intr.stop = &stop_;
        bool notFound = false, rejectedPlay = false;
        if (src.rtmp) {
            o.session = std::make_unique<RtmpSession>(stop_);
            // These flags are needed later, when the demuxer fails: its error code cannot say that
            // the server refused the stream, only the status messages can.
            o.session->setStatusHandler([&](const QString& c, const QString& l, const QString& d) {
                if (c == QLatin1String("NetStream.Play.StreamNotFound"))
                    notFound = true;
                if (c == QLatin1String("NetStream.Play.Failed"))
                    rejectedPlay = true;
                if (cb_.status)
                    cb_.status(c, l, d);
            });
            {
                // Published before connect(), which may block for the whole timeout, so that
                // stop() can interrupt it.
                std::lock_guard lock(mutex_);
                activeSession_ = o.session.get();
            }
            RtmpSession::Target t = src.target;
            // Seconds to milliseconds: 12.5 becomes 12500. After a seek or a switch startAt holds
            // the new position, so the server begins sending there.
            t.startMs = int(startAt * 1000);
            t.timeoutMs = src.live ? timing_.liveTimeoutMs : timing_.readTimeoutMs;
            QString why;
            auto outcome = o.session->connect(t, &why);
            if (outcome != RtmpSession::Outcome::Connected) {
                std::lock_guard lock(mutex_);
                activeSession_ = nullptr;
            }
            // Checked before the outcome, so a connect broken off by stop() is not reported as an
            // error.
            if (stop_)
                break;
            if (outcome != RtmpSession::Outcome::Connected) {
                if (cb_.debug)
                    cb_.debug(QStringLiteral("stream session failed: ") + why);
                if (tryResubscribe())
                    continue;
                if (src.live && started) {
                    cb_.error(9, QStringLiteral("live stream lost: ") + why);
                    auto e = std::make_unique<Item>();
                    e->kind = Item::Eof;
                    e->failed = true;
                    push(std::move(e));
                    break;
                }
                if (cb_.status)
                    cb_.status(QStringLiteral("NetStream.Play.Failed"), QStringLiteral("error"), why);
                if (cb_.error)
                    cb_.error(started ? 23 : 22, why);
                // A failed Eof lets the decoder play what is queued and then fall silent without
                // announcing a normal end.
                auto e = std::make_unique<Item>();
                e->kind = Item::Eof;
                e->failed = true;
                push(std::move(e));
                break;
            }
            o.rtmpIo = std::make_unique<RtmpIo>();
            o.rtmpIo->session = o.session.get();
            const int bufSize = 32768;
            auto* buf = static_cast<unsigned char*>(av_malloc(bufSize));
            // Read-only and without a seek function, so the demuxer treats the session as a
            // forward-only stream. The buffer has to come from av_malloc() because FFmpeg may free
            // or replace it, and the custom I/O flag keeps avformat_close_input() from closing io,
            // which Opened frees itself.
            o.io = avio_alloc_context(buf, bufSize, 0, o.rtmpIo.get(), readRtmp, nullptr, nullptr);
            o.fmt = avformat_alloc_context();
            o.fmt->pb = o.io;
            o.fmt->flags |= AVFMT_FLAG_CUSTOM_IO;
        } else {
            o.fmt = avformat_alloc_context();
        }
        // Installed before the open so that it also covers the connection phase. It holds a
        // pointer to o.intr, which lives as long as the demuxer does.
        o.fmt->interrupt_callback = {onInterrupt, &o.intr};
        AVDictionary* opts = nullptr;
        // In microseconds, so at most about half a second of media is examined before playback can
        // start.
        av_dict_set(&opts, "analyzeduration", "500000", 0);
        if (!src.rtmp) {
            // Addresses come from feeds: only plain HTTP over TCP, and only the formats the player plays.
            av_dict_set(&opts, "protocol_whitelist", "http,tcp", 0);
            av_dict_set(&opts, "format_whitelist", "mov,mp4,m4a,3gp,3g2,mj2,flv,mp3", 0);
            // FFmpeg counts this in microseconds, hence the factor: 5000 ms is passed as 5000000.
            av_dict_set_int(&opts, "rw_timeout", int64_t(timing_.readTimeoutMs) * 1000, 0);
        }
        // One deadline covers both the open and the stream probing below.
        o.intr.deadline = av_gettime_relative() + int64_t(src.live ? timing_.liveTimeoutMs : timing_.connectTimeoutMs) * 1000;
        const AVInputFormat* flv = src.rtmp ? av_find_input_format("flv") : nullptr;
        QByteArray url = src.url.toUtf8();
        // For RTMP the bytes come from pb, so there is no address to open, and naming the FLV
        // demuxer skips format detection. On failure FFmpeg frees the context and sets o.fmt to
        // null; Opened::close() then skips it and still frees io and the session.
        int e = avformat_open_input(&o.fmt, src.rtmp ? nullptr : url.constData(), flv, &opts);
        av_dict_free(&opts);
        if (e >= 0)
            e = avformat_find_stream_info(o.fmt, nullptr);
        if (stop_)
            break;
        // Turns the failure into the status and error the caller understands. For RTMP the
        // session's flags decide, for HTTP the FFmpeg code and whether the deadline fired. Every
        // branch ends in a failed Eof and the end of the reader.
        if (e < 0) {
            QString why = avError(e);
            if (cb_.debug)
                cb_.debug(QStringLiteral("open failed: ") + why);
            if (src.rtmp) {
                if (notFound) {
                    // The status said it all.
                } else if (src.live && o.session->timedOut()) {
                    cb_.error(9, QStringLiteral("no live data"));
                } else if (!o.session->playing() || rejectedPlay) {
                    cb_.status(QStringLiteral("NetStream.Play.Failed"), QStringLiteral("error"), why);
                    cb_.error(22, why);
                } else {
                    cb_.error(started ? 23 : 22, why);
                }
            } else if (e == AVERROR_HTTP_NOT_FOUND || e == AVERROR_HTTP_OTHER_4XX) {
                cb_.status(QStringLiteral("NetStream.Play.StreamNotFound"), QStringLiteral("error"), why);
                cb_.error(7, why);
            } else if (o.intr.fired || e == AVERROR(ETIMEDOUT)) {
                cb_.error(6, QStringLiteral("timed out opening ") + src.url);
            } else {
                cb_.error(22, why);
            }
            auto eof = std::make_unique<Item>();
            eof->kind = Item::Eof;
            eof->failed = true;
            push(std::move(eof));
            break;
        }
        if (!started) {
            if (!src.rtmp && cb_.status)
                cb_.status(QStringLiteral("NetStream.Play.Start"), QStringLiteral("status"), src.url);
            if (o.fmt->duration > 0)
                bytesTotal_ = o.fmt->pb ? avio_size(o.fmt->pb) : 0;
        }
        // avio_size() is negative when the server gives no length; the total is then 0.
        if (!src.rtmp && o.fmt->pb)
            bytesTotal_ = std::max<int64_t>(0, avio_size(o.fmt->pb));
        // Describes the first video and the first audio stream found; further ones are ignored.
        // The duration is converted from FFmpeg's microsecond units, so 12500000 is reported as
        // 12.5, and is left out for live sources.
        if (cb_.metadata) {
            QVariantMap m;
            for (unsigned i = 0; i < o.fmt->nb_streams; ++i) {
                auto* par = o.fmt->streams[i]->codecpar;
                if (par->codec_type == AVMEDIA_TYPE_VIDEO && !m.contains(QStringLiteral("width"))) {
                    m.insert(QStringLiteral("width"), par->width);
                    m.insert(QStringLiteral("height"), par->height);
                    m.insert(QStringLiteral("videocodec"), QString::fromUtf8(avcodec_get_name(par->codec_id)));
                    AVRational fr = o.fmt->streams[i]->avg_frame_rate;
                    if (fr.num > 0 && fr.den > 0)
                        m.insert(QStringLiteral("framerate"), av_q2d(fr));
                } else if (par->codec_type == AVMEDIA_TYPE_AUDIO && !m.contains(QStringLiteral("audiocodec"))) {
                    m.insert(QStringLiteral("audiocodec"), QString::fromUtf8(avcodec_get_name(par->codec_id)));
                    m.insert(QStringLiteral("audiosamplerate"), par->sample_rate);
                }
            }
            if (o.fmt->duration > 0 && !src.live)
                m.insert(QStringLiteral("duration"), double(o.fmt->duration) / AV_TIME_BASE);
            // Sent after the first open and after opens with a generation above 0. In generation 0
            // a reopen for a seek or a resubscription stays quiet, as the caller already has these
            // values.
            if (!started || generation > 0)
                cb_.metadata(m);
        }
        started = true;
        // Kept per open, because a new demuxer may number its streams differently.
        std::vector<bool> announced(o.fmt->nb_streams, false);
        AVPacket* pkt = av_packet_alloc();
        bool reopen = false;
        bool ended = false;
        while (!stop_ && !reopen) {
            // Commands.
            {
                std::unique_lock lock(mutex_);
                // Looked at before a seek. A seek that is also waiting stays recorded and is
                // carried out once the new source is open.
                if (switchPending_) {
                    switchPending_ = false;
                    src = switchSource_;
                    generation = switchGeneration_;
                    // The new source takes over at the current playback time; the Flush below
                    // carries the same time, so earlier pictures of it are decoded but not shown.
                    startAt = time_.load();
                    reopen = true;
                    lock.unlock();
                    auto f = Item::flush(generation, startAt);
                    push(std::move(f));
                    break;
                }
                if (seekPending_) {
                    seekPending_ = false;
                    double target = seekTarget_;
                    lock.unlock();
                    bool done = false;
                    // Only an HTTP source is repositioned in place. RTMP, and an HTTP source whose
                    // seek fails, go through reopen below.
                    if (!src.rtmp && !src.live) {
                        o.intr.deadline = av_gettime_relative() + int64_t(timing_.readTimeoutMs) * 1000;
                        // Lands at or before the target, normally on a key frame, since decoding
                        // cannot begin between two. With a target of 12.3 and a key frame at 10.0,
                        // the pictures in between must still be decoded, and the Flush tells the
                        // decoder to hide them.
                        done = av_seek_frame(o.fmt, -1, int64_t(target * AV_TIME_BASE), AVSEEK_FLAG_BACKWARD) >= 0;
                        // The Flush closes the decoders, so each stream has to be announced again
                        // before its next packet.
                        if (done)
                            std::fill(announced.begin(), announced.end(), false);
                    }
                    auto f = Item::flush(generation, target);
                    {
                        // Emptied before the Flush is pushed, so that the decoder meets the Flush
                        // first and no packet from the old position is played.
                        std::lock_guard l2(mutex_);
                        queue_.clear();
                    }
                    time_ = target;
                    push(std::move(f));
                    ended = false;
                    if (!done && !src.live) {
                        startAt = target;
                        reopen = true;
                        break;
                    }
                    continue;
                }
                // Holds the reader back once enough is queued, and keeps it alive after the end of
                // an HTTP source so that a later seek still works. Pausing has the same effect in
                // the end: the queue fills and reading stops.
                if (ended || queuedSeconds() >= maxBuffer_) {
                    cv_.wait_for(lock, std::chrono::milliseconds(20));
                    continue;
                }
            }
            // Renewed for every packet, so it limits the silence between packets and not the
            // length of the stream.
            o.intr.deadline = av_gettime_relative() + int64_t(timing_.readTimeoutMs) * 1000;
            e = av_read_frame(o.fmt, pkt);
            qint64 loaded = src.rtmp ? o.session->bytesIn() : (o.fmt->pb ? avio_tell(o.fmt->pb) : 0);
            bytesLoaded_ = loaded;
            int64_t nowUs = av_gettime_relative();
            // Measures throughput over windows of at least one second and keeps the highest, in
            // bytes per second: 500000 bytes in 1.25 s give 400000. After a reopen the byte count
            // may start lower; the negative rate of that window cannot raise the maximum.
            if (nowUs - windowStart >= 1000000) {
                double bps = double(loaded - windowBytes) * 1e6 / double(nowUs - windowStart);
                if (bps > maxBps_.load())
                    maxBps_ = bps;
                windowStart = nowUs;
                windowBytes = loaded;
            }
            if (e < 0) {
                if (stop_)
                    break;
                // For RTMP e says nothing, since readRtmp() reports every failure as end of file;
                // only the session knows whether the server ended the stream.
                bool cleanEnd = src.rtmp ? o.session->stopped() : e == AVERROR_EOF;
                // A live stream is asked for again even after a clean end. Only when the attempts
                // are used up does the code below decide between an end and a loss.
                if (src.rtmp && src.live && tryResubscribe()) {
                    reopen = true;
                    break;
                }
                if (src.rtmp && !cleanEnd) {
                    if (src.live && o.session->timedOut())
                        cb_.error(9, QStringLiteral("live stream went silent"));
                    else if (o.session->timedOut())
                        cb_.error(22, QStringLiteral("stream went silent"));
                    else
                        cb_.error(23, QStringLiteral("connection lost: ") + avError(e));
                } else if (!cleanEnd) {
                    cb_.error(22, QStringLiteral("read failed: ") + avError(e));
                }
                auto eof = std::make_unique<Item>();
                eof->kind = Item::Eof;
                eof->failed = !cleanEnd;
                push(std::move(eof));
                if (!cleanEnd)
                    break;
                ended = true;
                if (src.rtmp) {
                    // Only a seek or a switch goes on from here; they open a new session.
                    std::unique_lock lock(mutex_);
                    // No further packet can come from this session, so the thread sleeps until a
                    // command arrives. A seek is taken here; a switch stays recorded and is taken
                    // at the top of the inner loop.
                    cv_.wait(lock, [&] { return stop_.load() || seekPending_ || switchPending_; });
                    if (seekPending_) {
                        seekPending_ = false;
                        startAt = seekTarget_;
                        queue_.clear();
                        time_ = startAt;
                        lock.unlock();
                        auto f = Item::flush(generation, startAt);
                        push(std::move(f));
                        reopen = true;
                    }
                }
                continue;
            }
            AVStream* st = o.fmt->streams[pkt->stream_index];
            AVMediaType mt = st->codecpar->codec_type;
            if (mt != AVMEDIA_TYPE_VIDEO && mt != AVMEDIA_TYPE_AUDIO) {
                av_packet_unref(pkt);
                continue;
            }
            if (size_t(pkt->stream_index) >= announced.size())
                announced.resize(size_t(pkt->stream_index) + 1, false);
            // Sent through the queue ahead of the stream's first packet, so its decoder is open
            // when that packet arrives. The parameters are copied because the decoder thread may
            // read them after this demuxer has been closed.
            if (!announced[size_t(pkt->stream_index)]) {
                // Live FLV adds streams as their first packets arrive.
                announced[size_t(pkt->stream_index)] = true;
                auto a = std::make_unique<Item>();
                a->kind = Item::Announce;
                a->par = avcodec_parameters_alloc();
                avcodec_parameters_copy(a->par, st->codecpar);
                a->tb = st->time_base;
                a->stream = pkt->stream_index;
                a->generation = generation;
                push(std::move(a));
            }
            auto item = std::make_unique<Item>();
            item->kind = Item::Packet;
            item->pkt = av_packet_alloc();
            // Moves the data without copying and leaves pkt blank for the next read.
            av_packet_move_ref(item->pkt, pkt);
            item->stream = item->pkt->stream_index;
            item->tb = st->time_base;
            item->generation = generation;
            // Falls back to the decoding time when there is no presentation time. A value of 2500
            // in a time base of 1/1000 becomes 2.5 seconds; with neither time, pts stays -1.
            int64_t ts = item->pkt->pts != AV_NOPTS_VALUE ? item->pkt->pts : item->pkt->dts;
            if (ts != AV_NOPTS_VALUE) {
                item->pts = double(ts) * av_q2d(st->time_base);
                if (firstPts < 0)
                    firstPts = item->pts;
                lastPts = std::max(lastPts, item->pts);
                // Average bytes per second of media, not of elapsed time. The test avoids a
                // division by zero while only one time is known.
                if (lastPts > firstPts)
                    playBps_ = double(loaded) / (lastPts - firstPts);
            }
            push(std::move(item));
            resubscribes = 0;
        }
        av_packet_free(&pkt);
        {
            // Withdrawn before o is destroyed at the end of this turn, because stop() calls
            // interrupt() through this pointer under the same lock.
            std::lock_guard lock(mutex_);
            activeSession_ = nullptr;
        }
        if (!reopen)
            break;
    }
    std::lock_guard lock(mutex_);
    activeSession_ = nullptr;
}

namespace {

// A codec context tied to the stream number it serves. When open() fails, ctx is null and packets
// of that stream are skipped, so a file with an unknown sound codec still shows its pictures.
struct Decoder {
    AVCodecContext* ctx = nullptr;
    int stream = -1;
    AVRational tb{1, 1000};
    ~Decoder() { close(); }
    void close() {
        avcodec_free_context(&ctx);
        stream = -1;
    }
    bool open(const AVCodecParameters* par, int index, AVRational timeBase) {
        avcodec_free_context(&ctx);
        const AVCodec* codec = avcodec_find_decoder(par->codec_id);
        if (!codec)
            return false;
        ctx = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(ctx, par);
        if (par->codec_type == AVMEDIA_TYPE_VIDEO)
            ctx->thread_count = 2;
        if (avcodec_open2(ctx, codec, nullptr) < 0) {
            avcodec_free_context(&ctx);
            return false;
        }
        stream = index;
        tb = timeBase;
        return true;
    }
};

// A decoded picture waiting for its time. The list owns the frame; whoever removes an entry has to
// free it first, as present() does.
struct Pending {
    AVFrame* frame;
    double pts;
};

} // namespace

// Each turn does one thing: show a due picture, report a buffer change, take one item from the
// queue, or wait briefly. Decoders, pending pictures and clocks belong to this thread alone; only
// the queue and the flags set from outside need mutex_. Callbacks run without the lock, because
// one that called seek() or setPaused() would otherwise deadlock.
void StreamEngine::decoderMain() {
    Decoder video, audio;
    SwrContext* swr = nullptr;
    FrameConverter converter;
    std::deque<Pending> pending;
    AVFrame* frame = av_frame_alloc();
    const bool haveOutput = audio_ && audio_->isOpen();
    const int outRate = haveOutput ? audio_->sampleRate() : 44100;
    const int outChannels = haveOutput ? audio_->channels() : 2;
    std::vector<int16_t> samples;

    bool buffering = true, eofSeen = false, eofFailed = false, endSent = false, sawAudio = false;
    int generation = 0;
    double dropBefore = -1;
    // Wall clock (no sound): base + running time; the sound clock: audioBase + played time.
    double wallBase = -1, audioBase = -1;
    Steady::time_point runningSince;
    bool running = false;
    // Sound leads whenever it can be heard and has begun, since a jump in sound is noticed more
    // than a picture shown slightly early or late.
    auto audioMaster = [&] { return haveOutput && audio.ctx && audioBase >= 0; };
    // The playback time in seconds. With sound that starts at 12.3 and 1500000 microseconds played
    // it is 13.8; without sound, a base of 10.0 and 2.5 s of running give 12.5. Before either base
    // is set, the last published time stands.
    auto clockNow = [&]() -> double {
        if (audioMaster())
            return audioBase + double(audio_->playedUs()) / 1e6;
        if (wallBase < 0)
            return time_.load();
        double run = running ? std::chrono::duration<double>(Steady::now() - runningSince).count() : 0;
        return wallBase + run;
    };
    auto setRunning = [&](bool on) {
        if (on == running)
            return;
        // Banks the elapsed time in the base before running is cleared; otherwise clockNow() would
        // leave it out and the clock would jump back at every pause.
        if (!on && wallBase >= 0)
            wallBase = clockNow();
        running = on;
        runningSince = Steady::now();
    };
    auto flushAll = [&] {
        for (auto& p : pending)
            av_frame_free(&p.frame);
        pending.clear();
        if (video.ctx)
            avcodec_flush_buffers(video.ctx);
        if (audio.ctx)
            avcodec_flush_buffers(audio.ctx);
        if (haveOutput)
            audio_->flush();
        // With both bases negative, the next decoded picture or sound sets the clock anew.
        wallBase = audioBase = -1;
        running = false;
    };
    // Frees the frame even when conversion fails, and leaves removing the entry to the caller.
    auto present = [&](Pending& p) {
        QImage img = converter.convert(p.frame);
        if (!img.isNull() && cb_.frame)
            cb_.frame(img, p.pts, generation);
        av_frame_free(&p.frame);
    };
    // Takes every frame the decoder has ready. Emptying it after each packet leaves room for the
    // next one, so sending does not fail because the output is full.
    auto receive = [&](Decoder& d) {
        while (avcodec_receive_frame(d.ctx, frame) == 0) {
            int64_t ts = frame->best_effort_timestamp;
            double pts = ts == AV_NOPTS_VALUE ? clockNow() : double(ts) * av_q2d(d.tb);
            if (&d == &video) {
                ++framesDecoded_;
                // Hides what lies between the key frame and the seek target, with 20 ms of
                // tolerance for rounding: for a target of 12.3, pictures before 12.28 are dropped.
                if (dropBefore >= 0 && pts < dropBefore - 0.02) {
                    av_frame_unref(frame);
                    continue;
                }
                if (wallBase < 0 && !audioMaster()) {
                    // Without a sound clock the first picture shown sets the wall clock. running
                    // is cleared first because setRunning(true) returns early when it is already
                    // set, and the start time would stay old.
                    wallBase = pts;
                    running = false;
                    setRunning(true);
                }
                pending.push_back({av_frame_clone(frame), pts});
            } else {
                sawAudio = true;
                if (dropBefore >= 0 && pts < dropBefore - 0.05) {
                    av_frame_unref(frame);
                    continue;
                }
                if (haveOutput) {
                    // Built from the first frame, whose format, rate and layout are known only
                    // now. It is freed whenever the sound stream is announced again, so that it is
                    // rebuilt for the new format.
                    if (!swr) {
                        AVChannelLayout outLayout;
                        av_channel_layout_default(&outLayout, outChannels);
                        swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_S16, outRate, &frame->ch_layout,
                                            AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr);
                        if (swr && swr_init(swr) < 0)
                            swr_free(&swr);
                    }
                    if (swr) {
                        // An upper limit that includes samples the resampler still holds. Output
                        // is interleaved 16-bit in one plane, and n counts samples per channel:
                        // for stereo, n = 1024 fills 2048 values.
                        int max = swr_get_out_samples(swr, frame->nb_samples);
                        samples.resize(size_t(std::max(0, max)) * size_t(outChannels));
                        uint8_t* out[1] = {reinterpret_cast<uint8_t*>(samples.data())};
                        int n = swr_convert(swr, out, max, const_cast<const uint8_t**>(frame->extended_data),
                                            frame->nb_samples);
                        if (n > 0) {
                            // The first sound written takes over the clock; the wall base is
                            // cleared so that the two cannot both apply.
                            if (audioBase < 0) {
                                audioBase = pts;
                                wallBase = -1;
                            }
                            audio_->write(samples.data(), n);
                            audioFrames_ += n;
                            if (firstSoundMs_.load() < 0)
                                firstSoundMs_ = (av_gettime_relative() - startedUs_) / 1000;
                        }
                    }
                } else {
                    // With no output device sound is only counted. It starts the wall clock only
                    // when no video decoder is open, so that a sound-only source still moves
                    // forward and reaches its end.
                    audioFrames_ += frame->nb_samples;
                    if (wallBase < 0 && !video.ctx) {
                        wallBase = pts;
                        running = false;
                        setRunning(true);
                    }
                }
            }
            av_frame_unref(frame);
        }
    };

    while (!stop_) {
        std::unique_ptr<Item> item;
        {
            std::unique_lock lock(mutex_);
            bool paused = paused_;
            if (paused || (buffering && !eofSeen)) {
                // Stops the wall clock, so time spent paused or buffering does not make the
                // pictures afterwards look late.
                setRunning(false);
                if (!paused) {
                    double queued = queuedSeconds();
                    bufferLength_ = queued;
                    // A waiting Eof or Flush also ends the buffering. With a start buffer of 2 s,
                    // a clip of 1.2 s would otherwise never play, and a Flush would never be taken
                    // from the queue.
                    bool hasEof = false;
                    for (auto& i : queue_)
                        hasEof = hasEof || i->kind == Item::Eof || i->kind == Item::Flush;
                    if (queued >= startBuffer_ || hasEof) {
                        buffering = false;
                        bufferFullFlag_ = true;
                        bufferTime_ = maxBuffer_;
                        lock.unlock();
                        // Nothing is reported when only a marker ended the wait and no media is
                        // queued.
                        if (!hasEof || queued > 0)
                            if (cb_.status)
                                cb_.status(QStringLiteral("NetStream.Buffer.Full"), QStringLiteral("status"), {});
                        continue;
                    }
                }
                cv_.wait_for(lock, std::chrono::milliseconds(10));
                continue;
            }
            setRunning(true);
            double now = clockNow();
            time_ = now;
            bufferLength_ = queuedSeconds();
            // Pictures that are due go out first.
            if (!pending.empty() && pending.front().pts <= now + 0.005) {
                lock.unlock();
                // With pictures at 1.00, 1.04 and 1.08 and the clock at 1.05, the first is
                // dropped, the second shown and the third kept.
                while (pending.size() > 1 && pending[1].pts <= now) { // late: keep only the newest due
                    av_frame_free(&pending.front().frame);
                    pending.pop_front();
                }
                present(pending.front());
                pending.pop_front();
                continue;
            }
            bool audioFull = haveOutput && audioBase >= 0 && audio_->bufferedUs() > 300000;
            bool audioDry = haveOutput && audioBase >= 0 && audio_->bufferedUs() < 20000;
            // Stops decoding while four pictures wait, which limits the memory they take, or while
            // over 0.3 s of sound is buffered and a picture is waiting. With an empty queue the
            // decoded pictures are shown first, before the code below reports an empty buffer or
            // the end.
            if (pending.size() >= 4 || (audioFull && !pending.empty()) || (queue_.empty() && !pending.empty())) {
                // Four waiting pictures block decoding, and with it the packets that would bring
                // new sound; showing one makes room for them.
                if (audioDry && pending.size() >= 4) {
                    // The sound ran out ahead of the picture: show it rather than stall.
                    lock.unlock();
                    present(pending.front());
                    pending.pop_front();
                    continue;
                }
                // Sleeps at most 20 ms even if the picture is due later, so that the clock and the
                // buffers are looked at again regularly.
                double wait = pending.empty() ? 0.005 : std::clamp(pending.front().pts - now, 0.001, 0.02);
                cv_.wait_for(lock, std::chrono::microseconds(int64_t(wait * 1e6)));
                continue;
            }
            if (queue_.empty()) {
                if (eofSeen) {
                    // The end is reported once per generation, only after a source that ended
                    // cleanly, and only when less than 20 ms of sound is left, so the last sound
                    // is not cut off by whoever reacts to it.
                    if (!endSent && !eofFailed && (!haveOutput || audioBase < 0 || audio_->bufferedUs() < 20000)) {
                        endSent = true;
                        lock.unlock();
                        if (cb_.status) {
                            cb_.status(QStringLiteral("NetStream.Buffer.Flush"), QStringLiteral("status"), {});
                            cb_.status(QStringLiteral("NetStream.Play.Stop"), QStringLiteral("status"), {});
                        }
                        if (cb_.end)
                            cb_.end();
                        continue;
                    }
                    cv_.wait_for(lock, std::chrono::milliseconds(10));
                    continue;
                }
                // The source fell behind. Playback waits for the start buffer again and not for a
                // single packet, which would make it stutter.
                buffering = true;
                bufferFullFlag_ = false;
                bufferTime_ = startBuffer_;
                lock.unlock();
                if (cb_.status)
                    cb_.status(QStringLiteral("NetStream.Buffer.Empty"), QStringLiteral("status"), {});
                continue;
            }
            item = std::move(queue_.front());
            queue_.pop_front();
        }
        switch (item->kind) {
        case Item::Flush:
            // What follows may come from a new session whose stream numbers differ: decoders start over.
            flushAll();
            video.close();
            audio.close();
            swr_free(&swr);
            generation = item->generation;
            dropBefore = item->dropBefore;
            // A Flush without a cut carries -1, which becomes 0 here; negative times are never
            // published.
            time_ = std::max(0.0, item->dropBefore);
            buffering = true;
            eofSeen = eofFailed = endSent = false;
            break;
        case Item::Announce:
            // The first video stream keeps the decoder: another one is ignored while it is open,
            // and the same one announced again reopens it with its new parameters. Sound works the
            // same way.
            if (item->par->codec_type == AVMEDIA_TYPE_VIDEO && (!video.ctx || video.stream == item->stream))
                video.open(item->par, item->stream, item->tb);
            else if (item->par->codec_type == AVMEDIA_TYPE_AUDIO && (!audio.ctx || audio.stream == item->stream)) {
                audio.open(item->par, item->stream, item->tb);
                swr_free(&swr);
            }
            break;
        case Item::Eof:
            eofSeen = true;
            eofFailed = item->failed;
            // A null packet makes the decoder give out the frames it holds back for reordering,
            // without which the last pictures would be lost. After that it accepts nothing more
            // until its buffers are flushed.
            for (Decoder* d : {&video, &audio})
                if (d->ctx) {
                    avcodec_send_packet(d->ctx, nullptr);
                    receive(*d);
                    avcodec_flush_buffers(d->ctx);
                }
            break;
        case Item::Packet: {
            Decoder* d = item->stream == video.stream ? &video : item->stream == audio.stream ? &audio : nullptr;
            // A packet the decoder rejects is dropped and playback goes on with the next; one
            // damaged packet does not end the stream.
            if (d && d->ctx && avcodec_send_packet(d->ctx, item->pkt) >= 0)
                receive(*d);
            break;
        }
        }
    }
    (void)sawAudio;
    // Frames still waiting have no other owner. The codec contexts are closed by the Decoder
    // destructors.
    for (auto& p : pending)
        av_frame_free(&p.frame);
    av_frame_free(&frame);
    swr_free(&swr);
}

} // namespace rt
