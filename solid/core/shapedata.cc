#include "shapedata.h"

#include <cstring>
#include <future>
#include <istream>
#include <memory>
#include <ostream>

#include <BinTools.hxx>
#include <Message_ProgressRange.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Shape.hxx>

namespace solid::shapedata {

namespace {

// Collects what the binary writer puts out in blocks that never move, so
// that the bytes are copied once, into their final place, and hashed on the
// way while each block is still in the cache.
struct blocksink : std::streambuf
{
  static constexpr std::size_t block = std::size_t (1) << 20;
  std::vector<std::unique_ptr<char[]>> blocks;
  std::size_t full = 0;  // bytes in the blocks before the last

  int_type overflow (int_type c) override
  {
    if (pptr ())
      full += pptr () - pbase ();
    blocks.emplace_back (new char[block]);
    char *b = blocks.back ().get ();
    setp (b, b + block);
    if (! traits_type::eq_int_type (c, traits_type::eof ()))
      {
        *b = traits_type::to_char_type (c);
        pbump (1);
      }
    return traits_type::not_eof (c);
  }

  std::streamsize xsputn (const char *s, std::streamsize n) override
  {
    for (std::streamsize left = n; left > 0;)
      {
        if (pptr () == epptr ())
          overflow (traits_type::eof ());
        const std::streamsize k = std::min<std::streamsize> (left, epptr () - pptr ());
        std::memcpy (pptr (), s, k);
        pbump (int (k));
        s += k;
        left -= k;
      }
    return n;
  }

  std::size_t size () const { return full + (pptr () ? pptr () - pbase () : 0); }

  // Copies the bytes to out and returns their hash.
  std::uint64_t copy (unsigned char *out) const
  {
    std::uint64_t h = fnv1a (nullptr, 0);
    std::size_t left = size ();
    for (const auto &b : blocks)
      {
        const std::size_t k = std::min (left, block);
        std::memcpy (out, b.get (), k);
        h = fnv1a (out, k, h);
        out += k;
        left -= k;
      }
    return h;
  }
};

}

std::size_t encode (const TopoDS_Shape &shape,
                    const std::function<unsigned char *(std::size_t)> &place)
{
  if (shape.IsNull () || ! TopExp_Explorer (shape, TopAbs_FACE).More ())
    return 0;
  blocksink sink;
  std::ostream os (&sink);
  BinTools::Write (shape, os, false, false, BinTools_FormatVersion_VERSION_4,
                   Message_ProgressRange ());
  const std::size_t body = sink.size (), n = body + trailer;
  unsigned char *out = place (n);
  puttrailer (out + body, sink.copy (out));
  return n;
}

std::vector<unsigned char> encode (const TopoDS_Shape &shape)
{
  std::vector<unsigned char> out;
  encode (shape, [&out] (std::size_t n) {
    out.resize (n);
    return out.data ();
  });
  return out;
}

TopoDS_Shape decode (const unsigned char *p, std::size_t n)
{
  bytesource source (p, n - trailer);
  std::istream is (&source);
  TopoDS_Shape shape;
  BinTools::Read (shape, is, Message_ProgressRange ());
  return shape;
}

verdict load (const unsigned char *p, std::size_t n, TopoDS_Shape &shape)
{
  const verdict v = framed (p, n);
  if (v != verdict::ok)
    return v;
  const std::size_t body = n - trailer;
  // Rows this small hash faster than a thread starts.
  constexpr std::size_t besidereader = std::size_t (1) << 18;
  if (body < besidereader)
    {
      if (fnv1a (p, body) != storedhash (p, n))
        return verdict::damaged;
      shape = decode (p, n);
      return verdict::ok;
    }
  // The walk has made reading safe for any body, so the hash can run on a
  // thread of its own while the reader works; its verdict comes first.
  std::future<std::uint64_t> hash =
    std::async (std::launch::async, [p, body] () { return fnv1a (p, body); });
  TopoDS_Shape read;
  try
    {
      read = decode (p, n);
    }
  catch (...)
    {
      if (hash.get () != storedhash (p, n))
        return verdict::damaged;
      throw;
    }
  if (hash.get () != storedhash (p, n))
    return verdict::damaged;
  shape = read;
  return verdict::ok;
}

}
