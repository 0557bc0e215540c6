/*
 * Loads three FFmpeg libraries at run time and fills a table of function pointers from them.
 * avLibrary builds the file names and keeps the one result; openAvLibrary opens the libraries and
 * binds each function, giving back either a complete table or null with everything closed again.
 */
#include "platform/av_library.h"

#include <dlfcn.h>
#include <memory>

namespace plat {

namespace {

// The pointer takes the type of the table's field; dlsym cannot check it, so the declaration there
// must match the library's function.
template <class F> bool bind(void* lib, const char* name, F& fn) {
    void* p = dlsym(lib, name);
    fn = reinterpret_cast<F>(p);
    return p != nullptr;
}

// The field's name doubles as the symbol looked up, so the two must be spelled alike.
#define KDX_BIND(lib, fn) bind(lib, #fn, av->fn)
// With a major version of 58, "avutil" becomes "libavutil.so.58".
#define KDX_SONAME(lib, major) "lib" lib ".so." AV_STRINGIFY(major)

} // namespace

const AvLibrary* openAvLibrary(const char* utilName, const char* codecName, const char* formatName) {
    // Kept open for the process's life once bound: the decoders' code must outlive every video.
    void* util = dlopen(utilName, RTLD_NOW | RTLD_LOCAL);
    // Each library is opened only if the one before it was, so a non-null format means all three
    // are there.
    void* codec = util ? dlopen(codecName, RTLD_NOW | RTLD_LOCAL) : nullptr;
    void* format = codec ? dlopen(formatName, RTLD_NOW | RTLD_LOCAL) : nullptr;
    auto av = std::make_unique<AvLibrary>();
    const bool bound =
        format && KDX_BIND(util, av_log_set_level) && KDX_BIND(util, av_malloc) && KDX_BIND(util, av_free) &&
        KDX_BIND(util, av_freep) && KDX_BIND(util, av_frame_alloc) && KDX_BIND(util, av_frame_unref) &&
        KDX_BIND(util, av_frame_free) && KDX_BIND(codec, av_packet_alloc) &&
        KDX_BIND(codec, av_packet_unref) && KDX_BIND(codec, av_packet_free) &&
        KDX_BIND(codec, avcodec_find_decoder) && KDX_BIND(codec, avcodec_alloc_context3) &&
        KDX_BIND(codec, avcodec_free_context) && KDX_BIND(codec, avcodec_parameters_to_context) &&
        KDX_BIND(codec, avcodec_open2) && KDX_BIND(codec, avcodec_send_packet) &&
        KDX_BIND(codec, avcodec_receive_frame) && KDX_BIND(format, avio_alloc_context) &&
        KDX_BIND(format, avio_context_free) && KDX_BIND(format, avformat_alloc_context) &&
        KDX_BIND(format, avformat_open_input) && KDX_BIND(format, avformat_close_input) &&
        KDX_BIND(format, av_find_input_format) && KDX_BIND(format, av_read_frame);
    if (bound) return av.release();
    // Closed in the reverse of the opening order, dependents first.
    for (void* lib : {format, codec, util})
        if (lib) dlclose(lib);
    return nullptr;
}

const AvLibrary* avLibrary() {
    static const AvLibrary* av = openAvLibrary(KDX_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR),
                                               KDX_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR),
                                               KDX_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR));
    return av;
}

} // namespace plat
