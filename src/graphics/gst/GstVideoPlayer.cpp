// The media player on GStreamer: playbin reads the media from an appsrc in random-access mode
// backed by our input stream, decodes video into an appsink as BGRA frames in system memory
// and plays the sound on the default audio sink (a fake sink when no device is usable).
// The appsink renders on the pipeline's clock and keeps only the newest frame.
#include "graphics/gst/GstVideoPlayer.h"

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "io/Unicode.h"

namespace QvGraphics::Gst {

namespace {

// Long enough for a slow disk or a busy machine, short enough that a bad file never hangs.
constexpr gint64 kPrerollLimit = 10 * G_USEC_PER_SEC;
constexpr gint64 kSeekLimit = 5 * G_USEC_PER_SEC;
// decodebin drops a demuxer's error that comes while it is still starting the demuxer, and
// the pipeline then waits for ever. A pipeline that reads nothing for this long while
// waiting for a picture has stopped.
constexpr gint64 kIdleLimit = 2 * G_USEC_PER_SEC;
constexpr GstClockTime kPollStep = 10 * GST_MSECOND;
// Textures cannot hold larger frames; refusing them bounds the frame buffer.
constexpr gint kMaxSide = 16384;
// What the feed hands out when the source does not say how much it needs.
constexpr guint64 kChunk = 64 * 1024;
// playbin's flags: video, audio, and deinterlacing of interlaced video. No subtitles, and no
// volume of playbin's own (its volume element outlives the pipeline): ours is an audio filter.
constexpr guint kPlayFlags = 0x1 | 0x2 | 0x200;

std::u16string text(const char* utf8) { return QvIO::utf8ToUtf16(utf8 ? utf8 : ""); }

bool initialise(std::u16string& error) {
    static std::u16string failure = [] {
        GError* e = nullptr;
        if (gst_init_check(nullptr, nullptr, &e)) return std::u16string();
        std::u16string why = u"GStreamer: " + text(e ? e->message : "cannot initialise");
        if (e) g_error_free(e);
        return why;
    }();
    error = failure;
    return failure.empty();
}

// The media bytes, read on the source's streaming thread and sought from whichever thread
// seeks; the mutex keeps them one at a time.
struct Feed {
    std::mutex mutex;
    std::shared_ptr<QvIO::IInputStream> stream;
    guint64 size = 0;
    guint64 offset = 0;
    // When the source last asked for bytes or a position (monotonic microseconds).
    std::atomic<gint64> lastRequest{0};
};

void feedData(GstAppSrc* source, guint length, gpointer user) {
    auto* feed = static_cast<Feed*>(user);
    feed->lastRequest = g_get_monotonic_time();
    GstBuffer* buffer = nullptr;
    {
        std::lock_guard lock(feed->mutex);
        if (feed->offset < feed->size) {
            const guint64 wanted = length == 0 || length == G_MAXUINT ? kChunk : length;
            const guint64 count = std::min(wanted, feed->size - feed->offset);
            buffer = gst_buffer_new_allocate(nullptr, count, nullptr);
            GstMapInfo map;
            guint64 got = 0;
            if (buffer && gst_buffer_map(buffer, &map, GST_MAP_WRITE)) {
                if (feed->stream->seek(std::uint32_t(feed->offset)))
                    got = feed->stream->read(map.data, std::uint32_t(count));
                gst_buffer_unmap(buffer, &map);
            }
            if (got == 0) {
                if (buffer) gst_buffer_unref(buffer);
                buffer = nullptr;
            } else {
                gst_buffer_set_size(buffer, gssize(got));
                GST_BUFFER_OFFSET(buffer) = feed->offset;
                feed->offset += got;
            }
        }
    }
    if (buffer)
        gst_app_src_push_buffer(source, buffer);
    else
        gst_app_src_end_of_stream(source);
}

gboolean seekData(GstAppSrc*, guint64 offset, gpointer user) {
    auto* feed = static_cast<Feed*>(user);
    feed->lastRequest = g_get_monotonic_time();
    std::lock_guard lock(feed->mutex);
    if (offset > feed->size) return FALSE;
    feed->offset = offset;
    return TRUE;
}

void setUpSource(GstElement*, GstElement* source, gpointer user) {
    auto* feed = static_cast<Feed*>(user);
    if (!GST_IS_APP_SRC(source)) return;
    g_object_set(source, "stream-type", GST_APP_STREAM_TYPE_RANDOM_ACCESS, "format", GST_FORMAT_BYTES, "size",
                 gint64(feed->size), nullptr);
    GstAppSrcCallbacks callbacks = {};
    callbacks.need_data = feedData;
    callbacks.seek_data = seekData;
    gst_app_src_set_callbacks(GST_APP_SRC(source), &callbacks, feed, nullptr);
}

// The newest decoded frame, stored on the sink's streaming thread and taken on the main one.
struct FrameSlot {
    std::mutex mutex;
    GstSample* sample = nullptr;
    std::uint64_t serial = 0;
};

GstFlowReturn storeSample(gpointer user, GstSample* sample) {
    if (!sample) return GST_FLOW_OK;
    auto* slot = static_cast<FrameSlot*>(user);
    std::lock_guard lock(slot->mutex);
    if (slot->sample) gst_sample_unref(slot->sample);
    slot->sample = sample;
    ++slot->serial;
    return GST_FLOW_OK;
}

GstFlowReturn newSample(GstAppSink* sink, gpointer user) { return storeSample(user, gst_app_sink_pull_sample(sink)); }
GstFlowReturn newPreroll(GstAppSink* sink, gpointer user) { return storeSample(user, gst_app_sink_pull_preroll(sink)); }

// Only what the player acts on reaches its bus queue, so the queue stays short even when
// nobody asks for a while. A dropped message is ours to release.
GstBusSyncReply keepWanted(GstBus*, GstMessage* message, gpointer) {
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS:
    case GST_MESSAGE_ERROR:
    case GST_MESSAGE_DURATION_CHANGED: return GST_BUS_PASS;
    default: gst_message_unref(message); return GST_BUS_DROP;
    }
}

// Whether the default audio output opens. Asked once per process: asking opens the device.
bool audioOutputUsable() {
    static const bool usable = [] {
        GstElement* sink = gst_element_factory_make("autoaudiosink", nullptr);
        if (!sink) return false;
        gst_object_ref_sink(sink);
        const bool opened = gst_element_set_state(sink, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE;
        gst_element_set_state(sink, GST_STATE_NULL);
        gst_object_unref(sink);
        return opened;
    }();
    return usable;
}

// The default audio output, or a fake sink that keeps the pace when there is none.
GstElement* makeAudioSink() {
    GstElement* sink = audioOutputUsable() ? gst_element_factory_make("autoaudiosink", nullptr) : nullptr;
    if (!sink) {
        sink = gst_element_factory_make("fakesink", nullptr);
        if (sink) g_object_set(sink, "sync", TRUE, nullptr);
    }
    if (sink) gst_object_ref_sink(sink);
    return sink;
}

class GstVideoPlayer : public IVideoPlayer {
public:
    GstVideoPlayer() = default;
    ~GstVideoPlayer() override;
    GstVideoPlayer(const GstVideoPlayer&) = delete;
    GstVideoPlayer& operator=(const GstVideoPlayer&) = delete;

    bool open(std::shared_ptr<QvIO::IInputStream> stream, std::u16string& error);

    bool run() override;
    bool pause() override;
    bool isRunning() override;
    bool isEnded() override;
    bool seek(double seconds) override;
    double getPosition() override;
    double getDuration() override;
    bool setGain(double gain) override;
    std::uint16_t getWidth() override { return width_; }
    std::uint16_t getHeight() override { return height_; }
    bool takeFrame(std::vector<std::uint8_t>& frame) override;

private:
    bool build(std::u16string& error);
    bool readFrameSize(std::u16string& error);
    // The pipeline prerolled without a picture, or its segment stops where it starts: a file
    // cut short before its first whole pages (an Ogg file's end is searched for its last
    // complete page) would show one picture and end.
    bool endsAtItsStart();
    void drainBus();
    void handle(GstMessage* message);
    // Waits until a pending state change (preroll, a seek) is done; false on an error, when
    // the limit passes first or when the media stops being read before it is done.
    bool settle(gint64 limit);
    double queryPosition();

    Feed feed_;
    FrameSlot frames_;
    GstElement* pipeline_ = nullptr;
    GstElement* videoSink_ = nullptr;
    GstElement* volume_ = nullptr;
    GstBus* bus_ = nullptr;
    std::uint64_t taken_ = 0;
    // Byte offsets of the source pixels of each column when a picture is scaled.
    std::vector<std::uint32_t> columns_;
    std::uint16_t width_ = 0;
    std::uint16_t height_ = 0;
    double duration_ = 0.0;
    bool durationKnown_ = false;
    bool ended_ = false;
    bool failed_ = false;
    std::u16string error_;
};

GstVideoPlayer::~GstVideoPlayer() {
    // The pipeline stops its threads here, before the feed and frame slot they use go.
    if (pipeline_) {
        gst_element_set_state(pipeline_, GST_STATE_NULL);
        gst_object_unref(pipeline_);
    }
    if (videoSink_) gst_object_unref(videoSink_);
    if (volume_) gst_object_unref(volume_);
    if (bus_) {
        gst_bus_set_flushing(bus_, TRUE);
        gst_object_unref(bus_);
    }
    if (frames_.sample) gst_sample_unref(frames_.sample);
}

bool GstVideoPlayer::open(std::shared_ptr<QvIO::IInputStream> stream, std::u16string& error) {
    feed_.size = stream->length();
    feed_.stream = std::move(stream);
    if (!build(error)) return false;
    const GstStateChangeReturn change = gst_element_set_state(pipeline_, GST_STATE_PAUSED);
    if (change == GST_STATE_CHANGE_FAILURE || !settle(kPrerollLimit)) {
        drainBus();
        error = !error_.empty() ? error_ : u"GStreamer: the media stopped before its first picture";
        return false;
    }
    gint videoStreams = 0;
    g_object_get(pipeline_, "n-video", &videoStreams, nullptr);
    if (videoStreams <= 0) {
        error = u"GStreamer: no video stream";
        return false;
    }
    if (endsAtItsStart()) {
        error = u"GStreamer: nothing to play (the file is cut short)";
        return false;
    }
    return readFrameSize(error);
}

bool GstVideoPlayer::build(std::u16string& error) {
    // Our own references from the start, so every exit path unreferences alike.
    pipeline_ = gst_element_factory_make("playbin", nullptr);
    if (pipeline_) gst_object_ref_sink(pipeline_);
    videoSink_ = gst_element_factory_make("appsink", nullptr);
    if (videoSink_) gst_object_ref_sink(videoSink_);
    GstElement* audioSink = makeAudioSink();
    if (!pipeline_ || !videoSink_ || !audioSink) {
        if (audioSink) gst_object_unref(audioSink);
        error = u"GStreamer: playbin, appsink or an audio sink is not installed";
        return false;
    }

    GstCaps* caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRA", nullptr);
    g_object_set(videoSink_, "caps", caps, "sync", TRUE, "max-buffers", 1u, "drop", TRUE, "enable-last-sample", FALSE,
                 nullptr);
    gst_caps_unref(caps);
    GstAppSinkCallbacks callbacks = {};
    callbacks.new_sample = newSample;
    callbacks.new_preroll = newPreroll;
    gst_app_sink_set_callbacks(GST_APP_SINK(videoSink_), &callbacks, &frames_, nullptr);

    g_object_set(pipeline_, "uri", "appsrc://", "video-sink", videoSink_, "audio-sink", audioSink, "flags", kPlayFlags,
                 nullptr);
    gst_object_unref(audioSink);
    volume_ = gst_element_factory_make("volume", nullptr);
    if (volume_) {
        gst_object_ref_sink(volume_);
        g_object_set(pipeline_, "audio-filter", volume_, nullptr);
    }
    g_signal_connect(pipeline_, "source-setup", G_CALLBACK(setUpSource), &feed_);

    bus_ = gst_element_get_bus(pipeline_);
    gst_bus_set_sync_handler(bus_, keepWanted, nullptr, nullptr);
    return true;
}

bool GstVideoPlayer::readFrameSize(std::u16string& error) {
    GstPad* pad = gst_element_get_static_pad(videoSink_, "sink");
    GstCaps* caps = pad ? gst_pad_get_current_caps(pad) : nullptr;
    GstVideoInfo info;
    const bool known = caps && gst_video_info_from_caps(&info, caps);
    if (caps) gst_caps_unref(caps);
    if (pad) gst_object_unref(pad);
    if (!known || info.width <= 0 || info.height <= 0 || info.width > kMaxSide || info.height > kMaxSide) {
        error = known ? u"GStreamer: unsupported frame size" : u"GStreamer: no decoded frame";
        return false;
    }
    width_ = std::uint16_t(info.width);
    height_ = std::uint16_t(info.height);
    return true;
}

bool GstVideoPlayer::endsAtItsStart() {
    std::lock_guard lock(frames_.mutex);
    // No picture at all: the sink prerolled on the end of the stream.
    if (!frames_.sample) return true;
    const GstSegment* segment = gst_sample_get_segment(frames_.sample);
    return segment && segment->format == GST_FORMAT_TIME && GST_CLOCK_TIME_IS_VALID(segment->stop) &&
           segment->stop <= segment->start;
}

void GstVideoPlayer::drainBus() {
    while (GstMessage* message = gst_bus_pop(bus_)) handle(message);
}

void GstVideoPlayer::handle(GstMessage* message) {
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS:
        // A length the media never told is the position it ended at.
        if (!durationKnown_) {
            duration_ = queryPosition();
            durationKnown_ = duration_ > 0.0;
        }
        ended_ = true;
        break;
    case GST_MESSAGE_ERROR: {
        GError* e = nullptr;
        gst_message_parse_error(message, &e, nullptr);
        if (error_.empty()) error_ = u"GStreamer: " + text(e ? e->message : "error");
        if (e) g_error_free(e);
        failed_ = true;
        break;
    }
    case GST_MESSAGE_DURATION_CHANGED: durationKnown_ = false; break;
    default: break;
    }
    gst_message_unref(message);
}

bool GstVideoPlayer::settle(gint64 limit) {
    const gint64 start = g_get_monotonic_time();
    for (;;) {
        drainBus();
        if (failed_) return false;
        const GstStateChangeReturn state = gst_element_get_state(pipeline_, nullptr, nullptr, kPollStep);
        if (state != GST_STATE_CHANGE_ASYNC) return state != GST_STATE_CHANGE_FAILURE;
        const gint64 now = g_get_monotonic_time();
        if (now - start >= limit || now - std::max(start, feed_.lastRequest.load()) >= kIdleLimit) return false;
    }
}

bool GstVideoPlayer::run() {
    drainBus();
    return !failed_ && gst_element_set_state(pipeline_, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
}

bool GstVideoPlayer::pause() {
    drainBus();
    return !failed_ && gst_element_set_state(pipeline_, GST_STATE_PAUSED) != GST_STATE_CHANGE_FAILURE;
}

bool GstVideoPlayer::isRunning() {
    drainBus();
    if (failed_) return false;
    GstState current = GST_STATE_VOID_PENDING, pending = GST_STATE_VOID_PENDING;
    if (gst_element_get_state(pipeline_, &current, &pending, 0) == GST_STATE_CHANGE_FAILURE) return false;
    return pending == GST_STATE_VOID_PENDING ? current == GST_STATE_PLAYING : pending == GST_STATE_PLAYING;
}

bool GstVideoPlayer::isEnded() {
    drainBus();
    return ended_ || failed_;
}

bool GstVideoPlayer::seek(double seconds) {
    drainBus();
    if (failed_) return false;
    const auto flags = GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
    if (!gst_element_seek_simple(pipeline_, GST_FORMAT_TIME, flags, gint64(seconds * GST_SECOND))) return false;
    ended_ = false;
    return settle(kSeekLimit);
}

double GstVideoPlayer::queryPosition() {
    gint64 position = 0;
    if (!gst_element_query_position(pipeline_, GST_FORMAT_TIME, &position) || position < 0) return 0.0;
    return double(position) / GST_SECOND;
}

double GstVideoPlayer::getPosition() {
    drainBus();
    return ended_ ? getDuration() : queryPosition();
}

double GstVideoPlayer::getDuration() {
    if (!durationKnown_) {
        gint64 duration = 0;
        if (gst_element_query_duration(pipeline_, GST_FORMAT_TIME, &duration) && duration > 0) {
            duration_ = double(duration) / GST_SECOND;
            durationKnown_ = true;
        }
    }
    return durationKnown_ ? duration_ : 0.0;
}

bool GstVideoPlayer::setGain(double gain) {
    if (failed_ || !volume_) return false;
    g_object_set(volume_, "volume", gain, nullptr);
    return true;
}

bool GstVideoPlayer::takeFrame(std::vector<std::uint8_t>& frame) {
    GstSample* sample = nullptr;
    {
        std::lock_guard lock(frames_.mutex);
        if (!frames_.sample || frames_.serial == taken_) return false;
        sample = gst_sample_ref(frames_.sample);
        taken_ = frames_.serial;
    }
    GstVideoInfo info;
    GstVideoFrame mapped;
    GstCaps* caps = gst_sample_get_caps(sample);
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    bool copied = false;
    if (caps && buffer && gst_video_info_from_caps(&info, caps) &&
        gst_video_frame_map(&mapped, &info, buffer, GST_MAP_READ)) {
        const std::size_t rowBytes = std::size_t(width_) * 4;
        if (frame.size() < rowBytes * height_) frame.resize(rowBytes * height_);
        const auto* from = static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&mapped, 0));
        const gint stride = GST_VIDEO_FRAME_PLANE_STRIDE(&mapped, 0);
        const std::uint32_t width = GST_VIDEO_FRAME_WIDTH(&mapped), height = GST_VIDEO_FRAME_HEIGHT(&mapped);
        if (width == width_ && height == height_) {
            for (std::uint32_t y = 0; y < height_; ++y)
                std::memcpy(frame.data() + y * rowBytes, from + gsize(y) * stride, rowBytes);
        } else if (width > 0 && height > 0) {
            // A stream whose picture size changes midway (chained Ogg) keeps the size it opened
            // with, as the script sees it: each new picture is scaled into it, nearest pixel.
            columns_.resize(width_);
            for (std::uint32_t x = 0; x < width_; ++x)
                columns_[x] = std::uint32_t((std::uint64_t(2 * x + 1) * width) / (2 * std::uint64_t(width_))) * 4;
            for (std::uint32_t y = 0; y < height_; ++y) {
                const std::uint64_t sourceRow = (std::uint64_t(2 * y + 1) * height) / (2 * std::uint64_t(height_));
                const std::uint8_t* row = from + gsize(sourceRow) * stride;
                std::uint8_t* out = frame.data() + y * rowBytes;
                for (std::uint32_t x = 0; x < width_; ++x) std::memcpy(out + x * 4, row + columns_[x], 4);
            }
        }
        gst_video_frame_unmap(&mapped);
        copied = width > 0 && height > 0;
    }
    gst_sample_unref(sample);
    return copied;
}

} // namespace

std::shared_ptr<IVideoPlayer> openGstVideoPlayer(std::shared_ptr<QvIO::IInputStream> stream, std::u16string& error) {
    error.clear();
    if (!stream || !initialise(error)) return nullptr;
    auto player = std::make_shared<GstVideoPlayer>();
    if (!player->open(std::move(stream), error)) return nullptr;
    return player;
}

} // namespace QvGraphics::Gst
