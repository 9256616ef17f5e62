#include "stepscan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace solid {

namespace {

bool digit (char c)
{
  return c >= '0' && c <= '9';
}

bool letter (char c)
{
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// A number that does not fit a double: from_chars says out of range for
// underflow too, which reads as 0 and does no harm.
bool overflows (std::string_view num)
{
  double v;
  const auto [end, ec] = std::from_chars (num.data (), num.data () + num.size (), v);
  if (ec != std::errc::result_out_of_range)
    return false;
  return std::isinf (std::strtod (std::string (num).c_str (), nullptr));
}

// Instances in file order, each with its references.
struct graph
{
  std::vector<std::uint64_t> ids;
  std::vector<std::size_t> first;  // into refs, one past the end last
  std::vector<std::uint64_t> refs;
};

// True when following references from some instance comes back to it.
// Iterative, so that a long chain costs no stack.
bool cyclic (const graph &g)
{
  const std::size_t n = g.ids.size ();
  std::vector<std::pair<std::uint64_t, std::size_t>> byid (n);
  for (std::size_t i = 0; i < n; i++)
    byid[i] = {g.ids[i], i};
  std::sort (byid.begin (), byid.end ());
  const auto find = [&] (std::uint64_t id) -> std::size_t {
    const auto it =
      std::lower_bound (byid.begin (), byid.end (), std::make_pair (id, std::size_t (0)));
    return it != byid.end () && it->first == id ? it->second : n;
  };
  enum : char { fresh, onpath, done };
  std::vector<char> state (n, fresh);
  std::vector<std::pair<std::size_t, std::size_t>> stack;  // instance, next reference
  for (std::size_t root = 0; root < n; root++)
    {
      if (state[root] != fresh)
        continue;
      state[root] = onpath;
      stack.emplace_back (root, g.first[root]);
      while (! stack.empty ())
        {
          auto &[at, next] = stack.back ();
          if (next == g.first[at + 1])
            {
              state[at] = done;
              stack.pop_back ();
              continue;
            }
          const std::size_t to = find (g.refs[next++]);
          if (to == n || state[to] == done)
            continue;
          if (state[to] == onpath)
            return true;
          state[to] = onpath;
          stack.emplace_back (to, g.first[to]);
        }
    }
  return false;
}

bool duplicates (std::vector<std::uint64_t> ids)
{
  std::sort (ids.begin (), ids.end ());
  return std::adjacent_find (ids.begin (), ids.end ()) != ids.end ();
}

}

stepscan scanstep (std::string_view t)
{
  stepscan out;
  graph g;
  bool inside = false;  // in the statement of an instance
  long depth = 0;
  const std::size_t n = t.size ();
  std::size_t i = 0;
  const auto damaged = [&] {
    out.damaged = true;
    return out;
  };
  while (i < n)
    {
      const char c = t[i];
      if (c == '\'')
        {
          const std::size_t start = i++;
          std::size_t breaks = 0;
          for (;; i++)
            {
              if (i >= n)
                return damaged ();
              if (t[i] == '\r' || t[i] == '\n')
                breaks++;
              else if (t[i] == '\'')
                {
                  if (i + 1 < n && t[i + 1] == '\'')
                    i++;
                  else
                    break;
                }
            }
          i++;
          out.longest = std::max (out.longest, i - start - breaks);
        }
      else if (c == '"')
        {
          const std::size_t end = t.find ('"', i + 1);
          if (end == std::string_view::npos)
            return damaged ();
          i = end + 1;
        }
      else if (c == '/' && i + 1 < n && t[i + 1] == '*')
        {
          const std::size_t end = t.find ("*/", i + 2);
          if (end == std::string_view::npos)
            return damaged ();
          i = end + 2;
        }
      else if (c == '#')
        {
          std::size_t j = ++i;
          while (j < n && digit (t[j]))
            j++;
          std::uint64_t id;
          const auto [end, ec] = std::from_chars (t.data () + i, t.data () + j, id);
          i = j;
          if (ec == std::errc::result_out_of_range)
            return damaged ();
          if (ec != std::errc ())
            continue;
          while (j < n && (t[j] == ' ' || t[j] == '\t' || t[j] == '\r' || t[j] == '\n'))
            j++;
          if (! inside && depth == 0 && j < n && t[j] == '=')
            {
              inside = true;
              g.ids.push_back (id);
              g.first.push_back (g.refs.size ());
              i = j + 1;
            }
          else if (inside)
            g.refs.push_back (id);
        }
      else if (digit (c) || ((c == '+' || c == '-') && i + 1 < n && digit (t[i + 1]))
               || (c == '.' && i + 1 < n && digit (t[i + 1])))
        {
          const std::size_t start = c == '+' || c == '-' ? i + 1 : i;
          std::size_t j = start;
          while (j < n && digit (t[j]))
            j++;
          if (j < n && t[j] == '.')
            for (j++; j < n && digit (t[j]); j++)
              ;
          if (j + 1 < n && (t[j] == 'E' || t[j] == 'e')
              && (digit (t[j + 1])
                  || ((t[j + 1] == '+' || t[j + 1] == '-') && j + 2 < n && digit (t[j + 2]))))
            for (j += 2; j < n && digit (t[j]); j++)
              ;
          if (overflows (t.substr (start, j - start)))
            return damaged ();
          i = j;
        }
      else if (letter (c))
        {
          while (i < n && (letter (t[i]) || digit (t[i])))
            i++;
        }
      else if (c == '.' && i + 1 < n && letter (t[i + 1]))
        {
          // An enumeration such as .T. or .PCURVE_S1.
          for (i++; i < n && (letter (t[i]) || digit (t[i])); i++)
            ;
          if (i < n && t[i] == '.')
            i++;
        }
      else
        {
          if (c == '(')
            depth++;
          else if (c == ')' && --depth < 0)
            return damaged ();
          else if (c == ';')
            {
              if (depth != 0)
                return damaged ();
              inside = false;
            }
          i++;
        }
    }
  g.first.push_back (g.refs.size ());
  if (duplicates (g.ids) || cyclic (g))
    return damaged ();
  return out;
}

void unwrapstrings (std::string &t)
{
  const std::size_t n = t.size ();
  std::size_t to = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < n; i++)
    {
      const char c = t[i];
      if (quoted && (c == '\r' || c == '\n'))
        continue;
      if (c == '\'')
        quoted = ! quoted;  // a doubled quote leaves and enters again
      else if (! quoted && c == '/' && i + 1 < n && t[i + 1] == '*')
        {
          // A comment is copied whole: its quotes open nothing.
          const std::size_t close = t.find ("*/", i + 2);
          const std::size_t end = close == std::string::npos ? n : close + 2;
          for (; i < end; i++)
            t[to++] = t[i];
          i--;
          continue;
        }
      t[to++] = c;
    }
  t.resize (to);
}

}
