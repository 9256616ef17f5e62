#include "obj.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "facemesh.h"
#include "filetexts.h"
#include "files.h"
#include "hugepages.h"
#include "numbers.h"
#include "wholefile.h"

namespace mesh {

namespace {

[[noreturn]] void unreadable (const std::string &caller)
{
  callerfails (caller, "FILE is not a readable OBJ file.");
}

[[noreturn]] void outside (const std::string &caller)
{
  callerfails (caller, "a colour in FILE is outside 0 to 1.");
}

bool channel (double c)
{
  return c >= 0 && c <= 1;  // NaN fails
}

// Up to n numbers of text into out; how many were read.
int numbers (std::string_view text, double *out, int n)
{
  const char *p = text.data (), *end = p + text.size ();
  int got = 0;
  while (got < n)
    {
      const char *q = readnumber (p, end, out[got]);
      if (! q)
        break;
      p = q;
      got++;
    }
  return got;
}

// A face word: a non-zero whole number with an optional sign, then the end
// or a '/'. A number of more than 63 bits names no vertex: -1.
bool faceword (std::string_view w, std::int64_t vertices, std::int64_t &index)
{
  std::size_t i = 0;
  const bool minus = i < w.size () && w[i] == '-';
  if (i < w.size () && (w[i] == '-' || w[i] == '+'))
    i++;
  const std::size_t digits = i;
  std::uint64_t k = 0;
  bool big = false;
  for (; i < w.size () && w[i] >= '0' && w[i] <= '9'; i++)
    {
      const unsigned d = unsigned (w[i] - '0');
      if (k > (std::uint64_t (INT64_MAX) - d) / 10)
        big = true;
      else
        k = 10 * k + d;
    }
  if (i == digits || (i < w.size () && w[i] != '/') || (k == 0 && ! big))
    return false;
  if (big)
    index = -1;
  else if (minus)
    index = vertices - std::int64_t (k);
  else
    index = std::int64_t (k) - 1;
  return true;
}

}

std::string_view nextline (const char *&p, const char *end, std::string &scratch)
{
  std::string_view line;
  bool joined = false;
  while (p < end)
    {
      const char *nl = static_cast<const char *> (std::memchr (p, '\n', std::size_t (end - p)));
      const char *stop = nl ? nl : end;
      if (nl && stop > p && stop[-1] == '\r')
        stop--;
      std::string_view phys (p, std::size_t (stop - p));
      p = nl ? nl + 1 : end;
      if (phys.empty ())
        break;
      if (phys.back () != '\\')
        {
          if (! joined)
            line = phys;
          else
            scratch.append (phys);
          break;
        }
      if (! joined)
        scratch.clear ();
      joined = true;
      phys.remove_suffix (1);
      scratch.append (phys);
      scratch += ' ';
    }
  if (joined)
    line = scratch;
  const std::size_t hash = line.find ('#');
  if (hash != std::string_view::npos)
    line = line.substr (0, hash);
  return line;
}

std::string_view keyword (std::string_view line, std::string_view &rest)
{
  std::size_t i = 0, n = line.size ();
  while (i < n && blank (line[i]))
    i++;
  std::size_t j = i;
  while (j < n && ! blank (line[j]))
    j++;
  std::size_t a = j;
  while (a < n && blank (line[a]))
    a++;
  while (n > a && blank (line[n - 1]))
    n--;
  rest = line.substr (a, n - a);
  return line.substr (i, j - i);
}

void parsemtl (std::string_view bytes, const std::string &caller, materials &map)
{
  const char *p = bytes.data (), *end = p + bytes.size ();
  std::string scratch, name;
  while (p < end)
    {
      std::string_view rest;
      const std::string_view word = keyword (nextline (p, end, scratch), rest);
      if (word == "newmtl")
        name.assign (rest);
      else if (word == "Kd" && ! name.empty ())
        {
          colour c;
          if (numbers (rest, c.c, 3) < 3)
            continue;
          for (const double x : c.c)
            if (! channel (x))
              outside (caller);
          map[name] = c;
        }
    }
}

bool readmtl (const std::string &path, const std::string &caller, materials &map)
{
  std::string bytes;
  if (readwhole (path, bytes) != fileresult::ok)
    return false;
  parsemtl (bytes, caller, map);
  return true;
}

namespace {

// What the line loop gathers beside the mesh itself.
struct objscan
{
  bigvec<std::int32_t> facematerial;
  std::vector<std::string> names, libraries;
  std::unordered_map<std::string, std::int32_t> numberof;
  std::string key;
  std::int32_t current = -1;
  bool coloured = false, usemtl = false, commented = false;
  std::uint64_t lines = 0, points = 0;
};

// A "v" line: the point, and its colour when it has one.
void vertexline (std::string_view rest, const std::string &caller, facelist &out, bool &coloured)
{
  bigvec<double> &vertices = out.vertices, &vertexcolours = out.vertexcolours;
  double x[6];
  const int got = numbers (rest, x, 6);
  if (got < 3)
    unreadable (caller);
  for (int k = 0; k < got; k++)
    if (! std::isfinite (x[k]))
      unreadable (caller);
  vertices.insert (vertices.end (), x, x + 3);
  if (got == 6)
    {
      for (int k = 3; k < 6; k++)
        if (! channel (x[k]))
          outside (caller);
      if (! coloured)
        {
          // Grey for every vertex before the first coloured one.
          vertexcolours.reserve (vertices.capacity ());
          for (std::size_t i = 0; i + 3 < vertices.size (); i += 3)
            vertexcolours.insert (vertexcolours.end (), grey, grey + 3);
          coloured = true;
        }
      vertexcolours.insert (vertexcolours.end (), x + 3, x + 6);
    }
  else if (coloured)
    vertexcolours.insert (vertexcolours.end (), grey, grey + 3);
}

// An "f" line: its corners, and the material in use.
void faceline (std::string_view rest, const std::string &caller, facelist &out, objscan &s)
{
  bigvec<std::int64_t> &indices = out.indices;
  const std::int64_t nv = std::int64_t (out.vertices.size () / 3);
  const std::size_t before = indices.size ();
  std::size_t i = 0;
  while (i < rest.size ())
    {
      std::size_t j = i;
      while (j < rest.size () && ! blank (rest[j]))
        j++;
      std::int64_t index;
      if (! faceword (rest.substr (i, j - i), nv, index))
        unreadable (caller);
      indices.push_back (index);
      while (j < rest.size () && blank (rest[j]))
        j++;
      i = j;
    }
  if (indices.size () - before < 3)
    unreadable (caller);
  out.starts.push_back (std::int64_t (indices.size ()));
  s.facematerial.push_back (s.current);
}

// A "usemtl" line: the material's number, a new one on its first use.
void usematerial (std::string_view rest, objscan &s)
{
  s.usemtl = true;
  s.key.assign (rest);
  const auto it = s.numberof.find (s.key);
  if (it != s.numberof.end ())
    s.current = it->second;
  else
    {
      s.current = std::int32_t (s.names.size ());
      s.numberof.emplace (s.key, s.current);
      s.names.push_back (s.key);
    }
}

// Every line of the file, into out and s.
void scanlines (std::string_view bytes, const std::string &caller, facelist &out, objscan &s)
{
  std::string scratch;
  const char *p = bytes.data (), *end = p + bytes.size ();
  while (p < end)
    {
      const char *c = p;
      while (c < end && *c != '\n' && blank (*c))
        c++;
      s.commented = s.commented || (c < end && *c == '#');
      std::string_view rest;
      const std::string_view word = keyword (nextline (p, end, scratch), rest);
      if (word == "v")
        vertexline (rest, caller, out, s.coloured);
      else if (word == "f")
        faceline (rest, caller, out, s);
      else if (word == "l")
        s.lines++;
      else if (word == "p")
        s.points++;
      else if (word == "mtllib")
        {
          if (! rest.empty ())
            s.libraries.emplace_back (rest);
        }
      else if (word == "usemtl")
        usematerial (rest, s);
    }
}

// The libraries the file names, looked for beside it, into map; whether any
// opened. An entry that is no file is taken as a list of names.
bool openlibraries (const std::string &path, const std::vector<std::string> &libraries,
                    const mtlopener &open, materials &map)
{
  const std::size_t slash = path.find_last_of ("/\\");
  const std::string dir = slash == std::string::npos ? "" : path.substr (0, slash + 1);
  bool opened = false;
  for (const std::string &entry : libraries)
    {
      if (open (dir + entry, map))
        {
          opened = true;
          continue;
        }
      std::string_view left = entry, word;
      while (! (word = keyword (left, left)).empty ())
        opened = open (dir + std::string (word), map) || opened;
    }
  return opened;
}

// Each face's colour from its material; grey, with one warning per material,
// where the libraries lack it.
void colourfaces (const objscan &s, const materials &map, std::size_t faces,
                  const std::string &caller, const warnsink &warn, bigvec<double> &facecolours)
{
  const std::vector<std::string> &names = s.names;
  std::vector<const colour *> colourof (names.size (), nullptr);
  for (std::size_t k = 0; k < names.size (); k++)
    {
      const auto it = map.find (names[k]);
      if (it != map.end ())
        colourof[k] = &it->second;
    }
  std::vector<char> warned (names.size (), 0);
  facecolours.reserve (3 * faces);
  for (std::size_t k = 0; k < faces; k++)
    {
      const std::int32_t mat = s.facematerial[k];
      const double *c = grey;
      if (mat >= 0 && colourof[std::size_t (mat)])
        c = colourof[std::size_t (mat)]->c;
      else if (mat >= 0 && ! warned[std::size_t (mat)])
        {
          warned[std::size_t (mat)] = 1;
          warn (callersays (caller,
                            "FILE uses the material %s, which its library does not have, "
                            "so its faces are grey.",
                            names[std::size_t (mat)].c_str ()));
        }
      facecolours.insert (facecolours.end (), c, c + 3);
    }
}

}

facelist objfaces (std::string_view bytes, const std::string &path, const std::string &caller,
                   const warnsink &warn, const mtlopener &open)
{
  facelist out;
  objscan s;
  // Pages reserved and never touched cost nothing; a vertex line takes at
  // least 8 bytes.
  out.vertices.reserve (3 * (bytes.size () / 8 + 1));
  // Likewise for faces, so that no vector grows by doubling, holding its old
  // and new blocks at once at the read's peak: a face line takes at least 8
  // bytes, and an index with its blank at least 4 once a mesh has 100
  // vertices (a hint: a smaller guess only costs a copy).
  out.indices.reserve (bytes.size () / 4 + 16);
  out.starts.reserve (bytes.size () / 8 + 2);
  s.facematerial.reserve (bytes.size () / 8 + 1);
  scanlines (bytes, caller, out, s);

  const std::size_t faces = out.starts.size () - 1;
  // Nothing read at all: an empty file, or text in another encoding (UTF-16
  // puts a zero byte in every keyword). A file of comments alone is an OBJ
  // file of an empty mesh, as the writer makes it.
  if (out.vertices.empty () && faces == 0 && s.lines == 0 && s.points == 0 && ! s.commented)
    unreadable (caller);
  if (s.usemtl)
    {
      materials map;
      if (! openlibraries (path, s.libraries, open, map))
        warn (callersays (caller,
                          "the material library of FILE is missing, so its faces have no colour."));
      else
        colourfaces (s, map, faces, caller, warn, out.facecolours);
    }
  leftout (s.lines, s.points, faces > 0, caller, warn);
  return out;
}

meshread parseobj (std::string_view bytes, const std::string &path, const std::string &caller,
                   const warnsink &warn, const mtlopener &open)
{
  const facelist f = objfaces (bytes, path, caller, warn, open);
  return facemesh (f.vertices, f.vertexcolours, f.indices, f.starts, f.facecolours, caller);
}

meshread readobj (const std::string &path, const std::string &caller, const warnsink &warn)
{
  const std::string bytes = slurp (path, caller, "OBJ");
  return parseobj (bytes, path, caller, warn, [&] (const std::string &lib, materials &map) {
    return readmtl (lib, caller, map);
  });
}

facelist readobjfaces (const std::string &path, const std::string &caller, const warnsink &warn)
{
  const std::string bytes = slurp (path, caller, "OBJ");
  return objfaces (bytes, path, caller, warn, [&] (const std::string &lib, materials &map) {
    return readmtl (lib, caller, map);
  });
}

std::string mtlpath (const std::string &path)
{
  const std::size_t slash = path.find_last_of ("/\\");
  const std::size_t dot = path.rfind ('.');
  // A '.' in a folder's name is no extension of the file.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return path + ".mtl";
  return path.substr (0, dot) + ".mtl";
}

namespace {

struct colourkey
{
  double c[3];
  bool operator== (const colourkey &o) const
  {
    return c[0] == o.c[0] && c[1] == o.c[1] && c[2] == o.c[2];
  }
};

struct colourhash
{
  std::size_t operator() (const colourkey &k) const
  {
    std::uint64_t h = 0x14650fb0739d0383ULL;
    for (double x : k.c)
      {
        x = x == 0 ? 0.0 : x;  // -0 and +0 are one colour
        std::uint64_t u;
        std::memcpy (&u, &x, sizeof u);
        h = (h ^ u) * 0x9e3779b97f4a7c15ULL;
        h ^= h >> 29;
      }
    return std::size_t (h);
  }
};

void putrow (std::string &out, const matview &a, std::size_t i)
{
  for (std::size_t k = 0; k < 3; k++)
    {
      out += ' ';
      putnumber (out, a (i, k));
    }
}

}

std::vector<outfile> writeobj (const std::string &path, const meshout &m, const std::string &caller)
{
  checkmesh (m, caller);
  std::vector<outfile> files;
  std::string obj = std::string ("# ") + generator + "\n";
  const std::size_t nf = m.f.rows;
  std::vector<std::uint32_t> material;
  if (m.fc.rows > 0)
    {
      const std::string lib = mtlpath (path);
      // Its own library would overwrite it, and the colours be lost.
      if (lib == path)
        callerfails (caller, "cannot write '%s'.", shownpath (path).c_str ());
      const std::size_t slash = lib.find_last_of ("/\\");
      const std::string name = slash == std::string::npos ? lib : lib.substr (slash + 1);
      // A reader would cut the name at a '#' or a line end, or lose its
      // leading blanks, and the colours with the library.
      if (name.find_first_of ("#\n\r") != std::string::npos || (! name.empty () && blank (name[0])))
        callerfails (caller, "the material library's name '%s' cannot be written in OBJ.",
                     shownpath (name).c_str ());
      obj += "mtllib " + name + "\n";
      std::string mtl = std::string ("# ") + generator + "\n";
      std::unordered_map<colourkey, std::uint32_t, colourhash> numbers;
      material.resize (nf);
      for (std::size_t j = 0; j < nf; j++)
        {
          const colourkey key {{m.fc (j, 0), m.fc (j, 1), m.fc (j, 2)}};
          auto it = numbers.find (key);
          if (it == numbers.end ())
            {
              const std::uint32_t k = std::uint32_t (numbers.size () + 1);
              it = numbers.emplace (key, k).first;
              mtl += "\nnewmtl colour" + std::to_string (k) + "\nKd";
              putrow (mtl, m.fc, j);
              mtl += '\n';
            }
          material[j] = it->second;
        }
      files.push_back ({lib, std::move (mtl)});
    }
  // The longest the lines can be, so the text never moves while it grows.
  const std::size_t size = obj.size () + m.v.rows * (3 + 3 * 25 + (m.vc.rows > 0 ? 3 * 25 : 0))
                           + nf * (3 + 3 * 21 + (m.fc.rows > 0 ? 25 : 0));
  obj.reserve (size);
  hugepages (obj.data (), size);
  for (std::size_t i = 0; i < m.v.rows; i++)
    {
      obj += 'v';
      putrow (obj, m.v, i);
      if (m.vc.rows > 0)
        putrow (obj, m.vc, i);
      obj += '\n';
    }
  std::uint32_t last = 0;
  for (std::size_t j = 0; j < nf; j++)
    {
      if (! material.empty () && material[j] != last)
        {
          last = material[j];
          obj += "usemtl colour" + std::to_string (last) + "\n";
        }
      obj += 'f';
      for (std::size_t k = 0; k < 3; k++)
        {
          char buf[24];
          buf[0] = ' ';
          const auto r = std::to_chars (buf + 1, buf + sizeof buf, std::int64_t (m.f (j, k)));
          obj.append (buf, r.ptr);
        }
      obj += '\n';
    }
  files.push_back ({path, std::move (obj)});
  return files;
}

}
