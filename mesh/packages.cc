// The Octave layer of the 3MF tree commands: five cells of nodes in and out.
#include <octave/oct.h>

#include "filetexts.h"
#include "commands.h"
#include "tree3mf.h"

using namespace mesh;

namespace cmd {

// The five cells are matched by linear position: entry i of each belongs to names (i), whatever
// the cells' shapes. Entries beyond the number of names are ignored.
octave_value_list write3mf (const arglist &args, const std::string &caller)
{
  const std::string path = args (2).string_value ();
  const Cell names = args (3).cell_value ();
  // The order here must be that of views below, as both are indexed by the same k.
  const Cell cells[] = {args (4).cell_value (), args (5).cell_value (), args (6).cell_value (),
                        args (7).cell_value ()};
  const octave_idx_type n = names.numel ();
  for (const Cell &c : cells)
    if (c.numel () < n)
      callererror (caller, "V, F, COLOURS and COMPONENTS need an entry per name.");
  // The matrices stay alive while the views into them are read.
  std::vector<Matrix> held;
  // Four matrices are pushed per node, so 3 nodes need room for 12. With that reserved the vector
  // never reallocates, and no matrix moves after a view of it was taken.
  held.reserve (std::size_t (4 * n));
  std::vector<nodeout> nodes (static_cast<std::size_t> (n));
  for (octave_idx_type i = 0; i < n; i++)
    {
      nodeout &d = nodes[std::size_t (i)];
      d.name = names (i).string_value ();
      matview *views[] = {&d.v, &d.f, &d.colours, &d.components};
      for (int k = 0; k < 4; k++)
        {
          held.push_back (cells[k](i).matrix_value ());
          *views[k] = view (held.back ());
        }
    }
  checknodes (nodes, caller);
  // The package is composed in full before putwhole is entered, so an exception from the composing
  // leaves path unwritten.
  putwhole (path, package3mfbytes (nodes, caller), caller);
  return octave_value_list ();
}

octave_value_list read3mftree (const arglist &args, const std::string &caller)
{
  const std::string path = args (2).string_value ();
  const std::string rootname = args (3).string_value ();
  // Qualified because inside cmd the plain name would find this command itself.
  const std::vector<nodein> nodes = mesh::read3mftree (path, rootname, caller);
  const octave_idx_type n = octave_idx_type (nodes.size ());
  Cell names (1, n), v (1, n), f (1, n), colours (1, n), components (1, n);
  for (octave_idx_type i = 0; i < n; i++)
    {
      const nodein &d = nodes[std::size_t (i)];
      names (i) = d.name;
      // An assembly fills only its components cell and a mesh only the other three; the unused
      // ones hold empty matrices, so all five cells keep an entry per node.
      if (d.assembly)
        {
          v (i) = f (i) = colours (i) = Matrix ();
          // A component takes 13 consecutive numbers, which become one row: 26 numbers give a 2 x
          // 13 matrix.
          components (i) = frommajor (d.components, 13);
          continue;
        }
      v (i) = frommajor (d.vertices, 3);
      f (i) = frommajor (d.triangles, 3);
      colours (i) = frommajor (d.colours, 3);
      components (i) = Matrix ();
    }
  // The outer Cell makes this a single return value holding the five cells, not five return
  // values.
  return ovl (Cell (ovl (names, v, f, colours, components)));
}

}
