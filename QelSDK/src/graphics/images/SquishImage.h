// One stored image: its header, its place in the set and its encoded pixel data.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/images/SquishImageHeader.h"
#include "graphics/images/SquishImageLayout.h"

class MoveableMemoryBlock;
class SquishFile;

class SquishImage {
public:
  // No image holds more data than this, nor the images of one set together: four times the buffer of
  // the largest set a sprite reader keeps, far beyond any image of the game.
  static constexpr uint32_t kMaxDataSize = 64u << 20;

  SquishImage();
  ~SquishImage();
  SquishImage(const SquishImage&) = delete;
  SquishImage& operator=(const SquishImage&) = delete;

  // Data may pass what an image of its size can hold by this much and still be passed over: room for a
  // writer that pads its data to a boundary.
  static constexpr uint32_t kDataMargin = 64;

  // Header (with its palette block), position, then the data; false at the first failed read. Data
  // that the file ends inside is held as far as it goes, and no more of it than GetUsableDataSize: the
  // rest is passed over, so that the next image is read where it starts. False, nothing held, when
  // that would pass dataBudget (what the set may still hold) or cannot be allocated. False too, with
  // IsDataPastUse, when the data passes GetMostDataSize by more than kDataMargin: a member's stream can
  // only pass over data by inflating it, so that data is refused unread, and the file is left at its
  // start, where nothing after it can be found.
  bool Read(SquishFile& file, uint64_t dataBudget = kMaxDataSize);
  // Whether the last Read refused the data as past what its image can hold.
  bool IsDataPastUse() const { return m_dataPastUse; }
  // Decodes into destination, a region of layout's size and depth; nothing is written outside it
  // (runs stop at the row's end, reads at the data's end). False for another depth, or without data
  // for an image that would draw some.
  bool Decode(uint8_t* destination, const SquishImageLayout& layout) const;
  // The most data that decoding the header's image can read: its rows when raw, the worst case of a
  // run-length writer (a literal run of one pixel, two units a pixel, and a run more a row) when
  // run-length, nothing for an encoding or depth that decodes nothing.
  uint64_t GetUsableDataSize() const;
  // The most data an image of the header's size can hold: GetUsableDataSize for an image that decodes;
  // for one of a depth or encoding that decodes nothing, the most that raw rows or run-length units of
  // its depth (whole bytes a pixel, at most four) would take, whichever it is stored in. Never more
  // than kMaxDataSize.
  uint64_t GetMostDataSize() const;

  const SquishImageHeader& GetHeader() const { return m_header; }
  uint16_t GetX() const { return m_x; }
  uint16_t GetY() const { return m_y; }
  // The bytes actually held, which a file that cannot tell its size may leave below the header's count.
  uint32_t GetDataSize() const { return m_dataSize; }

private:
  SquishImageHeader m_header;
  uint16_t m_x = 0;
  uint16_t m_y = 0;
  std::unique_ptr<MoveableMemoryBlock> m_data;
  uint32_t m_dataSize = 0;
  bool m_dataPastUse = false;
};
