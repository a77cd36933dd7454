#include "cli/video_frames.h"

#include "common/io_error.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cstring>

namespace cli {

namespace {

// The codec's own threads: a fixed number, so that the file does not depend on the machine's.
constexpr int CodecThreads = 8;

std::string ErrorText(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, text, sizeof text);
  return text;
}

}  // namespace

struct VideoFrames::Codec {
  std::string shownName;
  std::int32_t width = 0, height = 0;
  // The palette as FFmpeg's 8-bit paletted pictures take it: 0xAARRGGBB in native order.
  std::uint32_t argb[256] = {};
  AVFormatContext* format = nullptr;
  AVCodecContext* context = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;

  ~Codec() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&context);
    if (format != nullptr) {
      if (format->pb != nullptr) avio_closep(&format->pb);
      avformat_free_context(format);
    }
  }

  [[noreturn]] void Fail(const std::string& what, int error) const {
    throw IoError(shownName, what + ": " + ErrorText(error));
  }

  // Hands the codec's finished packets to the container.
  void Drain() {
    for (;;) {
      const int got = avcodec_receive_packet(context, packet);
      if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
      if (got < 0) Fail("encoding the video", got);
      av_packet_rescale_ts(packet, context->time_base, stream->time_base);
      packet->stream_index = stream->index;
      const int written = av_interleaved_write_frame(format, packet);
      if (written < 0) Fail("writing the video", written);
    }
  }
};

VideoFrames::VideoFrames(const std::string& name, const std::string& shownName, VideoKind kind,
                         std::int32_t width, std::int32_t height, const disc::Palette& palette,
                         std::int64_t delayMs)
    : codec_(std::make_unique<Codec>()) {
  Codec& c = *codec_;
  c.shownName = shownName;
  c.width = width;
  c.height = height;
  for (int i = 0; i < 256; ++i) {
    const auto& rgb = palette[static_cast<std::size_t>(i)];
    c.argb[i] = 0xFF000000u | (std::uint32_t{rgb[0]} << 16) | (std::uint32_t{rgb[1]} << 8) | rgb[2];
  }
  const bool mp4 = kind == VideoKind::Mp4;
  const char* const encoderName = mp4 ? "libx264" : "libvpx-vp9";
  const AVCodec* encoder = avcodec_find_encoder_by_name(encoderName);
  if (encoder == nullptr) encoder = avcodec_find_encoder(mp4 ? AV_CODEC_ID_H264 : AV_CODEC_ID_VP9);
  if (encoder == nullptr) {
    throw IoError(shownName, std::string("this system's FFmpeg libraries (libavcodec) have no ") +
                                 (mp4 ? "H.264" : "VP9") + " encoder; install " +
                                 (mp4 ? "libx264" : "libvpx") + " support or write a .gif");
  }
  // The libraries' own messages stay quiet unless something fails; the program names the step.
  av_log_set_level(AV_LOG_ERROR);
  const std::string url = "file:" + name;
  int error = avformat_alloc_output_context2(&c.format, nullptr, mp4 ? "mp4" : "webm", url.c_str());
  if (error < 0 || c.format == nullptr) {
    throw IoError(shownName, "the FFmpeg libraries (libavformat) cannot write " +
                                 std::string(mp4 ? "MP4" : "WebM") + ": " + ErrorText(error));
  }
  // No random identifiers nor version strings: the same frames give the same file.
  c.format->flags |= AVFMT_FLAG_BITEXACT;
  c.context = avcodec_alloc_context3(encoder);
  c.frame = av_frame_alloc();
  c.packet = av_packet_alloc();
  if (c.context == nullptr || c.frame == nullptr || c.packet == nullptr)
    c.Fail("the video encoder", AVERROR(ENOMEM));
  AVCodecContext* x = c.context;
  x->width = width;
  x->height = height;
  x->pix_fmt = AV_PIX_FMT_YUV420P;
  // One frame every delay: the time base is the delay itself.
  x->time_base = AVRational{static_cast<int>(delayMs), 1000};
  x->framerate = AVRational{1000, static_cast<int>(delayMs)};
  x->gop_size = 250;
  x->thread_count = CodecThreads;
  x->color_range = AVCOL_RANGE_MPEG;
  x->colorspace = AVCOL_SPC_BT470BG;
  x->color_primaries = AVCOL_PRI_BT709;
  x->color_trc = AVCOL_TRC_IEC61966_2_1;
  if (mp4) {
    av_opt_set(x->priv_data, "preset", "medium", 0);
    av_opt_set(x->priv_data, "crf", "20", 0);
  } else {
    // Constant quality; libvpx's fastest settings: its "good" ones take four times as long here
    // for a file 30 % smaller.
    x->bit_rate = 0;
    av_opt_set(x->priv_data, "crf", "30", 0);
    av_opt_set(x->priv_data, "deadline", "realtime", 0);
    av_opt_set(x->priv_data, "cpu-used", "8", 0);
    av_opt_set(x->priv_data, "row-mt", "1", 0);
  }
  if ((c.format->oformat->flags & AVFMT_GLOBALHEADER) != 0) x->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  error = avcodec_open2(x, encoder, nullptr);
  if (error < 0) c.Fail(std::string("opening the ") + encoder->name + " encoder", error);
  c.stream = avformat_new_stream(c.format, nullptr);
  if (c.stream == nullptr) c.Fail("the video stream", AVERROR(ENOMEM));
  c.stream->time_base = x->time_base;
  c.stream->avg_frame_rate = x->framerate;
  error = avcodec_parameters_from_context(c.stream->codecpar, x);
  if (error < 0) c.Fail("the video stream", error);
  error = avio_open(&c.format->pb, url.c_str(), AVIO_FLAG_WRITE);
  if (error < 0) c.Fail("opening the file", error);
  AVDictionary* options = nullptr;
  // The index at the start, so that players can start before the whole file has arrived.
  if (mp4) av_dict_set(&options, "movflags", "+faststart", 0);
  error = avformat_write_header(c.format, &options);
  av_dict_free(&options);
  if (error < 0) c.Fail("writing the video's header", error);
  c.frame->format = x->pix_fmt;
  c.frame->width = width;
  c.frame->height = height;
  error = av_frame_get_buffer(c.frame, 0);
  if (error < 0) c.Fail("the video frame", error);
}

VideoFrames::~VideoFrames() = default;

std::vector<std::uint8_t> VideoFrames::Encode(const disc::Picture*, const disc::Picture& picture,
                                              std::int64_t) const {
  const Codec& c = *codec_;
  const std::int32_t w = c.width, h = c.height;
  const std::int32_t cw = (w + 1) / 2, ch = (h + 1) / 2;
  std::vector<std::uint8_t> planes(static_cast<std::size_t>(w) * h +
                                   2 * static_cast<std::size_t>(cw) * ch);
  SwsContext* scale = sws_getContext(w, h, AV_PIX_FMT_PAL8, w, h, AV_PIX_FMT_YUV420P,
                                     SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INP, nullptr,
                                     nullptr, nullptr);
  if (scale == nullptr)
    throw IoError(c.shownName, "the FFmpeg libraries (libswscale) cannot convert the frames");
  const std::uint8_t* source[4] = {picture.Pixels.data(),
                                   reinterpret_cast<const std::uint8_t*>(c.argb), nullptr, nullptr};
  const int sourceStride[4] = {picture.Width, 0, 0, 0};
  std::uint8_t* target[4] = {
      planes.data(), planes.data() + static_cast<std::size_t>(w) * h,
      planes.data() + static_cast<std::size_t>(w) * h + static_cast<std::size_t>(cw) * ch, nullptr};
  const int targetStride[4] = {w, cw, cw, 0};
  sws_scale(scale, source, sourceStride, 0, h, target, targetStride);
  sws_freeContext(scale);
  return planes;
}

void VideoFrames::Write(std::vector<std::uint8_t> bytes, std::int64_t index) {
  Codec& c = *codec_;
  int error = av_frame_make_writable(c.frame);
  if (error < 0) c.Fail("the video frame", error);
  const std::int32_t w = c.width, h = c.height;
  const std::int32_t cw = (w + 1) / 2, ch = (h + 1) / 2;
  const std::uint8_t* from = bytes.data();
  const std::int32_t widths[3] = {w, cw, cw}, heights[3] = {h, ch, ch};
  for (int p = 0; p < 3; ++p) {
    for (std::int32_t y = 0; y < heights[p]; ++y) {
      std::memcpy(c.frame->data[p] + static_cast<std::ptrdiff_t>(y) * c.frame->linesize[p], from,
                  static_cast<std::size_t>(widths[p]));
      from += widths[p];
    }
  }
  c.frame->pts = index;
  error = avcodec_send_frame(c.context, c.frame);
  if (error < 0) c.Fail("encoding the video", error);
  c.Drain();
}

void VideoFrames::Finish() {
  Codec& c = *codec_;
  int error = avcodec_send_frame(c.context, nullptr);
  if (error < 0) c.Fail("encoding the video", error);
  c.Drain();
  error = av_write_trailer(c.format);
  if (error < 0) c.Fail("finishing the video", error);
  error = avio_closep(&c.format->pb);
  if (error < 0) c.Fail("closing the video", error);
}

}  // namespace cli

// The module's one entry, found by name by OpenVideo.
extern "C" cli::FrameEncoder* LibrationOpenVideo(const cli::VideoRequest& r) {
  return new cli::VideoFrames(r.name, r.shownName, r.kind, r.width, r.height, *r.palette,
                              r.delayMs);
}
