#include "gif/gif_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "common/io_error.h"

namespace gif {

namespace {

constexpr std::int32_t HashTableSize = 5101;
constexpr std::int32_t HashShift = 4;
constexpr std::int32_t EmptySlot = -1;
constexpr std::int32_t FirstCodeWidth = 9;
constexpr std::int32_t LargestCodeWidth = 12;
constexpr std::int32_t ClearCode = 256;
constexpr std::int32_t EndCode = 257;
constexpr std::int32_t FirstFreeCode = 258;
constexpr std::int32_t LargestStoredCode = 4095;
constexpr std::int32_t FullTableCodes = 4096;
constexpr std::uint8_t MinimumCodeSize = 8;
// The largest size a GIF's 16-bit fields can hold.
constexpr std::int32_t LargestField = 65535;

// The file being written and the bytes not yet handed to it: the file is written in large
// pieces. Closed on every way out; a close that fails after a successful write is an error.
class OutputFile {
 public:
  explicit OutputFile(const std::string& name) : name_(name), buffer_(BufferSize) {
    errno = 0;
    file_ = std::fopen(name.c_str(), "wb");
    if (file_ == nullptr) RaiseFromErrno();
    // Our own buffer already gathers the bytes into large writes.
    std::setvbuf(file_, nullptr, _IONBF, 0);
  }
  ~OutputFile() {
    if (file_ != nullptr) std::fclose(file_);
  }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void WriteByte(std::uint8_t b) {
    if (length_ == buffer_.size()) WriteBuffer();
    buffer_[length_++] = b;
  }
  void WriteWord(std::int32_t w) {
    WriteByte(static_cast<std::uint8_t>(w & 0xFF));
    WriteByte(static_cast<std::uint8_t>((w >> 8) & 0xFF));
  }
  void WriteBytes(const std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) WriteByte(bytes[i]);
  }

  void Close() {
    WriteBuffer();
    std::FILE* file = file_;
    file_ = nullptr;
    errno = 0;
    if (std::fclose(file) != 0) RaiseFromErrno();
  }

 private:
  static constexpr std::size_t BufferSize = 1 << 16;

  [[noreturn]] void RaiseFromErrno() const {
    const int error = errno != 0 ? errno : EIO;
    throw IoError::FromErrno(name_, error);
  }
  void WriteBuffer() {
    if (length_ == 0) return;
    errno = 0;
    const std::size_t written = std::fwrite(buffer_.data(), 1, length_, file_);
    if (written != length_) RaiseFromErrno();
    length_ = 0;
  }

  std::string name_;
  std::FILE* file_ = nullptr;
  std::vector<std::uint8_t> buffer_;
  std::size_t length_ = 0;
};

// Bytes gathered in memory, for a frame encoded apart from the file.
class MemoryOutput {
 public:
  explicit MemoryOutput(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  void WriteByte(std::uint8_t b) { bytes_.push_back(b); }
  void WriteWord(std::int32_t w) {
    WriteByte(static_cast<std::uint8_t>(w & 0xFF));
    WriteByte(static_cast<std::uint8_t>((w >> 8) & 0xFF));
  }
  void WriteBytes(const std::uint8_t* bytes, std::size_t count) {
    bytes_.insert(bytes_.end(), bytes, bytes + count);
  }

 private:
  std::vector<std::uint8_t>& bytes_;
};

// The LZW encoder of one image's data: its string table, code widths, pending bits and
// sub-block. Each image starts from a fresh one.
template <typename Output>
class Encoder {
 public:
  explicit Encoder(Output& out) : out_(out) { GifResetTable(); }

  // The minimum code size, the data sub-blocks of the rectangle's rows and the terminator.
  void WriteImageData(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                      const RowSource& pixels) {
    out_.WriteByte(MinimumCodeSize);
    GifPutCode(ClearCode);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(std::max(width, 1)));
    for (std::int32_t y = 0; y < height; ++y) {
      pixels(left, top + y, width, row.data());
      GifCompress(row.data(), width);
    }
    Close();
  }

  // The same where some pixels may take either their own index or `either`: for each such
  // pixel the one that continues the current string is taken.
  void WriteImageData(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                      const ChoiceRowSource& pixels, std::uint8_t either) {
    out_.WriteByte(MinimumCodeSize);
    GifPutCode(ClearCode);
    const auto length = static_cast<std::size_t>(std::max(width, 1));
    std::vector<std::uint8_t> row(length), free(length);
    for (std::int32_t y = 0; y < height; ++y) {
      pixels(left, top + y, width, row.data(), free.data());
      GifCompressChoosing(row.data(), free.data(), width, either);
    }
    Close();
  }

 private:
  void Close() {
    // An empty rectangle has no string to finish.
    if (Started) GifPutCode(CurrentString);
    GifPutCode(EndCode);
    GifFlush();
    out_.WriteByte(0x00);
  }

  void GifResetTable() {
    CodesSinceFull = 0;
    CodeWidth = FirstCodeWidth;
    NextCode = FirstFreeCode;
    LargestCode = 1 << FirstCodeWidth;
    HashCodes.fill(EmptySlot);
  }

  void GifPutByte(std::uint8_t b) {
    SubBlock[static_cast<std::size_t>(SubBlockLength++)] = b;
    if (SubBlockLength == 255) {
      out_.WriteByte(255);
      out_.WriteBytes(SubBlock.data(), 255);
      SubBlockLength = 0;
    }
  }

  void GifPutCode(std::int32_t code) {
    const std::uint32_t bits =
        static_cast<std::uint32_t>(code) & ((std::uint32_t{1} << CodeWidth) - 1);
    BitAccumulator |= bits << BitCount;
    BitCount += CodeWidth;
    while (BitCount >= 8) {
      GifPutByte(static_cast<std::uint8_t>(BitAccumulator & 0xFF));
      BitAccumulator >>= 8;
      BitCount -= 8;
    }
  }

  void GifFlush() {
    if (BitCount != 0) {
      GifPutByte(static_cast<std::uint8_t>(BitAccumulator & 0xFF));
      BitAccumulator = 0;
      BitCount = 0;
    }
    if (SubBlockLength > 0) {
      out_.WriteByte(static_cast<std::uint8_t>(SubBlockLength));
      out_.WriteBytes(SubBlock.data(), static_cast<std::size_t>(SubBlockLength));
      SubBlockLength = 0;
    }
  }

  std::int32_t GifFindSlot(std::int32_t prefix, std::int32_t c) const {
    // prefix < 4096 and c < 256, so h starts below 4096; the table is never full, so this ends.
    std::int32_t h = (c << HashShift) ^ prefix;
    const std::int32_t step = h == 0 ? 1 : HashTableSize - h;
    for (;;) {
      const auto i = static_cast<std::size_t>(h);
      if (HashCodes[i] == EmptySlot) return h;
      if (HashPrefixes[i] == prefix && HashSuffixes[i] == c) return h;
      h -= step;
      if (h < 0) h += HashTableSize;
    }
  }

  // Writes the code of the string `current` and gives `current` + `c` the next code, in `slot`,
  // widening the codes as the table grows. True once the table is full (its last code, 4095,
  // given out).
  bool GifPutCodeAddingString(std::int32_t current, std::int32_t c, std::size_t slot) {
    HashCodes[slot] = NextCode;
    HashPrefixes[slot] = current;
    HashSuffixes[slot] = c;
    GifPutCode(current);
    ++NextCode;
    if (NextCode > LargestCode) {
      // LargestCode is at most LargestStoredCode.
      if (NextCode > LargestStoredCode) return true;
      ++CodeWidth;
      LargestCode *= 2;
      // 4096 codes do not fit in 12 bits: the table is full once 4095 has been given out.
      if (CodeWidth == LargestCodeWidth) --LargestCode;
    }
    return false;
  }

  // Ends the string `current` before the pixel `c`: writes its code and gives `current` + `c`
  // a code in `slot` while the table has room. A full table is kept for FullTableCodes codes
  // more before it is cleared: pictures much alike from one frame to the next (the animation's
  // later frames) encode shorter so than with a table cleared as soon as it fills.
  void GifEndStringKeepingFullTable(std::int32_t current, std::int32_t c, std::size_t slot) {
    if (NextCode > LargestStoredCode) {
      GifPutCode(current);
      if (++CodesSinceFull >= FullTableCodes) {
        GifPutCode(ClearCode);
        GifResetTable();
      }
      return;
    }
    GifPutCodeAddingString(current, c, slot);
  }

  void GifCompressChoosing(const std::uint8_t* row, const std::uint8_t* free, std::int32_t length,
                           std::uint8_t either) {
    if (length <= 0) return;
    std::int32_t first = 0;
    if (!Started) {
      CurrentString = free[0] != 0 ? either : row[0];
      Started = true;
      first = 1;
    }
    std::int32_t current = CurrentString;
    for (std::int32_t k = first; k < length; ++k) {
      const std::int32_t c = row[k];
      // A free pixel continues the string as `either` where it can (the runs of unchanged
      // pixels stay long), else as itself.
      if (free[k] != 0) {
        const auto slot = static_cast<std::size_t>(GifFindSlot(current, either));
        if (HashCodes[slot] != EmptySlot) {
          current = HashCodes[slot];
          continue;
        }
      }
      const auto slot = static_cast<std::size_t>(GifFindSlot(current, c));
      if (HashCodes[slot] != EmptySlot) {
        current = HashCodes[slot];
        continue;
      }
      // Neither continues it: the string ends, and the pixel starts the next one.
      const std::int32_t start = free[k] != 0 ? either : c;
      GifEndStringKeepingFullTable(
          current, start,
          start == c ? slot : static_cast<std::size_t>(GifFindSlot(current, either)));
      current = start;
    }
    CurrentString = current;
  }

  // The state carries over from row to row: the image is one continuous LZW stream.
  void GifCompress(const std::uint8_t* row, std::int32_t length) {
    if (length <= 0) return;
    std::int32_t first = 0;
    if (!Started) {
      CurrentString = row[0];
      Started = true;
      first = 1;
    }
    // A local copy: stores into the int32 tables could otherwise alias it, forcing reloads.
    std::int32_t current = CurrentString;
    for (std::int32_t k = first; k < length; ++k) {
      const std::int32_t c = row[k];
      const auto slot = static_cast<std::size_t>(GifFindSlot(current, c));
      if (HashCodes[slot] != EmptySlot) {
        current = HashCodes[slot];
        continue;
      }
      // The string ends; a full table is cleared at once.
      if (GifPutCodeAddingString(current, c, slot)) {
        GifPutCode(ClearCode);
        GifResetTable();
      }
      current = c;
    }
    CurrentString = current;
  }

  Output& out_;

  // The LZW string table; slot i holds the code, the prefix code and the byte of one string.
  std::array<std::int32_t, HashTableSize + 1> HashCodes;
  std::array<std::int32_t, HashTableSize + 1> HashPrefixes;
  std::array<std::int32_t, HashTableSize + 1> HashSuffixes;

  std::int32_t CodeWidth = FirstCodeWidth;
  std::int32_t NextCode = FirstFreeCode;
  std::int32_t LargestCode = 1 << FirstCodeWidth;

  // Code bits not yet put into a byte: BitCount of them, lowest first, kept as a word so that a
  // code goes in with one shift.
  std::uint32_t BitAccumulator = 0;
  std::int32_t BitCount = 0;

  std::array<std::uint8_t, 255> SubBlock;
  std::int32_t SubBlockLength = 0;

  std::int32_t CurrentString = 0;
  bool Started = false;
  std::int32_t CodesSinceFull = 0;
};

// The encoder's tables are too large for the stack of every caller.
template <typename Output, typename... Source>
void WriteImageData(Output& out, std::int32_t left, std::int32_t top, std::int32_t width,
                    std::int32_t height, const Source&... pixels) {
  const auto encoder = std::make_unique<Encoder<Output>>(out);
  encoder->WriteImageData(left, top, width, height, pixels...);
}

// Signature, logical screen descriptor and the global colour table.
void WriteHeader(OutputFile& out, const char (&signature)[7], std::int32_t width,
                 std::int32_t height, const ColourTable& colours) {
  for (int i = 0; i < 6; ++i) out.WriteByte(static_cast<std::uint8_t>(signature[i]));
  out.WriteWord(width);
  out.WriteWord(height);
  out.WriteByte(0xF7);  // global table of 2^8 entries, 8 bits of colour resolution, not sorted
  out.WriteByte(0);     // background colour index
  out.WriteByte(0);     // pixel aspect ratio not given
  for (const auto& entry : colours) out.WriteBytes(entry.data(), entry.size());
}

template <typename Output>
void WriteImageDescriptor(Output& out, std::int32_t left, std::int32_t top, std::int32_t width,
                          std::int32_t height) {
  out.WriteByte(0x2C);
  out.WriteWord(left);
  out.WriteWord(top);
  out.WriteWord(width);
  out.WriteWord(height);
  out.WriteByte(0);  // no local table, not interlaced
}

std::int32_t CutExtent(std::int32_t from, std::int32_t to, std::int32_t largest) {
  // In 64 bits: the difference of two 32-bit coordinates may not fit in 32.
  const std::int64_t extent = std::int64_t{to} - from + 1;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(extent, 0, largest));
}

std::int32_t Field(std::int32_t value) {
  return std::clamp(value, 0, LargestField);
}

}  // namespace

void GifWritePicture(const std::string& name, const ColourTable& colours, const RowSource& pixels,
                     std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  width = Field(width);
  height = Field(height);
  OutputFile out(name);
  WriteHeader(out, "GIF87a", width, height, colours);
  WriteImageDescriptor(out, 0, 0, width, height);
  WriteImageData(out, left, top, width, height, pixels);
  out.WriteByte(0x3B);
  out.Close();
}

void GifWriteRect(const std::string& name, const ColourTable& colours, const RowSource& pixels,
                  std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  // The extent never passes right - left + 1, so no pixel right of right or below bottom is read.
  GifWritePicture(name, colours, pixels, left, top, CutExtent(left, right, LargestWidth),
                  CutExtent(top, bottom, LargestHeight));
}

struct GifAnimation::File {
  explicit File(const std::string& name) : Out(name) {}
  OutputFile Out;
};

GifAnimation::GifAnimation(const std::string& name, std::int32_t width, std::int32_t height,
                           const ColourTable& colours, std::int32_t delayCentiseconds)
    : file_(std::make_unique<File>(name)),
      width_(Field(width)),
      height_(Field(height)),
      delay_(Field(delayCentiseconds)) {
  OutputFile& out = file_->Out;
  WriteHeader(out, "GIF89a", width_, height_, colours);
  // The application extension that makes browsers and viewers loop: sub-block 1, count 0
  // (for ever).
  static constexpr std::uint8_t Loop[] = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P',
                                          'E',  '2',  '.',  '0', 3,   1,   0,   0,   0};
  out.WriteBytes(Loop, sizeof Loop);
}

GifAnimation::~GifAnimation() = default;

namespace {

template <typename... Source>
std::vector<std::uint8_t> EncodeFrameFrom(std::int32_t screenWidth, std::int32_t screenHeight,
                                          std::int32_t delayCentiseconds, std::int32_t left,
                                          std::int32_t top, std::int32_t width,
                                          std::int32_t height, std::int32_t transparent,
                                          const Source&... pixels) {
  screenWidth = Field(screenWidth);
  screenHeight = Field(screenHeight);
  // Held to the screen, so that the descriptor's fields say what the data holds.
  left = std::clamp(left, 0, screenWidth);
  top = std::clamp(top, 0, screenHeight);
  width = std::clamp(width, 0, screenWidth - left);
  height = std::clamp(height, 0, screenHeight - top);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) / 2 + 64);
  MemoryOutput out(bytes);
  // Graphic control extension: disposal 1 (the frame stays under the next one), the transparent
  // colour if any, the delay in hundredths of a second.
  const bool seeThrough = transparent >= 0 && transparent <= 255;
  out.WriteByte(0x21);
  out.WriteByte(0xF9);
  out.WriteByte(4);
  out.WriteByte(static_cast<std::uint8_t>((1 << 2) | (seeThrough ? 1 : 0)));
  out.WriteWord(Field(delayCentiseconds));
  out.WriteByte(seeThrough ? static_cast<std::uint8_t>(transparent) : 0);
  out.WriteByte(0);
  WriteImageDescriptor(out, left, top, width, height);
  WriteImageData(out, left, top, width, height, pixels...);
  return bytes;
}

}  // namespace

std::vector<std::uint8_t> EncodeFrame(std::int32_t screenWidth, std::int32_t screenHeight,
                                      std::int32_t delayCentiseconds, std::int32_t left,
                                      std::int32_t top, std::int32_t width, std::int32_t height,
                                      const RowSource& pixels, std::int32_t transparent) {
  return EncodeFrameFrom(screenWidth, screenHeight, delayCentiseconds, left, top, width, height,
                         transparent, pixels);
}

std::vector<std::uint8_t> EncodeFrameChoosing(std::int32_t screenWidth, std::int32_t screenHeight,
                                              std::int32_t delayCentiseconds, std::int32_t left,
                                              std::int32_t top, std::int32_t width,
                                              std::int32_t height, const ChoiceRowSource& pixels,
                                              std::uint8_t transparent) {
  return EncodeFrameFrom(screenWidth, screenHeight, delayCentiseconds, left, top, width, height,
                         transparent, pixels, transparent);
}

void GifAnimation::AddFrame(std::int32_t left, std::int32_t top, std::int32_t width,
                            std::int32_t height, const RowSource& pixels,
                            std::int32_t transparent) {
  AddEncodedFrame(EncodeFrame(width_, height_, delay_, left, top, width, height, pixels,
                              transparent));
}

void GifAnimation::AddEncodedFrame(const std::vector<std::uint8_t>& frame) {
  file_->Out.WriteBytes(frame.data(), frame.size());
}

void GifAnimation::Finish() {
  file_->Out.WriteByte(0x3B);
  file_->Out.Close();
}

}  // namespace gif
