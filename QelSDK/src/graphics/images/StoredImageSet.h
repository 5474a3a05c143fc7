// The surface of one stored-image set, the image encoding of sprite files below version 7.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Qel {

class DisplayDevice;
class DrawingSurface;
class Stream;

// Reads one set from the stream, decodes its images into a buffer cleared to 0 (transparent in both set
// formats) and sets out to a device surface of the whole set; sets are never tiled. A set that fails to
// read or decode part way still gives a surface of what was decoded (a WARN line says so). False, out
// unchanged, when no surface is made: the set is too large to hold, or the device refused it (sets of 8
// or 24 bits have the empty format, which no device makes).
//
// rowBudget, when given, is how many bytes of buffer the caller's file may still hold: a set whose
// buffer passes it is refused before the buffer is allocated, with failure (when given) set to
// kRowsPastBudget, and a set that is taken has its buffer subtracted from it. A set whose buffer the
// account of held images (ImageCharge) refuses is refused the same way with kPastHeldImages; the
// surface made keeps the buffer's charge until it is freed. A set that stops at an image whose data
// passes what the image can hold, that data left unread (a WARN line says so), makes no surface and
// sets failure to kStoredDataPastUse: the stream is left inside the set, where nothing after it can be
// found. Other failures, memory that cannot be had among them, are traced here and leave failure null;
// name, when given, leads those lines ("sprite 'name' (hash) in where: stored image …").
bool ReadStoredImageSet(std::shared_ptr<DrawingSurface>& out, DisplayDevice* device, Stream& stream,
                        const char** failure = nullptr, uint64_t* rowBudget = nullptr,
                        const std::string& name = {});

// The failure of a set that holds an image whose data passes what it can hold, compared by address.
inline constexpr char kStoredDataPastUse[] = "an image whose data passes what it can hold";

}  // namespace Qel
