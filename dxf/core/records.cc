/*
 * Cuts a run of code and value pairs into records, each starting at a code 0 pair, and answers
 * lookups on them. While a record is read, its pairs are sorted into its own pairs, the package's
 * extended data, and those left out; finish then appends the record, hangs it on the one before,
 * or drops it. xframe reads a frame back out of the extended data kept this way.
 */
#include "records.h"

#include "ascii.h"
#include "hugepages.h"
#include "scan.h"

namespace dxf {

namespace {

const Pair *first (const std::vector<Pair> &pairs, int code)
{
  for (const Pair &p : pairs)
    if (p.code == code)
      return &p;
  return nullptr;
}

// The fields a record takes from its own pairs; the last pair of a code wins.
void setfield (Rec &r, const Pair &p)
{
  switch (p.code)
    {
    case 5:
    case 105:
      r.handle = uppered (trimmed (p.value));
      break;
    case 8:
      r.layer = trim (p.value);
      break;
    case 6:
      r.linetype = trim (p.value);
      break;
    case 62:
      r.colour = readint (p.value);
      break;
    case 370:
      r.lineweight = readint (p.value);
      break;
    case 67:
      r.paperspace = readint (p.value) == 1;
      break;
    default:
      break;
    }
}

// A VERTEX joins the last record kept, provided that is a POLYLINE or INSERT, and is dropped
// otherwise. As vertices never enter out themselves, the back stays their parent through a whole
// run.
void finish (std::vector<Rec> &out, Rec &&r)
{
  if (r.type == "VERTEX")
    {
      if (! out.empty () && (out.back ().type == "POLYLINE" || out.back ().type == "INSERT"))
        out.back ().children.push_back (std::move (r));
      return;
    }
  if (r.type == "SEQEND" || r.type == "ATTRIB")
    return;
  out.push_back (std::move (r));
}

}

bool Rec::has (int code) const
{
  return first (pairs, code) != nullptr;
}

// Lookups take the first pair of a code, whereas setfield lets the last one win.
std::string Rec::str (int code, const std::string &def) const
{
  const Pair *p = first (pairs, code);
  return p ? std::string (p->value) : def;
}

double Rec::num (int code, double def) const
{
  const Pair *p = first (pairs, code);
  double x;
  // A missing pair and an unreadable number both give the default.
  return p && readnum (p->value, x) ? x : def;
}

V3 Rec::pt (int code, V3 def) const
{
  // Only the x code decides: for code 10, a missing 20 or 30 reads as 0, not as def's y or z.
  if (! has (code))
    return def;
  return {num (code, 0), num (code + 10, 0), num (code + 20, 0)};
}

// Pairs from a up to the first code 0 are skipped, and b is cut to the number of pairs.
std::vector<Rec> records (const std::vector<Pair> &pairs, std::size_t a, std::size_t b,
                          const std::function<void ()> &poll)
{
  std::vector<Rec> out;
  b = std::min (b, pairs.size ());
  std::size_t i = a;
  while (i < b && pairs[i].code != 0)
    i++;
  // A record is far larger than its two shortest lines in the file: grown
  // by doubling, a file of bare records would need twice its final size.
  std::size_t starts = 0;
  for (std::size_t k = i; k < b; k++)
    starts += pairs[k].code == 0;
  out.reserve (starts);
  hugepages (out.data (), out.capacity () * sizeof (Rec));
  std::size_t tick = 0;
  while (i < b)
    {
      Rec r;
      r.type = uppered (trimmed (pairs[i].value));
      // Sized once: most records keep every pair up to the next record.
      std::size_t end = i + 1;
      while (end < b && pairs[end].code != 0)
        end++;
      r.pairs.reserve (end - i - 1);
      // Both states belong to one record: an application group or extended
      // data left open ends with it.
      bool xdata = false, ours = false, appgroup = false;
      for (i++; i < end; i++)
        {
          const Pair &p = pairs[i];
          // Every 1001 decides anew whose data follows, so another application's data after the
          // package's is left out.
          if (p.code == 1001)
            {
              xdata = true;
              ours = trimmed (p.value) == "TAVORINE";
              if (ours)
                r.xdata.push_back ({p.code, "TAVORINE"});
            }
          else if (xdata)
            {
              if (ours)
                r.xdata.push_back (p);
            }
          else if (p.code == 102)
            appgroup = ! p.value.empty () && p.value[0] == '{';
          else if (! appgroup)
            {
              // Reached only outside application groups and extended data, so a handle or layer
              // code in there cannot overwrite the record's own.
              setfield (r, p);
              r.pairs.push_back (p);
            }
          if (poll && ++tick % 65536 == 0)
            poll ();
        }
      finish (out, std::move (r));
    }
  return out;
}

// The codes may repeat, so j counts the 1013 pairs seen and tells the first vector from the
// second.
XFrame xframe (const std::vector<Pair> &xdata)
{
  XFrame f;
  int j = 0;
  for (const Pair &p : xdata)
    {
      double v = 0;
      // An unreadable coordinate counts as 0.
      if (p.code >= 1011 && p.code <= 1033 && ! readnum (p.value, v))
        v = 0;
      switch (p.code)
        {
        case 1000:
          f.classname = p.value;
          break;
        case 1011:
          f.origin.x = v;
          f.hasorigin = true;
          break;
        case 1021:
          f.origin.y = v;
          break;
        case 1031:
          f.origin.z = v;
          break;
        case 1013:
          if (j == 0)
            f.first.x = v;
          else
            {
              f.second.x = v;
              f.hassecond = true;
            }
          // Stepped at x, so j is 1 while the first vector's y and z arrive and 2 for the
          // second's, which is why those cases test j < 2.
          j++;
          break;
        case 1023:
          (j < 2 ? f.first : f.second).y = v;
          break;
        case 1033:
          (j < 2 ? f.first : f.second).z = v;
          break;
        default:
          break;
        }
    }
  return f;
}

}
