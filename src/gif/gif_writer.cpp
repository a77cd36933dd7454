#include "gif/gif_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "common/io_error.h"

namespace gif {

namespace {

std::int32_t NoPixels(std::int32_t, std::int32_t) {
  return 0;
}

}  // namespace

std::array<std::array<std::uint8_t, 3>, 256> GifColourTable{};
PixelSource GifPixelSource = NoPixels;
CodeObserver GifCodeObserver = nullptr;

constexpr std::int32_t HashTableSize = 5101;
constexpr std::int32_t HashShift = 4;
constexpr std::int32_t EmptySlot = -1;
constexpr std::int32_t FirstCodeWidth = 9;
constexpr std::int32_t LargestCodeWidth = 12;
constexpr std::int32_t ClearCode = 256;
constexpr std::int32_t EndCode = 257;
constexpr std::int32_t FirstFreeCode = 258;
constexpr std::uint8_t MinimumCodeSize = 8;
constexpr std::int32_t LargestWidth = 1280;
constexpr std::int32_t LargestHeight = 1024;

// The output file and the bytes not yet handed to it: the file is written in large pieces.
std::FILE* OutputFile = nullptr;
std::string OutputName;
constexpr std::size_t OutputBufferSize = 1 << 16;
std::array<std::uint8_t, OutputBufferSize> OutputBuffer;
std::size_t OutputLength = 0;

std::int32_t ImageWidth = 0;
std::int32_t ImageHeight = 0;
std::int32_t OriginX = 0;
std::int32_t OriginY = 0;
std::array<std::uint8_t, LargestWidth> RowBuffer;

// The LZW string table; slot i holds the code, the prefix code and the byte of one string.
std::array<std::int32_t, HashTableSize + 1> HashCodes;
std::array<std::int32_t, HashTableSize + 1> HashPrefixes;
std::array<std::int32_t, HashTableSize + 1> HashSuffixes;

std::int32_t CodeWidth = FirstCodeWidth;
std::int32_t WidthCounter = FirstCodeWidth;
std::int32_t NextCode = FirstFreeCode;
std::int32_t LargestCode = 1 << FirstCodeWidth;

// Code bits not yet put into a byte: BitCount of them, lowest first. The byte being filled and its
// next bit position, kept as a word so that a code goes in with one shift.
std::uint32_t BitAccumulator = 0;
std::int32_t BitCount = 0;

std::array<std::uint8_t, 255> SubBlock;
std::int32_t SubBlockLength = 0;

std::int32_t CurrentString = 0;
bool Started = false;

void RaiseFromErrno() {
  const int error = errno != 0 ? errno : EIO;
  throw IoError::FromErrno(OutputName, error);
}

void WriteOutputBuffer() {
  if (OutputLength == 0) return;
  errno = 0;
  const std::size_t written = std::fwrite(OutputBuffer.data(), 1, OutputLength, OutputFile);
  if (written != OutputLength) RaiseFromErrno();
  OutputLength = 0;
}

void WriteByte(std::uint8_t b) {
  if (OutputLength == OutputBuffer.size()) WriteOutputBuffer();
  OutputBuffer[OutputLength++] = b;
}

void WriteWord(std::int32_t w) {
  WriteByte(static_cast<std::uint8_t>(w & 0xFF));
  WriteByte(static_cast<std::uint8_t>((w >> 8) & 0xFF));
}

void WriteBytes(const std::uint8_t* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) WriteByte(bytes[i]);
}

void GifResetTable() {
  CodeWidth = FirstCodeWidth;
  WidthCounter = FirstCodeWidth;
  NextCode = FirstFreeCode;
  LargestCode = 1 << FirstCodeWidth;
  HashCodes.fill(EmptySlot);
}

void GifPutByte(std::uint8_t b) {
  SubBlock[static_cast<std::size_t>(SubBlockLength++)] = b;
  if (SubBlockLength == 255) {
    WriteByte(255);
    WriteBytes(SubBlock.data(), 255);
    SubBlockLength = 0;
  }
}

void GifPutCode(std::int32_t code) {
  if (GifCodeObserver != nullptr) GifCodeObserver(code, CodeWidth);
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
    WriteByte(static_cast<std::uint8_t>(SubBlockLength));
    WriteBytes(SubBlock.data(), static_cast<std::size_t>(SubBlockLength));
    SubBlockLength = 0;
  }
}

std::int32_t GifFindSlot(std::int32_t prefix, std::int32_t c) {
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
    HashCodes[slot] = NextCode;
    HashPrefixes[slot] = current;
    HashSuffixes[slot] = c;
    GifPutCode(current);
    current = c;
    ++NextCode;
    if (NextCode > LargestCode) {
      ++WidthCounter;
      if (WidthCounter > LargestCodeWidth) {
        GifPutCode(ClearCode);
        GifResetTable();
      } else {
        CodeWidth = WidthCounter;
        LargestCode *= 2;
        // 4096 codes do not fit in 12 bits: the table is full once 4095 has been given out.
        if (CodeWidth == LargestCodeWidth) --LargestCode;
      }
    }
  }
  CurrentString = current;
}

// Closes the file on every way out; a close that fails after a successful write is an error.
struct OutputFileGuard {
  ~OutputFileGuard() {
    if (OutputFile != nullptr) {
      std::fclose(OutputFile);
      OutputFile = nullptr;
    }
  }
};

void CloseOutputFile() {
  WriteOutputBuffer();
  std::FILE* file = OutputFile;
  OutputFile = nullptr;
  errno = 0;
  if (std::fclose(file) != 0) RaiseFromErrno();
}

std::int32_t CutExtent(std::int32_t from, std::int32_t to, std::int32_t largest) {
  // In 64 bits: the difference of two 32-bit coordinates may not fit in 32.
  const std::int64_t extent = std::int64_t{to} - from + 1;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(extent, 0, largest));
}

void GifWriteRect(const std::string& name, std::int32_t left, std::int32_t top, std::int32_t right,
                  std::int32_t bottom) {
  SubBlockLength = 0;
  OriginX = left;
  OriginY = top;
  ImageWidth = CutExtent(left, right, LargestWidth);
  ImageHeight = CutExtent(top, bottom, LargestHeight);

  OutputName = name;
  OutputLength = 0;
  errno = 0;
  OutputFile = std::fopen(name.c_str(), "wb");
  if (OutputFile == nullptr) RaiseFromErrno();
  OutputFileGuard guard;
  // Our own buffer already gathers the bytes into large writes.
  std::setvbuf(OutputFile, nullptr, _IONBF, 0);

  BitAccumulator = 0;
  BitCount = 0;
  Started = false;
  CurrentString = 0;
  GifResetTable();

  static constexpr std::uint8_t Signature[] = {'G', 'I', 'F', '8', '7', 'a'};
  WriteBytes(Signature, sizeof Signature);
  WriteWord(ImageWidth);
  WriteWord(ImageHeight);
  WriteByte(0xF7);  // global table of 2^8 entries, 8 bits of colour resolution, not sorted
  WriteByte(0);     // background colour index
  WriteByte(0);     // pixel aspect ratio not given
  for (const auto& entry : GifColourTable) WriteBytes(entry.data(), entry.size());

  WriteByte(0x2C);
  WriteWord(0);
  WriteWord(0);
  WriteWord(ImageWidth);
  WriteWord(ImageHeight);
  WriteByte(0);  // no local table, not interlaced

  WriteByte(MinimumCodeSize);
  GifPutCode(ClearCode);
  for (std::int32_t y = 0; y < ImageHeight; ++y) {
    // x < ImageWidth <= right - left + 1, so OriginX + x never passes right.
    for (std::int32_t x = 0; x < ImageWidth; ++x) {
      RowBuffer[static_cast<std::size_t>(x)] =
          static_cast<std::uint8_t>(GifPixelSource(OriginX + x, OriginY + y) & 0xFF);
    }
    GifCompress(RowBuffer.data(), ImageWidth);
  }
  // An empty rectangle has no string to finish.
  if (Started) GifPutCode(CurrentString);
  GifPutCode(EndCode);
  GifFlush();

  WriteByte(0x00);
  WriteByte(0x3B);
  CloseOutputFile();
}

}  // namespace gif
