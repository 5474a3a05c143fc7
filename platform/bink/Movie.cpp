// An open movie: its container, its video decoder and picture, its sound, and its clock.
#include "platform/bink/Movie.h"

extern "C" {
#include <libavutil/mathematics.h>
#include <libavutil/rational.h>
}

#include "platform/bink/BinkSoundSystem.h"
#include "platform/win/kernel/Timer.h"

namespace plat::bink {
namespace {

// The stream's own rate, else the container's guess.
AVRational RateOf(AVFormatContext* format, AVStream* stream) {
  // The stream's average rate comes first. A rate with a zero or negative term falls through to
  // r_frame_rate, then to the container's guess, whose result TakeTiming checks again.
  if (stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0) return stream->avg_frame_rate;
  if (stream->r_frame_rate.num > 0 && stream->r_frame_rate.den > 0) return stream->r_frame_rate;
  return av_guess_frame_rate(format, stream, nullptr);
}

// The stream's frame count, else its duration (the stream's, else the container's) in frames.
int64_t FrameCountOf(AVFormatContext* format, AVStream* stream, AVRational rate) {
  // A frame count the container announces wins. Otherwise the duration is rescaled into frame
  // periods: a 10-second stream at 30/1 has a frame time of 1/30 s and gives 300 frames.
  if (stream->nb_frames > 0) return stream->nb_frames;
  const AVRational frameTime = av_inv_q(rate);
  if (stream->duration > 0 && stream->duration != AV_NOPTS_VALUE)
    return av_rescale_q(stream->duration, stream->time_base, frameTime);
  // The container's duration is counted in AV_TIME_BASE units. A result of 0 means unknown, and
  // TakeTiming refuses it.
  if (format->duration > 0 && format->duration != AV_NOPTS_VALUE)
    return av_rescale_q(format->duration, AV_TIME_BASE_Q, frameTime);
  return 0;
}

}  // namespace

std::unique_ptr<Movie> Movie::Open(std::unique_ptr<ByteSource> source, const BinkSoundSystem* sound,
                                   std::string& why) {
  // The constructor is private, so the movie is made here. If Init fails, the caller gets null,
  // with the reason Init wrote into why.
  std::unique_ptr<Movie> movie(new Movie);
  if (!movie->Init(std::move(source), sound, why)) movie.reset();
  return movie;
}

Movie::~Movie() = default;

bool Movie::TakeTiming(AVStream& video, std::string& why) {
  AVFormatContext* format = m_input.Format();
  const AVRational rate = RateOf(format, &video);
  if (rate.num <= 0 || rate.den <= 0) {
    why = "its frame rate is unknown";
    return false;
  }
  // Small terms keep the clock's arithmetic inside 64 bits.
  int num = 0;
  int den = 0;
  // Each term is kept at or below 2^20, and 60/2 becomes 30/1. The checks then allow at least
  // kMinFramesPer10Seconds frames per ten seconds (num·10 ≥ den) and at most kMaxFramesPerSecond
  // per second.
  av_reduce(&num, &den, rate.num, rate.den, 1 << 20);
  if (num <= 0 || den <= 0 || int64_t{num} * 10 < int64_t{den} * kMinFramesPer10Seconds ||
      int64_t{num} > int64_t{den} * kMaxFramesPerSecond) {
    why = "its frame rate " + std::to_string(rate.num) + "/" + std::to_string(rate.den) + " is not a movie's";
    return false;
  }
  // The count is taken with the reduced rate, the same one the clock in Wait uses.
  const int64_t frames = FrameCountOf(format, &video, AVRational{num, den});
  if (frames <= 0 || frames > kMaxFrames) {
    why = frames <= 0 ? "its frame count is unknown" : "it announces too many frames";
    return false;
  }
  FrameRate = static_cast<U32>(num);
  FrameRateDiv = static_cast<U32>(den);
  Frames = static_cast<U32>(frames);
  return true;
}

bool Movie::Init(std::unique_ptr<ByteSource> source, const BinkSoundSystem* sound, std::string& why) {
  if (!m_input.Open(std::move(source), why)) return false;
  AVFormatContext* format = m_input.Format();
  // A negative result means no video stream was found.
  m_videoIndex = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (m_videoIndex < 0) {
    why = "it holds no video";
    return false;
  }
  AVStream& video = *format->streams[m_videoIndex];
  const AVCodecParameters& parameters = *video.codecpar;
  if (parameters.width <= 0 || parameters.height <= 0 || static_cast<U32>(parameters.width) > kMaxWidth ||
      static_cast<U32>(parameters.height) > kMaxHeight) {
    why = "its picture size " + std::to_string(parameters.width) + " x " + std::to_string(parameters.height) +
          " is not a movie's";
    return false;
  }
  // The timing is checked before the decoder opens. Width and Height are set only once both
  // succeed.
  if (!TakeTiming(video, why) || !m_video.Open(video, why)) return false;
  Width = static_cast<U32>(parameters.width);
  Height = static_cast<U32>(parameters.height);

  // Sound is optional. A sound stream that fails to open is dropped, and the movie plays without
  // sound instead of failing.
  if (sound) {
    m_audioIndex = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, m_videoIndex, nullptr, 0);
    if (m_audioIndex >= 0) {
      m_audio = std::make_unique<AudioTrack>();
      if (!m_audio->Open(*format->streams[m_audioIndex], sound->Device())) {
        m_audio.reset();
        m_audioIndex = -1;
      }
    }
  }
  // Only the streams played are read on.
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    if (static_cast<int>(i) != m_videoIndex && static_cast<int>(i) != m_audioIndex)
      format->streams[i]->discard = AVDISCARD_ALL;
  }
  m_picture.reset(av_frame_alloc());
  m_decoding.reset(av_frame_alloc());
  m_packet.reset(av_packet_alloc());
  // All three buffers are needed by DoFrame and ReadPacket, so a movie is only returned with all
  // of them allocated.
  if (!m_picture || !m_decoding || !m_packet) {
    why = "out of memory";
    return false;
  }
  return true;
}

bool Movie::ReadPacket() {
  if (!m_input.Read(m_packet.get())) return false;
  if (m_packet->stream_index == m_videoIndex) {
    // This count lets DoFrame tell a file cut short apart from a picture that fails to decode.
    ++m_videoPackets;
    PacketPtr queued(av_packet_alloc());
    if (queued) {
      // The reference moves into a fresh packet, leaving m_packet empty so it can be reused for
      // the next read.
      av_packet_move_ref(queued.get(), m_packet.get());
      m_video.Queue(std::move(queued));
    }
  } else if (m_audio && m_packet->stream_index == m_audioIndex) {
    m_audio->Decode(*m_packet);
  }
  // This releases a sound packet once it is decoded. A video packet is already empty after the
  // move.
  av_packet_unref(m_packet.get());
  return true;
}

void Movie::FeedSound() {
  if (!m_audio) return;
  m_audio->Feed();
  // Reading stops once the sound has enough, the picture queue is full, or the input ends. The
  // second Feed passes on whatever those reads decoded.
  while (m_audio->WantsMore() && !m_video.IsFull() && ReadPacket()) {
  }
  m_audio->Feed();
}

void Movie::StartClock() {
  // The clock starts at the first Wait or DoFrame, and only once.
  if (m_clockStarted) return;
  m_clockStarted = true;
  m_clockStart = plat::win::timeGetTime();
}

S32 Movie::Wait() {
  StartClock();
  FeedSound();
  const uint64_t elapsed = plat::win::timeGetTime() - m_clockStart;
  // Frame FrameNum is due at FrameNum·1000·FrameRateDiv/FrameRate ms. At 30/1, frame 3 is due at
  // 100 ms: at 99 ms, 2970 < 3000 gives 1 (wait); at 100 ms, 3000 ≥ 3000 gives 0.
  return elapsed * FrameRate >= uint64_t{FrameNum} * 1000u * FrameRateDiv ? 0 : 1;
}

S32 Movie::DoFrame() {
  // A second DoFrame before NextFrame keeps the picture already decoded.
  if (m_decoded) return 0;
  // Once set, m_finished makes every later call return -1.
  if (m_finished || FrameNum >= Frames) {
    m_finished = true;
    return -1;
  }
  StartClock();
  // The decoder pulls packets through ReadPacket as it needs them.
  if (!m_video.Decode(m_decoding.get(), [this] { return ReadPacket(); })) {
    m_finished = true;
    // The frame number in the message counts from 1.
    m_failure = m_input.AtEnd() && m_videoPackets < Frames
                    ? "the file ends there, so it is cut short"
                    : "frame " + std::to_string(FrameNum + 1) + " cannot be decoded";
    return -1;
  }
  // av_frame_move_ref needs an empty destination, so the old picture is released first.
  av_frame_unref(m_picture.get());
  av_frame_move_ref(m_picture.get(), m_decoding.get());
  m_hasPicture = true;
  m_decoded = true;
  // The sound starts with the first picture, with as much read ahead as it wants.
  const bool first = FrameNum == 0;
  FeedSound();
  if (first && m_audio) m_audio->Start();
  return 0;
}

void Movie::NextFrame() {
  // A frame never passed to DoFrame is decoded here first, so skipping still steps the decoder. At
  // the end, or on a failure, FrameNum stays where it is.
  if (!m_decoded && DoFrame() != 0) return;
  m_decoded = false;
  ++FrameNum;
}

S32 Movie::CopyToBuffer(void* dest, S32 destPitch, U32 destHeight, U32 destX, U32 destY, U32 type) {
  // This returns -1 until a first picture exists.
  if (!m_hasPicture) return -1;
  return m_copier.Copy(*m_picture, static_cast<uint8_t*>(dest), destPitch, destHeight, destX, destY, type);
}

}  // namespace plat::bink
