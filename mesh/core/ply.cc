/*
 * Turns the bytes of a PLY file into a facelist or a meshread, and a meshout into PLY text or
 * little-endian binary. Reading starts with plyheader, which leaves the position at the first body
 * byte and lists the declared elements in file order. plyfaces then gives the properties their
 * roles and pulls the values through one shared cursor, body, in exactly the declared order, since
 * nothing in the body marks where an item begins. Malformed input ends in callerfails, so no
 * partial mesh is returned. Writing runs checkmesh first, then builds the header and appends the
 * rows to a buffer whose size is worked out beforehand.
 */
#include "ply.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "facemesh.h"
#include "files.h"
#include "hugepages.h"
#include "numbers.h"
#include "writing.h"

namespace mesh {

namespace {

// Does not return, so the code after a failed check can rely on the condition having held.
[[noreturn]] void unreadable (const std::string &caller)
{
  callerfails (caller, "FILE is not a readable PLY file.");
}

// The order matters: red, green and blue must stay consecutive because plyfaces stores a channel
// at q.is - red, and giveroles indexes an array of 9 flags by role, so a new role needs a larger
// array.
enum role : char { none, px, py, pz, red, green, blue, corners, strips };

struct plyprop
{
  std::string name;
  bool list = false;
  // Used for lists only: the type of the length that precedes the items. A plain property has just
  // its item type.
  plytype count {1, 'u'};
  plytype item {1, 'u'};
  // Set by giveroles after the header is read; a property left at none is still read, to move past
  // it, and its value dropped.
  role is = none;
  double full = 1;  // what a colour channel of this type is divided by
};

struct plyelement
{
  std::string name;
  // As the header claims it; plyfaces compares it with the bytes left before it reserves memory.
  std::uint64_t count = 0;
  std::vector<plyprop> props;
};

// none stands for "no format line yet"; plyheader fails rather than return it.
enum class form { none, ascii, little, big };

// The largest value of an integer type: what a colour channel is divided by.
double fullscale (const plytype &t)
{
  // An unsigned byte gives 2^8 - 1 = 255 and a signed one 2^7 - 1 = 127, so a uchar channel of 255
  // becomes exactly 1.
  return t.kind == 'u' ? std::ldexp (1.0, 8 * t.size) - 1 : std::ldexp (1.0, 8 * t.size - 1) - 1;
}

bool whole (double v)
{
  // The finite test is needed because floor of infinity equals infinity; NaN fails as well.
  return std::isfinite (v) && v == std::floor (v);
}

// The body, read value by value.
struct body
{
  // p only moves forward, and each read leaves it at the next unread value. A skipped or misread
  // property would therefore shift everything after it.
  const char *p, *end;
  form f;
  // A reference, so the string must outlive the body.
  const std::string &caller;

  std::size_t left () const { return std::size_t (end - p); }

  double value (const plytype &t)
  {
    // In ascii the declared type is ignored: 300 in a uchar property arrives here as 300, and
    // range checks are left to the code that uses the value.
    if (f == form::ascii)
      {
        double v;
        const char *q = readnumber (p, end, v);
        if (! q)
          unreadable (caller);
        p = q;
        return v;
      }
    if (left () < std::size_t (t.size))
      unreadable (caller);
    // Holds the value's bytes lowest first whatever the file's order: a big-endian ushort 00 01 is
    // turned into 01 00, and the loop below builds u = 1 from it.
    unsigned char b[8];
    if (f == form::little)
      std::memcpy (b, p, std::size_t (t.size));
    else
      for (int i = 0; i < t.size; i++)
        b[i] = static_cast<unsigned char> (p[t.size - 1 - i]);
    p += t.size;
    std::uint64_t u = 0;
    for (int i = t.size - 1; i >= 0; i--)
      u = u << 8 | b[i];
    // The key packs size and kind into one number: 4 * size, plus 0 for unsigned, 1 for signed, 2
    // for floating. A ushort is 8, an int 17, a float 18; a double is 34 and takes the default
    // branch. Integers are narrowed first so that the sign comes out right: byte 255 is 255 as
    // uchar and -1 as char.
    switch (t.size * 4 + (t.kind == 'f' ? 2 : t.kind == 'i' ? 1 : 0))
      {
      case 4:
        return double (std::uint8_t (u));
      case 5:
        return double (std::int8_t (u));
      case 8:
        return double (std::uint16_t (u));
      case 9:
        return double (std::int16_t (u));
      case 16:
        return double (std::uint32_t (u));
      case 17:
        return double (std::int32_t (u));
      case 18:
        {
          const std::uint32_t w = std::uint32_t (u);
          float x;
          std::memcpy (&x, &w, sizeof x);
          return x;
        }
      default:
        {
          double x;
          std::memcpy (&x, &u, sizeof x);
          return x;
        }
      }
  }

  // Skips n values of type t: a binary list is skipped whole, checked
  // against the bytes left first.
  void skip (std::uint64_t n, const plytype &t)
  {
    if (f != form::ascii)
      {
        // Dividing the bytes left, rather than multiplying n, keeps a huge n from overflowing the
        // product and passing the check.
        if (n > left () / std::size_t (t.size))
          unreadable (caller);
        p += n * std::size_t (t.size);
        return;
      }
    // Text values have no fixed width, so each one must be parsed to find where it ends; a count
    // that is too large stops at the first missing value.
    for (std::uint64_t i = 0; i < n; i++)
      value (t);
  }
};

// A whole base-10 count filling the word, no sign but '+'.
bool counted (std::string_view w, std::uint64_t &n)
{
  // An empty word and a lone '+' both leave no digits and are refused below.
  std::size_t i = w.size () > 0 && w[0] == '+' ? 1 : 0;
  if (i == w.size ())
    return false;
  n = 0;
  for (; i < w.size (); i++)
    {
      if (w[i] < '0' || w[i] > '9')
        return false;
      const unsigned d = unsigned (w[i] - '0');
      // Tests whether 10 * n + d would pass UINT64_MAX before computing it. With n =
      // 1844674407370955161 a final 5 still fits, and a final 6 does not.
      if (n > (UINT64_MAX - d) / 10)
        return false;
      n = 10 * n + d;
    }
  return true;
}

// The words are views into line, valid only as long as its text. A carriage return counts as
// blank, so header lines ending in CR LF split the same way as those ending in LF.
void words (std::string_view line, std::vector<std::string_view> &out)
{
  out.clear ();
  std::size_t i = 0;
  while (i < line.size ())
    {
      while (i < line.size () && blank (line[i]))
        i++;
      std::size_t j = i;
      while (j < line.size () && ! blank (line[j]))
        j++;
      if (j > i)
        out.push_back (line.substr (i, j - i));
      i = j;
    }
}

// Roles by name; false when a vertex element lacks a coordinate or a face
// element its list. colour tells whether all three channels are there.
bool giveroles (plyelement &e, bool &colour)
{
  const bool vertex = e.name == "vertex", face = e.name == "face";
  bool has[9] = {};
  plyprop *list = nullptr;
  // list points into e.props, which stays valid because the vector does not grow here.
  for (plyprop &p : e.props)
    {
      p.is = none;
      // Triangle strips, as older scanners wrote them: only their list.
      if (e.name == "tristrips" && p.list && p.name == "vertex_indices")
        p.is = strips;
      // Properties of other elements keep no role, so plyfaces reads past them.
      if (! (vertex || face))
        continue;
      if (p.list)
        {
          if (face && (p.name == "vertex_indices" || p.name == "vertex_index"))
            list = &p;
          continue;
        }
      if (vertex && p.name == "x")
        p.is = px;
      else if (vertex && p.name == "y")
        p.is = py;
      else if (vertex && p.name == "z")
        p.is = pz;
      else if (p.name == "red")
        p.is = red;
      else if (p.name == "green")
        p.is = green;
      else if (p.name == "blue")
        p.is = blue;
      // Scalars without a role set has[none], which is not looked at.
      has[p.is] = true;
    }
  if (list)
    list->is = corners;  // with several, the last one counts
  colour = has[red] && has[green] && has[blue];
  if (vertex)
    return has[px] && has[py] && has[pz];
  // Elements other than vertex and face have no required properties.
  return ! face || list;
}

// The triangles of the m values of a strip list: each value after the
// first two closes a triangle with the two before it, every second one
// turned back so that all face one way; -1 starts a new strip, and a
// triangle that repeats a vertex (a strip's turn) is none. named counts
// the vertices named and highest grows to the largest, dropped triangles'
// included (a number no vertex has for anything else).
void readstrips (body &b, const plytype &item, std::uint64_t m, bigvec<std::int64_t> &indices,
                 bigvec<std::int64_t> &starts, std::uint64_t &named, std::uint64_t &highest)
{
  // The two vertices before the current one. They are stale after a -1, which is harmless because
  // run must reach 2 again before they are used.
  std::int64_t last[2] = {0, 0};
  // Values seen since the strip began. It counts on through dropped triangles too, so the
  // alternation of direction is kept across a turn.
  std::uint64_t run = 0;
  for (std::uint64_t k = 0; k < m; k++)
    {
      const double v = b.value (item);
      if (! whole (v))
        unreadable (b.caller);
      if (v == -1)
        {
          run = 0;
          continue;
        }
      // Negative values other than -1 and those from 2^63 up cannot name a vertex. They set
      // highest to UINT64_MAX, which makes the check at the end of plyfaces fail.
      const bool some = v >= 0 && v < 0x1p63;
      const std::int64_t i = some ? std::int64_t (v) : -2;
      highest = std::max (highest, some ? std::uint64_t (i) : UINT64_MAX);
      named++;
      if (run >= 2 && last[0] != last[1] && last[1] != i && last[0] != i)
        {
          // For the strip 0 1 2 3, vertex 2 arrives with run 2 and gives (0, 1, 2); vertex 3
          // arrives with run 3 and gives (2, 1, 3), the first two swapped to keep the direction.
          if (run % 2 == 0)
            indices.insert (indices.end (), {last[0], last[1], i});
          else
            indices.insert (indices.end (), {last[1], last[0], i});
          starts.push_back (std::int64_t (indices.size ()));
        }
      last[0] = last[1];
      last[1] = i;
      run++;
    }
}

}

// Accepts both spellings of each type, such as uchar and uint8. On an unknown name type is left as
// it was.
bool plytypeof (std::string_view name, plytype &type)
{
  static const struct
  {
    const char *a, *b;
    plytype t;
  } table[] = {
    {"char", "int8", {1, 'i'}},     {"uchar", "uint8", {1, 'u'}},    {"short", "int16", {2, 'i'}},
    {"ushort", "uint16", {2, 'u'}}, {"int", "int32", {4, 'i'}},      {"uint", "uint32", {4, 'u'}},
    {"float", "float32", {4, 'f'}}, {"double", "float64", {8, 'f'}},
  };
  for (const auto &r : table)
    if (name == r.a || name == r.b)
      {
        type = r.t;
        return true;
      }
  return false;
}

namespace {

// The header up to end_header: the form of the body and its elements; p is
// left at the body's first byte.
form plyheader (const char *&p, const char *end, std::vector<plyelement> &elements,
                const std::string &caller)
{
  // Refilled by each nextline call with views into the file's bytes, so names that must last are
  // copied into the elements.
  std::vector<std::string_view> w;
  auto nextline = [&] () {
    // A header that never reaches end_header runs out of line feeds here and fails.
    const char *nl = static_cast<const char *> (std::memchr (p, '\n', std::size_t (end - p)));
    if (! nl)
      unreadable (caller);
    words (std::string_view (p, std::size_t (nl - p)), w);
    // One past the line feed: after end_header this is the body's first byte, which matters in a
    // binary file, where any byte may be data.
    p = nl + 1;
  };
  nextline ();
  if (w.size () != 1 || w[0] != "ply")
    unreadable (caller);
  form f = form::none;
  for (;;)
    {
      nextline ();
      if (w.empty () || w[0] == "comment" || w[0] == "obj_info")
        continue;
      if (w[0] == "end_header")
        break;
      if (w[0] == "format")
        {
          // The version word must be present, but its value is not examined.
          if (w.size () != 3)
            unreadable (caller);
          if (w[1] == "ascii")
            f = form::ascii;
          else if (w[1] == "binary_little_endian")
            f = form::little;
          else if (w[1] == "binary_big_endian")
            f = form::big;
          else
            unreadable (caller);
        }
      else if (w[0] == "element")
        {
          plyelement e;
          if (w.size () != 3 || ! counted (w[2], e.count))
            unreadable (caller);
          e.name.assign (w[1]);
          elements.push_back (std::move (e));
        }
      else if (w[0] == "property")
        {
          plyprop q;
          // A property belongs to the element declared last, so one must exist already.
          if (elements.empty ())
            unreadable (caller);
          // plytypeof fills q.item as a side effect of the test. In the list form below it also
          // fills q.count, which may not be a floating type.
          if (w.size () == 3 && plytypeof (w[1], q.item))
            {
              q.name.assign (w[2]);
              q.full = q.item.kind == 'f' ? 1 : fullscale (q.item);
            }
          else if (w.size () == 5 && w[1] == "list" && plytypeof (w[2], q.count)
                   && q.count.kind != 'f' && plytypeof (w[3], q.item))
            {
              q.list = true;
              q.name.assign (w[4]);
            }
          else
            unreadable (caller);
          elements.back ().props.push_back (std::move (q));
        }
      else
        unreadable (caller);
    }
  if (f == form::none)
    unreadable (caller);
  return f;
}

}

facelist plyfaces (std::string_view bytes, const std::string &caller, const warnsink &warn)
{
  const char *p = bytes.data (), *end = p + bytes.size ();
  std::vector<plyelement> elements;
  const form f = plyheader (p, end, elements, caller);
  body b {p, end, f, caller};
  facelist out;
  bigvec<double> &vertices = out.vertices, &vertexcolours = out.vertexcolours,
                 &facecolours = out.facecolours;
  bigvec<std::int64_t> &indices = out.indices, &starts = out.starts;
  std::uint64_t edges = 0;
  // The vertices that strips name, checked here: a triangle dropped at a
  // strip's turn never reaches the faces' own check.
  std::uint64_t named = 0, highest = 0;
  for (plyelement &e : elements)
    {
      // Edges are only counted for the closing message, and the sum stops at UINT64_MAX instead of
      // wrapping. Their properties are still read below like those of other elements.
      if (e.name == "edge")
        edges = e.count > UINT64_MAX - edges ? UINT64_MAX : edges + e.count;
      bool colour;
      // Comes before the test for a zero count, so even an empty vertex or face element must
      // declare its required properties.
      if (! giveroles (e, colour))
        unreadable (caller);
      // Without properties an element takes no bytes in the body. Skipping it also keeps least
      // from being zero in the division below.
      if (e.props.empty () || e.count == 0)
        continue;
      // The count only bounds what is reserved: every item takes at least
      // a byte per property (ascii: a digit), so no more items than bytes
      // left can follow.
      std::size_t least = 0;
      // A list counts only its length field, since it may be empty. In binary, three doubles make
      // 24 bytes an item, so with 100 bytes left fits is 4 and a count of 5 is refused.
      for (const plyprop &q : e.props)
        least += std::size_t (f == form::ascii ? 1 : q.list ? q.count.size : q.item.size);
      const std::uint64_t fits = b.left () / least;
      if (f != form::ascii && e.count > fits)
        unreadable (caller);
      const std::size_t room = std::size_t (std::min (e.count, fits + 1));
      const bool vertex = e.name == "vertex", face = e.name == "face";
      if (vertex)
        {
          vertices.reserve (vertices.size () + 3 * room);
          if (colour)
            vertexcolours.reserve (vertexcolours.size () + 3 * room);
        }
      if (face)
        {
          starts.reserve (starts.size () + room);
          indices.reserve (indices.size () + 3 * room);
          if (colour)
            facecolours.reserve (facecolours.size () + 3 * room);
        }
      for (std::uint64_t item = 0; item < e.count; item++)
        {
          // Starts afresh for each item; the roles found decide which slots are filled.
          double xyz[3] = {0, 0, 0}, rgb[3] = {0, 0, 0};
          for (const plyprop &q : e.props)
            {
              if (q.list)
                {
                  const double n = b.value (q.count);
                  // A face needs at least three corners, while a strip or an ignored list may be
                  // empty.
                  if (! whole (n) || n < 0 || (q.is == corners && n < 3))
                    unreadable (caller);
                  // An ascii count past 64 bits still runs out of values.
                  const std::uint64_t m = n < 0x1p64 ? std::uint64_t (n) : UINT64_MAX;
                  if (q.is != corners && q.is != strips)
                    {
                      b.skip (m, q.item);
                      continue;
                    }
                  // Refuses a false length before the loop starts; in ascii the loop itself fails
                  // when the values run out.
                  if (f != form::ascii && m > b.left () / std::size_t (q.item.size))
                    unreadable (caller);
                  if (q.is == strips)
                    {
                      readstrips (b, q.item, m, indices, starts, named, highest);
                      continue;
                    }
                  for (std::uint64_t k = 0; k < m; k++)
                    {
                      const double v = b.value (q.item);
                      // A fractional index is an error; a whole one outside the vertices is kept,
                      // as -1 if it does not fit, for the faces' own check.
                      if (! whole (v))
                        unreadable (caller);
                      // Beyond 63 bits: a vertex no file has.
                      indices.push_back (v >= -0x1p63 && v < 0x1p63 ? std::int64_t (v) : -1);
                    }
                  // Each entry is the end of one face in indices and so the start of the next. The
                  // first entry is there before any face, hence the - 1 when faces are counted.
                  starts.push_back (std::int64_t (indices.size ()));
                  continue;
                }
              const double v = b.value (q.item);
              switch (q.is)
                {
                case px:
                  xyz[0] = v;
                  break;
                case py:
                  xyz[1] = v;
                  break;
                case pz:
                  xyz[2] = v;
                  break;
                case red:
                case green:
                case blue:
                  rgb[q.is - red] = v / q.full;
                  break;
                default:
                  break;
                }
            }
          // Written as a negated range so that NaN fails. This also catches an ascii uchar of 256,
          // as 256 / 255 is above 1.
          if (colour)
            for (const double c : rgb)
              if (! (c >= 0 && c <= 1))
                callerfails (caller, "a colour in FILE is outside 0 to 1.");
          if (vertex)
            {
              for (const double x : xyz)
                if (! std::isfinite (x))
                  unreadable (caller);
              vertices.insert (vertices.end (), xyz, xyz + 3);
              if (colour)
                vertexcolours.insert (vertexcolours.end (), rgb, rgb + 3);
            }
          else if (face && colour)
            facecolours.insert (facecolours.end (), rgb, rgb + 3);
        }
    }
  // Colours are kept only if every vertex has one. Ten coloured vertices followed by an element of
  // five plain ones give 30 values against 45, and all are dropped; the swap releases their memory
  // too.
  if (vertexcolours.size () != vertices.size ())
    bigvec<double> ().swap (vertexcolours);
  const std::size_t faces = starts.size () - 1;
  // Strip triangles add faces but no colours, so a file with both strips and coloured faces ends
  // without face colours.
  if (facecolours.size () != 3 * faces)
    bigvec<double> ().swap (facecolours);
  // Waits until all elements are read, since strips may come before the vertices they name.
  // Numbering starts at 0, so highest must be below the vertex count.
  if (named > 0 && highest >= vertices.size () / 3)
    callerfails (caller, "a face of FILE refers to a vertex the file does not have.");
  leftout (edges, 0, faces > 0, caller, warn);
  return out;
}

meshread parseply (std::string_view bytes, const std::string &caller, const warnsink &warn)
{
  const facelist f = plyfaces (bytes, caller, warn);
  return facemesh (f.vertices, f.vertexcolours, f.indices, f.starts, f.facecolours, caller);
}

meshread readply (const std::string &path, const std::string &caller, const warnsink &warn)
{
  // The number reader declared in numbers.h wants a zero byte at the end of its text, which a
  // std::string provides.
  const std::string bytes = slurp (path, caller, "PLY");
  return parseply (bytes, caller, warn);
}

facelist readplyfaces (const std::string &path, const std::string &caller, const warnsink &warn)
{
  const std::string bytes = slurp (path, caller, "PLY");
  return plyfaces (bytes, caller, warn);
}

namespace {

// A blank and the byte in decimal.
void putbyte (std::string &out, unsigned char b)
{
  // Room for the blank and at most three digits, as in " 255".
  char buf[4] = {' '};
  const auto r = std::to_chars (buf + 1, buf + sizeof buf, b);
  out.append (buf, r.ptr);
}

// Returns the position after the n bytes, so calls can be chained; the caller must have made room.
char *putbytes (char *p, const void *v, std::size_t n)
{
  std::memcpy (p, v, n);  // little-endian, as the machine
  return p + n;
}

}

std::string writeply (const meshout &m, bool binary, const std::string &caller)
{
  // Must come first: the index conversion and the sizes below rely on a checked mesh.
  checkmesh (m, caller);
  const std::size_t nv = m.v.rows, nf = m.f.rows;
  const bool vc = m.vc.rows > 0, fc = m.fc.rows > 0;
  const char *colours = "property uchar red\nproperty uchar green\nproperty uchar blue\n";
  std::string out = std::string ("ply\nformat ") + (binary ? "binary_little_endian" : "ascii")
                    + " 1.0\ncomment " + generator + "\nelement vertex " + std::to_string (nv)
                    + "\nproperty double x\nproperty double y\nproperty double z\n";
  if (vc)
    out += colours;
  out += "element face " + std::to_string (nf) + "\nproperty list uchar int vertex_indices\n";
  if (fc)
    out += colours;
  out += "end_header\n";
  auto vertexindex = [&] (std::size_t j, std::size_t k) {
    // F was checked: whole from 1 to rows (V); int32 as the header says.
    return std::int32_t (std::uint32_t (std::int64_t (m.f (j, k)) - 1));
  };
  if (binary)
    {
      const std::size_t head = out.size ();
      // A vertex takes three doubles, 24 bytes, and 3 more with colours; a face takes its count
      // byte and three 4-byte indices, 13, and 3 more with colours. These must match the header
      // and the loops below, which write through p without a bounds check.
      const std::size_t size = head + nv * (vc ? 27 : 24) + nf * (fc ? 16 : 13);
      std::string bin;
      bin.reserve (size);
      // Called between reserve and resize, while the block exists but its new part has not been
      // filled; resize stays within the capacity, so the block does not move.
      hugepages (bin.data (), size);
      bin.resize (size);
      std::memcpy (&bin[0], out.data (), head);
      char *p = &bin[head];
      for (std::size_t i = 0; i < nv; i++)
        {
          for (std::size_t k = 0; k < 3; k++)
            {
              const double x = m.v (i, k);
              p = putbytes (p, &x, 8);
            }
          if (vc)
            for (std::size_t k = 0; k < 3; k++)
              *p++ = char (colourbyte (m.vc (i, k)));
        }
      for (std::size_t j = 0; j < nf; j++)
        {
          *p++ = 3;
          for (std::size_t k = 0; k < 3; k++)
            {
              // Goes through an int32 variable so that exactly the four bytes of the header's int
              // are copied.
              const std::int32_t x = vertexindex (j, k);
              p = putbytes (p, &x, 4);
            }
          if (fc)
            for (std::size_t k = 0; k < 3; k++)
              *p++ = char (colourbyte (m.fc (j, k)));
        }
      return bin;
    }
  // The longest a line can be (a number takes at most 24 characters, a
  // byte 3, an index 11), so the text never moves while it grows.
  const std::size_t size =
    out.size () + nv * (3 * 25 + (vc ? 12 : 0)) + nf * (2 + 3 * 12 + (fc ? 12 : 0));
  // The 3 * 25 of a vertex line covers three numbers of 24 characters, two blanks and the line
  // feed; colours add 3 * 4 = 12. A face line has '3' and the line feed, 2, and three indices of
  // up to 12 with their blanks.
  out.reserve (size);
  hugepages (out.data (), size);
  for (std::size_t i = 0; i < nv; i++)
    {
      for (std::size_t k = 0; k < 3; k++)
        {
          // No blank before the first number, as it opens the line; putbyte brings its own.
          if (k > 0)
            out += ' ';
          putnumber (out, m.v (i, k));
        }
      if (vc)
        for (std::size_t k = 0; k < 3; k++)
          putbyte (out, colourbyte (m.vc (i, k)));
      out += '\n';
    }
  for (std::size_t j = 0; j < nf; j++)
    {
      out += '3';
      for (std::size_t k = 0; k < 3; k++)
        {
          char buf[16];
          buf[0] = ' ';
          // The converted index starts after the blank, so both go out in one append.
          const auto r = std::to_chars (buf + 1, buf + sizeof buf, vertexindex (j, k));
          out.append (buf, r.ptr);
        }
      if (fc)
        for (std::size_t k = 0; k < 3; k++)
          putbyte (out, colourbyte (m.fc (j, k)));
      out += '\n';
    }
  return out;
}

}
