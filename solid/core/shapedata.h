// Shape data: one Open CASCADE shape as bytes that cross the Octave boundary.
// Layout: BinTools bytes (format 4, no triangulation, no normals), then the
// 64-bit FNV-1a hash of those bytes least significant byte first, then the tag.
// The hash and the tag are header-only so that readers without the writer
// (the viewer) share them byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ios>
#include <streambuf>
#include <string_view>
#include <vector>

#include "shapebody.h"

class TopoDS_Shape;

namespace solid::shapedata {

constexpr std::string_view tag = "tvrnsum1";
constexpr std::string_view signature = "\nOpen CASCADE Topology V";
constexpr std::size_t trailer = 16;  // hash + tag

// From h on, so that bytes can be hashed piece by piece.
constexpr std::uint64_t fnv1a (const unsigned char *p, std::size_t n,
                               std::uint64_t h = 0xcbf29ce484222325ULL)
{
  for (std::size_t i = 0; i < n; i++)
    {
      h ^= p[i];
      h *= 0x100000001b3ULL;
    }
  return h;
}

// Writes the trailer of a body whose hash is h into the 16 bytes at out.
inline void puttrailer (unsigned char *out, std::uint64_t h)
{
  for (int i = 0; i < 8; i++, h >>= 8)
    out[i] = static_cast<unsigned char> (h & 0xff);
  for (std::size_t i = 0; i < tag.size (); i++)
    out[8 + i] = static_cast<unsigned char> (tag[i]);
}

// Makes a whole row of a body by appending its trailer.
inline void seal (std::vector<unsigned char> &body)
{
  const std::size_t n = body.size ();
  const std::uint64_t h = fnv1a (body.data (), n);
  body.resize (n + trailer);
  puttrailer (body.data () + n, h);
}

enum class verdict { ok, notshape, damaged };

// Checks signature and tag of a whole shape-data row and that its body is
// safe to read (shapebody.h): all but the hash.
inline verdict framed (const unsigned char *p, std::size_t n)
{
  if (n < signature.size ()
      || std::string_view (reinterpret_cast<const char *> (p), signature.size ()) != signature)
    return verdict::notshape;
  if (n < trailer + signature.size ()
      || std::string_view (reinterpret_cast<const char *> (p + n - 8), 8) != tag
      || ! sound (p, n - trailer))
    return verdict::damaged;
  return verdict::ok;
}

// The hash a framed row carries.
inline std::uint64_t storedhash (const unsigned char *p, std::size_t n)
{
  std::uint64_t stored = 0;
  for (int i = 7; i >= 0; i--)
    stored = (stored << 8) | p[n - 16 + i];
  return stored;
}

// Checks signature, tag and hash of a whole shape-data row, then that its
// body is safe to read.
inline verdict check (const unsigned char *p, std::size_t n)
{
  const verdict v = framed (p, n);
  if (v != verdict::ok || storedhash (p, n) == fnv1a (p, n - trailer))
    return v;
  return verdict::damaged;
}

// A seekable read-only stream buffer over bytes that are already in memory,
// so that the binary reader takes them in place instead of from a copy.
struct bytesource : std::streambuf
{
  bytesource (const unsigned char *p, std::size_t n)
  {
    char *b = const_cast<char *> (reinterpret_cast<const char *> (p));
    setg (b, b, b + n);
  }

  pos_type seekoff (off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override
  {
    char *base = dir == std::ios_base::beg   ? eback ()
                 : dir == std::ios_base::cur ? gptr ()
                                             : egptr ();
    if (off < eback () - base || off > egptr () - base)
      return pos_type (off_type (-1));
    setg (eback (), base + off, egptr ());
    return pos_type (gptr () - eback ());
  }

  pos_type seekpos (pos_type pos, std::ios_base::openmode mode) override
  {
    return seekoff (off_type (pos), std::ios_base::beg, mode);
  }
};

// Writes the bytes of a shape into the n bytes that place (n) gives and
// returns n; returns 0 without calling place for a shape without faces.
std::size_t encode (const TopoDS_Shape &shape,
                    const std::function<unsigned char *(std::size_t)> &place);

// The bytes of a shape, empty for a shape without faces.
std::vector<unsigned char> encode (const TopoDS_Shape &shape);

// Reads a row that passed check(); Open CASCADE's own failures propagate.
TopoDS_Shape decode (const unsigned char *p, std::size_t n);

// check() and decode() at once; shape is set when the verdict is ok, and
// Open CASCADE's failures propagate only for a row whose hash is right.
verdict load (const unsigned char *p, std::size_t n, TopoDS_Shape &shape);

}
