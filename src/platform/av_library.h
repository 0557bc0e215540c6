// The system's FFmpeg, opened when the first video plays rather than loaded with the program: its
// libraries and theirs are most of what a start would otherwise load. The functions the video player
// calls, resolved from the libraries of the major versions it was built against (their structures'
// layouts change only with those).
#pragma once
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

namespace plat {

struct AvLibrary {
    void (*av_log_set_level)(int);
    void* (*av_malloc)(size_t);
    void (*av_free)(void*);
    void (*av_freep)(void*);
    AVFrame* (*av_frame_alloc)();
    void (*av_frame_unref)(AVFrame*);
    void (*av_frame_free)(AVFrame**);
    AVPacket* (*av_packet_alloc)();
    void (*av_packet_unref)(AVPacket*);
    void (*av_packet_free)(AVPacket**);
    const AVCodec* (*avcodec_find_decoder)(enum AVCodecID);
    AVCodecContext* (*avcodec_alloc_context3)(const AVCodec*);
    void (*avcodec_free_context)(AVCodecContext**);
    int (*avcodec_parameters_to_context)(AVCodecContext*, const AVCodecParameters*);
    int (*avcodec_open2)(AVCodecContext*, const AVCodec*, AVDictionary**);
    int (*avcodec_send_packet)(AVCodecContext*, const AVPacket*);
    int (*avcodec_receive_frame)(AVCodecContext*, AVFrame*);
    AVIOContext* (*avio_alloc_context)(unsigned char*, int, int, void*, int (*)(void*, uint8_t*, int),
                                       int (*)(void*, uint8_t*, int), int64_t (*)(void*, int64_t, int));
    void (*avio_context_free)(AVIOContext**);
    AVFormatContext* (*avformat_alloc_context)();
    int (*avformat_open_input)(AVFormatContext**, const char*, const AVInputFormat*, AVDictionary**);
    void (*avformat_close_input)(AVFormatContext**);
    const AVInputFormat* (*av_find_input_format)(const char*);
    int (*av_read_frame)(AVFormatContext*, AVPacket*);
};

// Opened once, on the first call; null (every later call too) when a library or a function is missing,
// so videos are skipped.
const AvLibrary* avLibrary();

// Opens the three libraries by these file names; null when one of them or a function is missing.
const AvLibrary* openAvLibrary(const char* util, const char* codec, const char* format);

} // namespace plat
