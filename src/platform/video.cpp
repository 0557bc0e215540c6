/*
 * Plays Smacker videos through FFmpeg, decoding from bytes held in memory. Opening checks the
 * header, sets up a video decoder and, if asked, decodes the whole sound track into one sound
 * buffer. The caller then names a pixel buffer with smackToBuffer and repeats three steps:
 * smackWait until the frame is due, smackDoFrame to decode and copy it, smackNextFrame to move the
 * counter. The counter and the start tick together set the timing, and smackClose frees everything
 * a video owns.
 */
#include "platform/video.h"

#include "platform/av_library.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/sound.h"

#include <algorithm>
#include <cstring>

namespace plat {

namespace {

constexpr uint64_t kMaxVideoBytes = UINT64_C(1) << 30;
constexpr int kIoBufferSize = 32768;

// Only called once a video has opened, so the library is there.
const AvLibrary& av() {
    return *avLibrary();
}

// One pass over the bytes: a demuxer reading from memory and the decoder of one stream.
struct Demuxer {
    // Not owned: the vector must outlive the demuxer and must not change while it is in use.
    const std::vector<uint8_t>* bytes = nullptr;
    int64_t pos = 0;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    int stream = -1;

    // Copes with an open that stopped at any stage, since each part may still be null. The I/O
    // context is ours and is not freed by closing the format, so it goes last, after the format
    // that reads through it. Its buffer is taken from the context because FFmpeg may have replaced
    // the one first allocated.
    ~Demuxer() {
        av().avcodec_free_context(&codec);
        if (format) av().avformat_close_input(&format);
        if (io) {
            av().av_freep(&io->buffer);
            av().avio_context_free(&io);
        }
    }

    static int read(void* opaque, uint8_t* buf, int size) {
        auto* d = static_cast<Demuxer*>(opaque);
        int64_t left = int64_t(d->bytes->size()) - d->pos;
        // The end must be reported as AVERROR_EOF; FFmpeg does not take a zero-byte read as the
        // end.
        if (left <= 0) return AVERROR_EOF;
        int n = int(std::min<int64_t>(left, size));
        std::memcpy(buf, d->bytes->data() + d->pos, size_t(n));
        d->pos += n;
        return n;
    }
    static int64_t seek(void* opaque, int64_t offset, int whence) {
        auto* d = static_cast<Demuxer*>(opaque);
        int64_t size = int64_t(d->bytes->size());
        // A question about the length, not a move, so the position stays.
        if (whence == AVSEEK_SIZE) return size;
        int64_t to = (whence & ~AVSEEK_FORCE) == SEEK_CUR   ? d->pos + offset
                     : (whence & ~AVSEEK_FORCE) == SEEK_END ? size + offset
                                                            : offset;
        // Moving exactly to the end is allowed; the next read then reports the end.
        if (to < 0 || to > size) return -1;
        d->pos = to;
        return to;
    }

    // Opens the bytes and the decoder of the first stream of `type`; false when either fails.
    bool open(const std::vector<uint8_t>& data, AVMediaType type) {
        bytes = &data;
        auto* buffer = static_cast<uint8_t*>(av().av_malloc(kIoBufferSize));
        if (!buffer) return false;
        io = av().avio_alloc_context(buffer, kIoBufferSize, 0, this, &Demuxer::read, nullptr, &Demuxer::seek);
        if (!io) {
            // Without a context the buffer still belongs to us. Once the context exists, the
            // destructor frees both.
            av().av_free(buffer);
            return false;
        }
        format = av().avformat_alloc_context();
        if (!format) return false;
        // Set before the open, so that FFmpeg reads through the callbacks above and needs no file
        // name.
        format->pb = io;
        const AVInputFormat* smacker = av().av_find_input_format("smk");
        if (av().avformat_open_input(&format, nullptr, smacker, nullptr) < 0) {
            format = nullptr; // freed by the failed open
            return false;
        }
        for (unsigned i = 0; i < format->nb_streams; ++i) {
            // The first matching stream is kept; the others are marked so the demuxer can drop
            // their packets.
            if (format->streams[i]->codecpar->codec_type == type && stream < 0)
                stream = int(i);
            else
                format->streams[i]->discard = AVDISCARD_ALL;
        }
        if (stream < 0) return false;
        const AVCodecParameters* par = format->streams[stream]->codecpar;
        const AVCodec* decoder = av().avcodec_find_decoder(par->codec_id);
        if (!decoder) return false;
        codec = av().avcodec_alloc_context3(decoder);
        if (!codec || av().avcodec_parameters_to_context(codec, par) < 0) return false;
        return av().avcodec_open2(codec, decoder, nullptr) >= 0;
    }

    // The next decoded frame of the stream; false at the end or on damaged data.
    bool next(AVFrame* frame) {
        AVPacket* packet = av().av_packet_alloc();
        if (!packet) return false;
        bool got = false;
        for (;;) {
            int r = av().avcodec_receive_frame(codec, frame);
            if (r == 0) {
                got = true;
                break;
            }
            // EAGAIN only means that the decoder wants another packet. Any other code is the end
            // or an error and finishes the call without a frame.
            if (r != AVERROR(EAGAIN)) break;
            if (av().av_read_frame(format, packet) < 0) {
                // The null packet tells the decoder that no more input follows, so it gives up
                // frames it still holds. Later calls collect any others from the receive at the
                // top of the loop.
                av().avcodec_send_packet(codec, nullptr); // drain
                if (av().avcodec_receive_frame(codec, frame) == 0) got = true;
                break;
            }
            // Packets of other streams may still arrive; they are skipped and released below.
            if (packet->stream_index == stream && av().avcodec_send_packet(codec, packet) < 0) {
                av().av_packet_unref(packet);
                break;
            }
            av().av_packet_unref(packet);
        }
        av().av_packet_free(&packet);
        return got;
    }
};

// A sample of any of the formats FFmpeg's Smacker and PCM decoders give, as signed 16 bits.
int16_t sampleAt(const AVFrame* f, int channel, int index, int channels) {
    switch (f->format) {
    case AV_SAMPLE_FMT_U8:
        // Interleaved formats keep all channels in plane 0, so the index steps over them; planar
        // ones below have a plane for each channel. 8-bit samples centre on 128, so 255 becomes
        // 32512.
        return int16_t((int(f->data[0][index * channels + channel]) - 128) << 8);
    case AV_SAMPLE_FMT_U8P:
        return int16_t((int(f->data[channel][index]) - 128) << 8);
    case AV_SAMPLE_FMT_S16:
        return reinterpret_cast<const int16_t*>(f->data[0])[index * channels + channel];
    case AV_SAMPLE_FMT_S16P:
        return reinterpret_cast<const int16_t*>(f->data[channel])[index];
    default:
        // An unexpected format becomes silence.
        return 0;
    }
}

} // namespace

struct SmackVideo {
    // The demuxer points at this vector, so it must not be replaced while the demuxer lives.
    std::vector<uint8_t> bytes;
    Demuxer* demuxer = nullptr;
    AVFrame* frame = nullptr;
    SmackInfo info;
    uint8_t* target = nullptr;
    uint32_t pitch = 0, targetWidth = 0, targetHeight = 0;
    uint32_t startTick = 0;
    bool started = false;
    bool rectPending = false;
    SoundBufferId sound = 0;
    bool soundStarted = false;
};

namespace {

size_t g_liveVideos = 0;

// Rewinds by building a new demuxer and decoder over the same bytes, which also clears whatever
// the old decoder remembered of earlier frames. The new demuxer stays with the video even if the
// open fails, and smackClose frees it.
bool restartDemuxer(SmackVideo* v) {
    delete v->demuxer;
    v->demuxer = new Demuxer;
    return v->demuxer->open(v->bytes, AVMEDIA_TYPE_VIDEO);
}

// The whole first sound track, decoded in a pass of its own, into one sound buffer.
void loadSoundTrack(SmackVideo* v) {
    if (!soundDeviceOpen()) return;
    // Separate from the video's own demuxer, so reading the sound to its end does not move the
    // picture.
    Demuxer d;
    if (!d.open(v->bytes, AVMEDIA_TYPE_AUDIO)) return;
    // Sound buffers take one or two channels; further ones are dropped.
    int channels = std::clamp(d.codec->ch_layout.nb_channels, 1, 2);
    int rate = d.codec->sample_rate;
    if (rate <= 0) return;
    std::vector<int16_t> samples;
    AVFrame* f = av().av_frame_alloc();
    while (f && d.next(f)) {
        // A frame with fewer channels than the track repeats its last one: a mono frame in a
        // stereo track fills both sides.
        int have = std::min(f->ch_layout.nb_channels, channels);
        for (int i = 0; i < f->nb_samples; ++i)
            for (int c = 0; c < channels; ++c)
                samples.push_back(sampleAt(f, std::min(c, have - 1), i, f->ch_layout.nb_channels));
        av().av_frame_unref(f);
    }
    av().av_frame_free(&f);
    if (samples.empty()) return;
    SoundFormat format;
    format.channels = uint16_t(channels);
    format.samplesPerSec = uint32_t(rate);
    format.blockAlign = uint16_t(2 * channels);
    format.avgBytesPerSec = format.samplesPerSec * format.blockAlign;
    uint32_t size = uint32_t(samples.size() * 2);
    SoundBufferId id = 0;
    if (soundCreateBuffer(DSBCAPS_CTRLVOLUME, size, &format, &id) != DS_OK) return;
    uint8_t *p1 = nullptr, *p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    // Locking the whole buffer from offset 0 cannot wrap, so all the samples go into the first
    // piece.
    if (soundLock(id, 0, size, &p1, &n1, &p2, &n2) == DS_OK) {
        std::memcpy(p1, samples.data(), std::min(n1, size));
        soundUnlock(id);
    }
    v->sound = id;
}

// A Smacker header is 104 bytes; the frame count at 12 and the flags at 20 (bit 0: a ring frame follows
// the last) say how many frames the size and type tables after it hold, 4 and 1 bytes each. A header
// whose tables cannot fit the file is refused before the decoder, which would read every size first.
constexpr size_t kSmackHeaderBytes = 104, kSmackFrameTableBytes = 5;

// For example, 100 frames with the ring bit set need 101 * 5 = 505 table bytes, so the file must
// have at least 609. The size test comes first because it keeps both the header reads and the
// final subtraction in range; 64-bit arithmetic keeps the product from overflowing.
bool smackTablesFit(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < kSmackHeaderBytes) return false;
    const auto word = [&](size_t at) {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
               uint32_t(bytes[at + 3]) << 24;
    };
    const uint64_t frames = uint64_t(word(12)) + (word(20) & 1);
    return frames * kSmackFrameTableBytes <= bytes.size() - kSmackHeaderBytes;
}

} // namespace

SmackVideo* smackOpenBytes(std::vector<uint8_t> bytes, bool sound) {
    if (!avLibrary()) return nullptr; // without the system's FFmpeg the game plays on without videos
    if (!smackTablesFit(bytes)) return nullptr;
    av().av_log_set_level(AV_LOG_FATAL); // damaged videos end quietly; the player needs no log
    auto* v = new SmackVideo;
    v->bytes = std::move(bytes);
    v->frame = av().av_frame_alloc();
    const AVCodecContext* c = nullptr;
    if (v->frame && restartDemuxer(v)) c = v->demuxer->codec;
    if (!c || c->width <= 0 || c->height <= 0) {
        // Counted before closing because smackClose lowers the count; without this it would drop
        // below zero.
        ++g_liveVideos;
        smackClose(v);
        return nullptr;
    }
    const AVStream* st = v->demuxer->format->streams[v->demuxer->stream];
    v->info.width = uint32_t(c->width);
    v->info.height = uint32_t(c->height);
    // The stream's duration is taken as the number of frames and its time base as the length of
    // one.
    v->info.frames = st->duration > 0 ? uint32_t(std::min<int64_t>(st->duration, 0xFFFFFF)) : 0;
    // A time base of 6667/100000 gives 66 ms. The lower limit of 1 keeps a frame from lasting no
    // time at all.
    if (st->time_base.den > 0)
        v->info.frameMs =
            uint32_t(std::clamp<int64_t>(int64_t(1000) * st->time_base.num / st->time_base.den, 1, 10000));
    ++g_liveVideos;
    if (v->info.frames == 0) {
        smackClose(v);
        return nullptr;
    }
    // A missing or unusable sound track does not fail the open; the video just has no sound
    // buffer.
    if (sound) loadSoundTrack(v);
    return v;
}

SmackVideo* smackOpen(std::string_view winPath, bool sound) {
    auto bytes = readWholeFile(winPath, kMaxVideoBytes);
    if (!bytes) return nullptr;
    return smackOpenBytes(std::move(*bytes), sound);
}

// Also serves half-opened videos, whose demuxer or sound may be absent. The demuxer goes before
// the video because it reads from the video's bytes.
void smackClose(SmackVideo* video) {
    if (!video) return;
    if (video->sound) {
        soundStop(video->sound);
        soundReleaseBuffer(video->sound);
    }
    delete video->demuxer;
    av().av_frame_free(&video->frame);
    delete video;
    --g_liveVideos;
}

const SmackInfo& smackInfo(const SmackVideo* video) {
    return video->info;
}

// The pixels stay the caller's and must remain valid for as long as frames are decoded into them.
// Width is limited to pitch so that a copied row cannot spill into the next. With null pixels,
// frames are decoded but not copied.
void smackToBuffer(SmackVideo* video, uint8_t* pixels, uint32_t pitch, uint32_t width, uint32_t height) {
    video->target = pixels;
    video->pitch = pitch;
    video->targetWidth = std::min(width, pitch);
    video->targetHeight = height;
}

bool smackDoFrame(SmackVideo* v) {
    SmackInfo& info = v->info;
    // The clock starts with the first decoded frame, not at the open, so time spent loading does
    // not make frames late.
    if (!v->started) {
        v->started = true;
        v->startTick = tickCount();
    }
    if (v->sound && !v->soundStarted && info.frameNum == 0) {
        soundSetCurrentPosition(v->sound, 0);
        soundPlay(v->sound, 0);
        v->soundStarted = true;
    }
    // A frame of another pixel format or size counts as damaged too, since the copies below rely
    // on both.
    if (!v->demuxer || !v->demuxer->next(v->frame) || v->frame->format != AV_PIX_FMT_PAL8 ||
        uint32_t(v->frame->width) != info.width || uint32_t(v->frame->height) != info.height) {
        // Damaged or short: this frame becomes the last one, so the player ends the video.
        info.frames = info.frameNum + 1;
        info.newPalette = false;
        return false;
    }
    uint8_t palette[768];
    // For PAL8, plane 1 holds 256 colours as 32-bit ARGB values. 0xFF102030 is stored as the bytes
    // 0x10, 0x20, 0x30, and alpha is dropped.
    const auto* argb = reinterpret_cast<const uint32_t*>(v->frame->data[1]);
    for (int i = 0; i < 256; ++i) {
        palette[i * 3] = uint8_t(argb[i] >> 16);
        palette[i * 3 + 1] = uint8_t(argb[i] >> 8);
        palette[i * 3 + 2] = uint8_t(argb[i]);
    }
    // Frame 0 reports a new palette even if it equals the stored one, so the caller sets its
    // colours at least once.
    info.newPalette = info.frameNum == 0 || std::memcmp(palette, info.palette, 768) != 0;
    std::memcpy(info.palette, palette, 768);
    if (v->target) {
        // Clipped to the smaller of video and target. Rows are copied one by one because the
        // decoder's row length may include padding and differ from the target's pitch.
        uint32_t w = std::min(info.width, v->targetWidth), h = std::min(info.height, v->targetHeight);
        for (uint32_t y = 0; y < h; ++y)
            std::memcpy(v->target + size_t(y) * v->pitch,
                        v->frame->data[0] + size_t(y) * v->frame->linesize[0], w);
    }
    av().av_frame_unref(v->frame);
    v->rectPending = true;
    return true;
}

// Moves only the counter; the picture changes at the next smackDoFrame. It stops at the last
// frame, so with 10 frames it stays at 9.
void smackNextFrame(SmackVideo* v) {
    if (v->info.frameNum + 1 < v->info.frames) ++v->info.frameNum;
}

// Goes back to the start and decodes forward, since a frame may build on the ones before it. The
// requested frame itself is left for the next smackDoFrame: for frame 5, frames 0 to 4 are decoded
// here.
bool smackGoto(SmackVideo* v, uint32_t frame) {
    if (frame >= v->info.frames || !restartDemuxer(v)) return false;
    v->info.frameNum = 0;
    uint8_t* target = v->target;
    v->target = nullptr; // the frames before are decoded unseen
    for (uint32_t i = 0; i < frame; ++i) {
        if (!smackDoFrame(v)) break;
        ++v->info.frameNum;
    }
    v->target = target;
    // Dates the start back so the new frame is due now: at frame 50 with 66 ms each, the start
    // lies 3300 ms in the past.
    v->startTick = tickCount() - v->info.frameNum * v->info.frameMs;
    if (v->sound) {
        soundSetCurrentPosition(v->sound, 0);
        soundPlay(v->sound, 0);
    }
    return true;
}

int smackWait(SmackVideo* v) {
    if (!v->started) return 0;
    uint32_t due = v->startTick + v->info.frameNum * v->info.frameMs;
    // The signed difference stays right when the tick counter wraps. With a start of 1000 and 100
    // ms frames, frame 3 is due at 1300: tick 1250 answers 1 (wait) and 1300 answers 0.
    return int32_t(tickCount() - due) >= 0 ? 0 : 1;
}

// Hands out one rectangle per decoded frame, the full video size, and then false until
// smackDoFrame succeeds again. A caller can therefore loop on it until it answers false.
bool smackToBufferRect(SmackVideo* v, int32_t* left, int32_t* top, int32_t* width, int32_t* height) {
    if (!v->rectPending) return false;
    v->rectPending = false;
    *left = 0;
    *top = 0;
    *width = int32_t(v->info.width);
    *height = int32_t(v->info.height);
    return true;
}

bool smackSoundPlaying(const SmackVideo* v) {
    return v->sound != 0 && v->soundStarted;
}

size_t liveSmackVideos() {
    return g_liveVideos;
}

} // namespace plat
